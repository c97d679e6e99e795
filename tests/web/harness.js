// What every web test and benchmark needs: the page's files served on this computer, and a
// headless browser driven over its own protocol.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const dist = process.env.VELMORA_WEB_DIST ?? path.join(root, 'web/dist');
export const artifacts = process.env.VELMORA_WEB_ARTIFACTS ?? path.join(root, 'build-test/artifacts/web');

// The test build of the lesson's module, with the checks and hooks that only tests call.
const checkingModule = process.env.VELMORA_WEB_CHECK ?? path.join(root, 'build-web/web/check');

// A file of the page by its own name ('main.js', 'icons/icon-192.png') as the build published it in
// `folder`: named by its content's hash, but index.html, sw.js and the manifest.
export function published(name, folder = dist) {
  const dir = path.dirname(name);
  const ext = path.extname(name);
  const stem = path.basename(name, ext);
  const pattern = new RegExp(`^${stem.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}\\.[0-9a-f]{12}\\${ext}$`);
  const found = readdirSync(path.join(folder, dir)).filter((f) => pattern.test(f) || f === path.basename(name));
  if (found.length !== 1) throw new Error(`${name}: ${found.length} files of that name in ${folder}`);
  return dir === '.' ? found[0] : `${dir}/${found[0]}`;
}

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.woff2': 'font/woff2', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8', '.md': 'text/markdown; charset=utf-8',
};

// Serves `folder` on 127.0.0.1 at a free port; `overrides` maps a path to another file to serve, and
// `headers` are added to every answer.
export async function serve(folder = dist, overrides = {}, headers = {}) {
  const server = createServer(async (request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const name = url.pathname === '/' ? '/index.html' : decodeURIComponent(url.pathname);
    const file = overrides[name] ?? path.join(folder, path.normalize(name).replace(/^(\.\.[/\\])+/, ''));
    try {
      if (!(await stat(file)).isFile()) throw new Error('not a file');
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream',
        'Cache-Control': 'no-cache', ...headers });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  // Closing drops open connections too, as a network gone would.
  return { url: `http://127.0.0.1:${port}/`, close: () => new Promise((r) => { server.close(r); server.closeAllConnections(); }) };
}

// The browser: Chromium found on PATH (or VELMORA_CHROMIUM), headless, with a profile of its own
// that is removed afterwards. Root needs --no-sandbox; nobody else gets it.
// The lesson served as `serve` does, with the checking module in place of its own.
export async function serveWithCheckingModule() {
  const module = ['velmora.js', 'velmora.wasm'].map((name) => path.join(checkingModule, name));
  if (!module.every(existsSync)) {
    throw new Error(`no checking module in ${checkingModule}: build it with scripts/build-web`);
  }
  return serve(dist, { [`/${published('velmora.js')}`]: module[0], [`/${published('velmora.wasm')}`]: module[1] });
}

export function findOnPath(...names) {
  for (const name of names) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* try the next */ }
  }
  return null;
}

// `minimumFontSize` sets the browser's least font size in CSS pixels, as its settings do.
export async function launchChromium({ minimumFontSize } = {}) {
  const executablePath = process.env.VELMORA_CHROMIUM ?? findOnPath('chromium', 'chromium-browser', 'google-chrome');
  if (!executablePath) throw new Error('no Chromium on PATH: install chromium (scripts/setup does)');
  const profile = mkdtempSync(path.join(tmpdir(), 'velmora-chromium-'));
  if (minimumFontSize) {
    mkdirSync(path.join(profile, 'Default'));
    writeFileSync(path.join(profile, 'Default', 'Preferences'),
      JSON.stringify({ webkit: { webprefs: { minimum_font_size: minimumFontSize } } }));
  }
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--font-render-hinting=none'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath, headless: true, args, userDataDir: profile });
  const close = browser.close.bind(browser);
  // The profile goes once the browser has ended and stopped writing to it.
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
  };
  return browser;
}

// A cold load of `url`: a fresh context of `browser` with its cache off, at the lesson's own size.
// `probe`, run in the page, is waited for until it gives something, which is the load's result.
export async function coldLoad(browser, url, probe) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setCacheEnabled(false);
    await page.setViewport({ width: 1014, height: 700 });
    await page.goto(url);
    return await (await page.waitForFunction(probe)).jsonValue();
  } finally {
    await context.close();
  }
}

// A page at `url` in a viewport of the given CSS size and device pixel ratio, once the lesson has
// started (or failed to start).
export async function openLesson(browser, url, { width = 1014, height = 700, dpr = 1, touch = false } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: dpr, hasTouch: touch });
  await page.goto(url);
  await page.waitForFunction(() => document.documentElement.dataset.ready === 'true' ||
    !document.getElementById('failure').hidden);
  return page;
}
