// The page behind the servers a school may have: each real server started here on 127.0.0.1 and
// stopped after, and behind each a first visit, a second online and a third with the network gone,
// each showing the lesson. And a link as slow as a shared classroom's, where the lesson comes late
// but comes, with no failure message before it.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { artifacts, dist, launchChromium, published } from './harness.js';
import { Shot, decodePng, near } from './shot.js';
import { Site } from './site.js';
import { Lesson } from './session.js';
import * as F from './figure.js';

const STRICT = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'";

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// A server program of this machine, run as a child of the test until `close`.
async function program(command, args, port, cleanup = () => {}) {
  const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  child.stdout.on('data', (d) => { output += d; });
  child.stderr.on('data', (d) => { output += d; });
  const ended = new Promise((resolve) => child.on('exit', resolve));
  const deadline = Date.now() + 10000;
  for (;;) {
    if (child.exitCode !== null) throw new Error(`${command} ended: ${output}`);
    const up = await fetch(`http://127.0.0.1:${port}/`).then(() => true, () => false);
    if (up) break;
    if (Date.now() > deadline) throw new Error(`${command} does not answer: ${output}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return {
    url: `http://127.0.0.1:${port}/`,
    close: async () => {
      child.kill();
      await ended;
      cleanup();
    },
  };
}

// Debian's nginx with its own mime.types, as this user's process with a configuration of its own.
async function nginx() {
  const prefix = mkdtempSync(path.join(tmpdir(), 'velmora-nginx-'));
  const port = await freePort();
  const temp = ['client_body', 'proxy', 'fastcgi', 'uwsgi', 'scgi']
    .map((name) => `${name}_temp_path ${path.join(prefix, name)};`).join('\n  ');
  writeFileSync(path.join(prefix, 'nginx.conf'), `daemon off;
master_process off;
pid ${path.join(prefix, 'nginx.pid')};
error_log stderr;
events {}
http {
  include /etc/nginx/mime.types;
  default_type application/octet-stream;
  access_log off;
  ${temp}
  server {
    listen 127.0.0.1:${port};
    root ${dist};
  }
}
`);
  return program('nginx', ['-e', 'stderr', '-p', prefix, '-c', path.join(prefix, 'nginx.conf')], port,
    () => rmSync(prefix, { recursive: true, force: true }));
}

async function python() {
  const port = await freePort();
  return program('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', dist], port);
}

const site = (options) => Site.open(dist, options);

// The page copied without the documents beside it, which the lesson never loads.
async function withoutDocuments() {
  const s = await site();
  rmSync(path.join(s.folder, 'fonts'), { recursive: true });
  return s;
}

const SERVERS = [
  { name: "Python's http.server", start: python },
  { name: "Debian's nginx with its own mime.types", start: nginx },
  { name: 'a server that redirects /index.html to its folder', start: () => site({ redirectIndex: true }) },
  { name: 'a strict Content-Security-Policy', start: () => site({ headers: { 'Content-Security-Policy': STRICT } }) },
  { name: 'max-age=31536000 on every file', start: () => site({ headers: { 'Cache-Control': 'max-age=31536000' } }) },
  { name: 'a sub-path', start: () => site({ prefix: '/kyouzai/soujitohi/' }) },
  { name: 'a copy without the folder fonts/', start: withoutDocuments },
];

let browser;
before(async () => { browser = await launchChromium(); });
after(async () => { await browser?.close(); });

// A visit: the lesson shown, a DE drag and a memo stroke checked by their pixels, nothing refused
// by the page's policy and no error.
async function visit(url, folder, { offline = false } = {}) {
  const page = await browser.newPage();
  try {
    await page.setViewport({ width: 1014, height: 700 });
    await page.evaluateOnNewDocument(() => {
      window.refused = [];
      addEventListener('securitypolicyviolation', (e) => window.refused.push(`${e.violatedDirective} ${e.blockedURI}`));
    });
    if (offline) await page.setOfflineMode(true);
    await page.goto(url);
    await page.waitForFunction(() => document.documentElement.dataset.ready === 'true' ||
      !document.getElementById('failure').hidden, { timeout: 20000 });
    const l = new Lesson(page, 1, path.join(artifacts, 'delivery', folder));
    await l.init();
    await l.clickControl('ＤＥ');
    await l.drag([[400, 420], [400, 390], [400, 360]]);
    await l.clickControl('メモ');
    await l.drag([[40, 60], [170, 60], [300, 60]]);
    await l.expect('lesson', [...F.deProbes(...F.deAfter(-60)), ...F.line('ink', [40, 60], [300, 60], F.RED)]);
    // The first visit's worker keeps the build before the next visit comes.
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
    assert.deepEqual(await page.evaluate(() => window.refused), [], 'the policy refused part of the page');
    assert.deepEqual(l.errors, [], 'errors in the page');
  } finally {
    await page.close();
  }
}

