// The page's first script, a classic one that runs before any module: until the lesson is ready,
// whatever stops its start shows the failure message. A script that does not arrive, or one that
// arrives broken or from another build, is heard of only here. A start that makes no progress for
// half a minute shows the message too, but only until the lesson is ready after all: a slow link
// that still delivers never gets it.
(() => {
  const STALL_MS = 30000;
  const html = document.documentElement;
  const show = (id, shown) => document.getElementById(id)?.toggleAttribute('hidden', !shown);
  // A page that the browser saved keeps the marks of the start that it had; this one starts afresh.
  for (const mark of ['ready', 'failed', 'slow']) delete html.dataset[mark];
  // The single file's word that scripts are refused goes: this one runs (style.css hides it till then).
  html.dataset.scripted = 'true';

  // The message, with the advice that fits `reason`: 'file' (opened from a folder), 'wasm' (the
  // server's policy refuses WebAssembly), 'stalled' or anything else. Only a failure that may come
  // from this browser's offline copy has the copy checked: the worker lets it go if it is damaged,
  // and keeps it if it is whole, for the tabs that it still serves.
  function failed(reason) {
    if (html.dataset.ready) return;
    html.dataset.failed = reason ?? 'true';
    show('stage', false);
    show('failure', true);
    // index.html opened from a folder loads none of its modules; the single file needs none.
    if (location.protocol === 'file:' && !html.dataset.edition) reason = 'file';
    show('failure-advice', reason !== 'file' && reason !== 'wasm');
    show('failure-file', reason === 'file');
    show('failure-wasm', reason === 'wasm');
    if (reason !== 'stalled') worker()?.postMessage('check');
  }

  // The worker that serves the page: none where the host refuses workers, whose mere mention
  // throws there (an opaque origin).
  function worker() {
    try {
      return navigator.serviceWorker?.controller ?? null;
    } catch {
      return null;
    }
  }

  // After a moment without the lesson, the page says that it is loading (style.css).
  setTimeout(() => { html.dataset.slow = 'true'; }, 2000);

  let stall = 0;
  function progressed() {
    clearTimeout(stall);
    if (!html.dataset.ready) stall = setTimeout(() => failed('stalled'), STALL_MS);
  }
  progressed();
  // Every file that arrives is progress; main.js also reports the bytes of its own downloads.
  try {
    new PerformanceObserver(progressed).observe({ type: 'resource' });
  } catch { /* no resource timing: the page's own reports remain */ }

  addEventListener('error', (e) => {
    if (e instanceof ErrorEvent || e.target instanceof HTMLScriptElement) failed();
  }, true);
  addEventListener('DOMContentLoaded', () => {
    document.getElementById('scripts-refused')?.remove();
    if (html.dataset.failed) failed(html.dataset.failed);
  });
  window.velmoraStart = { failed, progressed };
})();
