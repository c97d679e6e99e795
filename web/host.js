// What the host may refuse the page. A frame sandboxed without allow-same-origin, or a page
// served with `sandbox` in its Content-Security-Policy, runs in an opaque origin, where even
// reading navigator.serviceWorker or localStorage throws. Every use of them goes through here, and
// a refusal reads as their absence: the lesson runs all the same, only without an offline copy or
// remembered choices.

// The page's service workers, or null where there are none or the host refuses them.
export function serviceWorkers() {
  try {
    return navigator.serviceWorker ?? null;
  } catch {
    return null;
  }
}

// A remembered choice, or null where none is kept or storage is refused.
export function recalled(key) {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

// Keeps a choice for the next visit where the host lets the page; whether it could.
export function remember(key, value) {
  try {
    localStorage.setItem(key, value);
    return true;
  } catch {
    return false;
  }
}