for (const [index, s] of SERVERS.entries()) {
  test(`behind ${s.name}: a first visit, a second and a third with the network gone show the lesson`, { timeout: 90000 }, async () => {
    const server = await s.start();
    try {
      for (const [visitIndex, offline] of [false, false, true].entries()) {
        await visit(server.url, `${index + 1}-${visitIndex + 1}`, { offline });
      }
    } finally {
      await server.close();
    }
  });
}

// 4 kB/s, a pupil's share of a class on 1 Mbit/s: the page takes most of a minute, but never says
// that it failed while its files are still coming.
test('a 4 kB/s link: the lesson comes, and no failure message before it', { timeout: 150000 }, async () => {
  const server = await Site.open(dist);
  const page = await browser.newPage();
  try {
    await page.setViewport({ width: 1014, height: 700 });
    await page.setCacheEnabled(false);
    await page.emulateNetworkConditions({ download: 4000, upload: 4000, latency: 20 });
    const started = Date.now();
    await page.goto(server.url, { waitUntil: 'domcontentloaded', timeout: 120000 });
    for (;;) {
      const state = await page.evaluate(() => ({ ready: document.documentElement.dataset.ready ?? null,
        failed: !document.getElementById('failure').hidden }));
      assert.equal(state.failed, false, `the failure message after ${Date.now() - started} ms`);
      if (state.ready) break;
      assert.ok(Date.now() - started < 120000, 'the lesson has not come in two minutes');
      await new Promise((resolve) => setTimeout(resolve, 250));
    }
    const took = Date.now() - started;
    mkdirSync(path.join(artifacts, 'delivery'), { recursive: true });
    assert.ok(took > 30000, `the link was not slow: the lesson came after ${took} ms`);
    const l = new Lesson(page, 1, path.join(artifacts, 'delivery', 'slow'));
    await l.init();
    await l.expect('figure', F.noDeProbes(...F.deAfter(0)));
  } finally {
    await page.close();
    await server.close();
  }
});

// What the browser shows of the page as an app: its manifest names it, describes it and gives a
// maskable icon whose drawing keeps within the circle of 40 % of its size that every mask keeps.
test('the manifest has an id and a description, the page a theme colour, and the maskable icon its safe circle', () => {
  const manifest = JSON.parse(readFileSync(path.join(dist, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.id, './');
  assert.ok(manifest.description.length > 10, 'a description');
  const page = readFileSync(path.join(dist, 'index.html'), 'utf8');
  assert.equal(page.match(/<meta name="theme-color" content="([^"]+)">/)?.[1], manifest.theme_color);
  assert.match(page, /<meta name="description" content="[^"@]{10,}">/);
  const maskable = manifest.icons.find((i) => i.purpose === 'maskable');
  const icon = new Shot(decodePng(readFileSync(path.join(dist, maskable.src))));
  const background = icon.pixel(0, 0);
  const r = 0.4 * icon.width;
  let outside = 0, drawn = 0;
  icon.each([0, 0, icon.width, icon.height], (x, y, colour) => {
    if (near(colour, background, 8)) return;
    ++drawn;
    if (Math.hypot(x + 0.5 - icon.width / 2, y + 0.5 - icon.height / 2) > r) ++outside;
  });
  assert.ok(drawn > 0.05 * icon.width * icon.height, 'the icon draws something');
  assert.equal(outside, 0, 'pixels of the drawing outside the safe circle');
  assert.match(maskable.src, new RegExp(`^${published('icons/maskable-512.png').replace(/\./g, '\\.')}$`));
});
