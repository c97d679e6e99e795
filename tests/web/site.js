// Builds of the page and the sites that serve them, as a school's server holds them: a build is
// published by the build's own gather.py from the page's files, marked with a name of its own, and
// copied onto a site file by file, as scp or a file manager copies it.
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { dist, root } from './harness.js';

// The page's files by their own names, as the web build gathered them before publishing.
export const plain = process.env.VELMORA_WEB_PAGE ?? path.join(root, 'build-web/web/page');

export const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.woff2': 'font/woff2', '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.txt': 'text/plain',
  '.md': 'text/markdown; charset=utf-8',
};

function filesOf(folder, under = '') {
  return readdirSync(path.join(folder, under)).flatMap((name) => {
    const file = path.join(under, name);
    return statSync(path.join(folder, file)).isDirectory() ? filesOf(folder, file) : [file];
  }).sort();
}

// A build named `name`: its index.html's root element and its main.js mark the page with the name,
// so that a test sees which build's page and which build's scripts a tab runs. Returns its folder.
const builds = [];
export function build(name) {
  const work = mkdtempSync(path.join(tmpdir(), `velmora-build-${name}-`));
  builds.push(work);
  const source = path.join(work, 'page');
  cpSync(plain, source, { recursive: true });
  const mark = (file, change) => {
    const before = readFileSync(path.join(source, file), 'utf8');
    const after = change(before);
    if (after === before) throw new Error(`${file} is not as the test expects`);
    writeFileSync(path.join(source, file), after);
  };
  mark('index.html', (t) => t.replace('<html lang="ja">', `<html lang="ja" data-build="${name}">`));
  mark('main.js', (t) => `${t}\ndocument.documentElement.dataset.script = '${name}';\n`);
  const out = path.join(work, 'dist');
  execFileSync('python3', [path.join(root, 'web/gather.py'), '--plain', source, '--out', out,
    '--sw', path.join(root, 'web/sw.js')]);
  return out;
}

export function removeBuilds() {
  for (const work of builds.splice(0)) rmSync(work, { recursive: true, force: true });
}

// The build's own name for its cache, in the folder at `scope` (an address ending in a slash).
export const cacheOf = (folder, scope) => `velmora-${readFileSync(path.join(folder, 'build.txt'), 'utf8').trim()} ${scope}`;

// The order in which a build's files are copied: as the README says, the new files first and
// sw.js and index.html last; `skip` leaves out files, as a copy cut short or a file forgotten.
export function copyOrder(folder) {
  const last = ['sw.js', 'index.html'];
  return [...filesOf(folder).filter((f) => !last.includes(f)), ...last];
}

export function copy(from, to, files = copyOrder(from)) {
  for (const file of files) cpSync(path.join(from, file), path.join(to, file));
}

// A site: a folder served on 127.0.0.1 at a free port, under `prefix`, with `headers` on every
// answer (or `headers(pathname)`, the headers of each). `redirectIndex` answers /index.html with a
// redirect to its folder, as many servers do. `folders` serves further folders of their own under
// other prefixes, and `pages` pages of the site's own by their paths. `filter(pathname, body)`
// rewrites what is served, as a school's filter on the way may. While `down`, every
// connection drops before an answer, as a network gone would; `refused` lists what was asked for
// then, `served` what was answered (by names within their folders), `missing` what was not found.
export class Site {
  static async open(first, options = {}) {
    const site = new Site(mkdtempSync(path.join(tmpdir(), 'velmora-site-')), options);
    if (first) copy(first, site.folder);
    await new Promise((resolve) => site.server.listen(0, '127.0.0.1', resolve));
    site.origin = `http://127.0.0.1:${site.server.address().port}`;
    site.url = `${site.origin}${site.prefix}`;
    return site;
  }

  constructor(folder, { prefix = '/', headers = {}, redirectIndex = false, folders = {}, pages = {}, filter = (pathname, body) => body } = {}) {
    Object.assign(this, { folder, prefix, down: false, refused: [], served: [], missing: [] });
    const mounts = [[prefix, folder], ...Object.entries(folders)];
    const headersOf = typeof headers === 'function' ? headers : () => headers;
    this.server = createServer((request, response) => {
      if (this.down) {
        this.refused.push(new URL(request.url, 'http://127.0.0.1').pathname);
        request.socket.destroy();
        return;
      }
      const pathname = new URL(request.url, 'http://127.0.0.1').pathname;
      if (redirectIndex && pathname.endsWith('/index.html')) {
        response.writeHead(301, { Location: pathname.slice(0, -'index.html'.length) });
        response.end();
        return;
      }
      if (pages[pathname] !== undefined) {
        response.writeHead(200, { 'Content-Type': TYPES['.html'], 'Cache-Control': 'no-cache' });
        response.end(pages[pathname]);
        return;
      }
      const [mount, root] = mounts.find(([p]) => pathname.startsWith(p)) ?? [null, null];
      let name = mount === null ? null : pathname.slice(mount.length);
      if (name === '') name = 'index.html';
      const file = name === null ? null : path.join(root, path.normalize(decodeURIComponent(name)).replace(/^(\.\.[/\\])+/, ''));
      try {
        const body = filter(pathname, readFileSync(file));
        response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream',
          'Cache-Control': 'no-cache', ...headersOf(pathname) });
        response.end(body);
        this.served.push(name);
      } catch {
        response.writeHead(404);
        response.end();
        this.missing.push(pathname);
      }
    });
  }

  async close() {
    this.server.closeAllConnections?.();
    await new Promise((resolve) => this.server.close(resolve));
    rmSync(this.folder, { recursive: true, force: true });
  }
}

export { dist };
