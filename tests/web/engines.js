// The page in each of the three browser engines behind one interface, puppeteer's Page where it has
// one: Chromium over the DevTools protocol and Firefox over WebDriver BiDi, both through puppeteer,
// and WebKit (WebKitGTK's MiniBrowser) over classic WebDriver through selenium, in an X server of
// its own. A test written against this interface runs unchanged in all three.
//
// What differs, and how it is met here:
// - Device pixel ratio: Chromium and Firefox emulate it; a Firefox page takes a new ratio only with
//   a reload. MiniBrowser has no such switch: it takes GTK's window scale from GDK_SCALE, so each
//   ratio gets a browser of its own, started on demand.
// - Viewport: MiniBrowser's window size includes its toolbar; the size is measured and corrected.
// - Mouse: real input in all three. Firefox and WebKit deliver whole CSS pixels only.
// - Touch: real in Chromium and Firefox. WebKitGTK's driver turns touch actions into mouse input,
//   so there the page is sent Pointer Events of type touch from within, as a finger would send them
//   (see WebKitPage.touchscreen).
// - Offline: Chromium and Firefox have a switch; WebKit has none (`features.offline`).
import { execFileSync, spawn } from 'node:child_process';
import { createServer, connect } from 'node:net';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import puppeteer from 'puppeteer-core';
import webdriver from 'selenium-webdriver';
import { after, afterEach, before } from 'node:test';
import { findOnPath, launchChromium, serve } from './harness.js';

const { Builder, Origin, Button, Key } = webdriver;

export const ENGINES = ['chromium', 'firefox', 'webkit'];

// VELMORA_WEB_ENGINES=chromium,webkit limits a run to some engines.
export function enginesToRun(wanted = ENGINES) {
  const only = process.env.VELMORA_WEB_ENGINES?.split(',').map((s) => s.trim()).filter(Boolean);
  return only ? wanted.filter((e) => only.includes(e)) : wanted;
}

// A browser of the engine: newPage(), close(), and what it can do (`features`). `minimumFontSize`
// (Chromium and Firefox) is the least font size of the browser's settings, in CSS pixels;
// `textZoom` (WebKit) zooms the text alone, as far as the browser's steps come nearest.
// `downloads` (Firefox) is a folder where downloads go without a question, and the page may read
// the clipboard back.
export async function launch(engine, { minimumFontSize, textZoom, downloads } = {}) {
  const browser = await (() => {
    switch (engine) {
      case 'chromium': return launchChromium({ minimumFontSize }).then((b) => puppeteerBrowser('chromium', b, { offline: true, touch: 'real', pen: true }));
      case 'firefox': return launchFirefox({ minimumFontSize, downloads }).then((b) => puppeteerBrowser('firefox', b, { offline: true, touch: 'real', pen: false }));
      case 'webkit': return WebKitBrowser.launch({ textZoom });
      default: throw new Error(`no engine ${engine}`);
    }
  })();
  launched.add(browser);
  return browser;
}

function puppeteerBrowser(engine, browser, features) {
  browser.engine = engine;
  browser.features = features;
  // What the browser writes, kept as the WebKit driver's is, for the report of a failed test.
  const child = browser.process();
  const output = { log: '' };
  for (const stream of [child?.stdout, child?.stderr]) {
    stream?.on('data', (data) => { output.log = (output.log + data).slice(-4000); });
  }
  const close = browser.close.bind(browser);
  browser.close = async () => {
    browser.closed = true;
    await close();
  };
  browser.report = () => {
    const name = engine === 'chromium' ? 'Chromium' : 'Firefox';
    const status = !child ? 'not started by the tests' : browser.closed ? `closed by the tests, ${exitStatus(child)}` : exitStatus(child);
    return `${name} ${child?.pid ?? ''}: ${status}\n${told(output.log)}`;
  };
  return browser;
}

// The browsers that this file's tests launched. After a test that failed, each tells how its
// processes stand and the last of what they wrote: a CI log then shows whether a browser or its
// driver died under the test (WebKit's web process now and then does) or the page went wrong.
// Quiet after a test that passed. Node before 20.12 does not tell a hook whether its test passed;
// there the reports come once, as the file's tests end with a failure.
const launched = new Set();
function reportBrowsers(heading) {
  const reports = [...launched].map((browser) => browser.report());
  if (reports.length) process.stderr.write(`${heading}\n${reports.join('')}`);
}
let perTest = true;
afterEach((t) => {
  perTest = 'passed' in t;
  if (!perTest) return;
  if (!t.passed) reportBrowsers(`The browsers after the failed test "${t.name}":`);
  for (const browser of launched) if (browser.closed) launched.delete(browser);
});
process.once('exit', () => {
  if (!perTest && process.exitCode) reportBrowsers('The browsers of these tests, some of which failed:');
});

// How a child process stands: running, or how it ended.
function exitStatus(child) {
  if (child.signalCode) return `ended by ${child.signalCode}`;
  if (child.exitCode !== null) return `exited with ${child.exitCode}`;
  return 'running';
}

// A process's last output, indented, or a word that there was none.
function told(log) {
  const text = log.trimEnd();
  return text ? `  its last output:\n${text.replace(/^/gm, '    | ')}\n` : '  no output\n';
}

async function launchFirefox({ minimumFontSize, downloads } = {}) {
  const executablePath = process.env.VELMORA_FIREFOX ?? findOnPath('firefox-esr', 'firefox');
  if (!executablePath) throw new Error('no Firefox on PATH: install firefox-esr (scripts/setup does)');
  // puppeteer gives Firefox a profile of its own and removes it when the browser closes.
  // The least size is set for each script's fonts: the page is in Japanese.
  const extraPrefsFirefox = minimumFontSize
    ? Object.fromEntries(['ja', 'x-western', 'x-unicode'].map((lang) => [`font.minimum-size.${lang}`, minimumFontSize])) : {};
  if (downloads) {
    Object.assign(extraPrefsFirefox, {
      'browser.download.folderList': 2, 'browser.download.dir': downloads,
      'browser.download.useDownloadDir': true, 'browser.download.always_ask_before_handling_new_types': false,
      'browser.download.start_downloads_in_tmp_dir': false, 'dom.events.testing.asyncClipboard': true,
    });
  }
  return puppeteer.launch({ browser: 'firefox', executablePath, headless: true, extraPrefsFirefox });
}

// Resizes a page's viewport, in CSS pixels at a device pixel ratio, as turning a tablet or moving
// the window to another screen does. Firefox takes a new ratio only with a reload, which starts
// the lesson afresh; a mere new size it takes at once in every engine.
export async function resize(page, { width, height, dpr = 1, touch = false }) {
  const before = page.viewport();
  await page.setViewport({ width, height, deviceScaleFactor: dpr, hasTouch: touch });
  if (page.browser().engine === 'firefox' && (before?.deviceScaleFactor ?? 1) !== dpr) await page.reload();
}

// A free TCP port on the loopback interface.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

function listening(port, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  return new Promise((resolve, reject) => {
    const attempt = () => {
      const socket = connect(port, '127.0.0.1');
      socket.once('connect', () => { socket.destroy(); resolve(); });
      socket.once('error', () => {
        socket.destroy();
        if (Date.now() > deadline) reject(new Error(`nothing listens on port ${port}`));
        else setTimeout(attempt, 50);
      });
    };
    attempt();
  });
}

// A child process in a process group of its own, so that it ends with all that it started.
class Child {
  constructor(command, args, options = {}) {
    this.log = '';
    this.process = spawn(command, args, { ...options, detached: true });
    for (const stream of [this.process.stdout, this.process.stderr]) {
      stream?.on('data', (data) => { this.log = (this.log + data).slice(-4000); });
    }
    this.exited = new Promise((resolve) => this.process.once('exit', resolve));
    Child.running.add(this);
  }

  get pid() { return this.process.pid; }

  // Running, or how it ended, and whether the tests ended it.
  get status() { return `${exitStatus(this.process)}${this.stopped && exitStatus(this.process) !== 'running' ? ', stopped by the tests' : ''}`; }

  async stop() {
    Child.running.delete(this);
    if (this.process.exitCode !== null || this.process.signalCode !== null) return;
    this.stopped = true;
    try {
      process.kill(-this.pid, 'SIGTERM');
    } catch { /* already gone */ }
    const ended = await Promise.race([this.exited.then(() => true), new Promise((r) => setTimeout(() => r(false), 3000))]);
    if (!ended) {
      try {
        process.kill(-this.pid, 'SIGKILL');
      } catch { /* already gone */ }
      await this.exited;
    }
  }
}
Child.running = new Set();
// A test that dies midway leaves no X server or browser behind.
process.once('exit', () => {
  for (const child of Child.running) {
    try {
      process.kill(-child.pid, 'SIGKILL');
    } catch { /* already gone */ }
  }
});

// An X server of its own, on a free display number, large enough for a 4K viewport at ratio 2.
export async function startXvfb() {
  const xvfb = new Child(findOnPath('Xvfb') ?? 'Xvfb',
    ['-displayfd', '3', '-screen', '0', '7680x4480x24', '-nolisten', 'tcp', '-noreset'],
    { stdio: ['ignore', 'pipe', 'pipe', 'pipe'] });
  const display = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error(`Xvfb did not start: ${xvfb.log}`)), 10000);
    xvfb.process.stdio[3].on('data', (data) => {
      text += data;
      if (text.includes('\n')) {
        clearTimeout(timer);
        resolve(`:${text.trim()}`);
      }
    });
    xvfb.process.once('exit', () => reject(new Error(`Xvfb ended: ${xvfb.log}`)));
  });
  return { xvfb, display };
}

const MINIBROWSER = ['/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser', '/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
  '/usr/libexec/webkit2gtk-4.1/MiniBrowser'];

// WebKitGTK's MiniBrowser, one for each device pixel ratio asked for, each with its own driver.
// MiniBrowser zooms by this much a step of Ctrl and +.
const ZOOM_STEP = 1.2;

class WebKitBrowser {
  static async launch({ textZoom } = {}) {
    const driver = process.env.VELMORA_WEBKIT_DRIVER ?? findOnPath('WebKitWebDriver');
    const binary = process.env.VELMORA_MINIBROWSER ?? MINIBROWSER.find((p) => existsSync(p));
    if (!driver || !binary) throw new Error('no WebKitGTK: install webkit2gtk-driver (scripts/setup does)');
    const browser = new WebKitBrowser(driver, binary);
    browser.zoomSteps = textZoom ? Math.round(Math.log(textZoom) / Math.log(ZOOM_STEP)) : 0;
    Object.assign(browser, await startXvfb());
    return browser;
  }

  constructor(driverPath, binary) {
    Object.assign(this, { driverPath, binary, engine: 'webkit', sessions: [], everySession: [] });
    this.features = { offline: false, touch: 'synthetic', pen: false };
  }

  async newPage() { return new WebKitPage(this); }

  // An idle browser at the ratio, or a new one.
  async session(dpr) {
    const idle = this.sessions.find((s) => s.dpr === dpr && !s.busy);
    if (idle) {
      idle.busy = true;
      return idle;
    }
    if (!Number.isInteger(dpr) || dpr < 1) throw new Error(`WebKit here takes whole device pixel ratios, not ${dpr}`);
    const port = await freePort();
    const child = new Child(this.driverPath, [`--port=${port}`], {
      stdio: ['ignore', 'pipe', 'pipe'],
      env: { ...process.env, DISPLAY: this.display, GDK_SCALE: String(dpr), GDK_DPI_SCALE: '1' },
    });
    const session = { dpr, child, busy: true, driver: null, processes: new Map() };
    this.sessions.push(session);
    this.everySession.push(session);
    await listening(port, 10000);
    session.driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: this.binary, args: ['--automation', ...(this.zoomSteps ? ['--zoom-text-only=true'] : [])] },
    }).build();
    await session.driver.manage().setTimeouts({ script: 60000, pageLoad: 30000 });
    // The text zoomed as a user would: with the keys, which only a window with the focus takes.
    for (let i = 0; i < this.zoomSteps; ++i) {
      this.focus(session);
      execFileSync('xdotool', ['key', 'ctrl+plus'], { env: { ...process.env, DISPLAY: this.display } });
    }
    return session;
  }

  // Gives the session's window the X input focus, as a click would: keys reach the page without
  // it, but only with it does the page have the focus too, and show it.
  focus(session) {
    if (session.focused) return;
    const pid = childOf(session.child.pid, 'MiniBrowser');
    const env = { ...process.env, DISPLAY: this.display };
    const windows = execFileSync('xdotool', ['search', '--sync', '--onlyvisible', '--pid', String(pid)], { env, encoding: 'utf8' });
    execFileSync('xdotool', ['windowfocus', '--sync', windows.trim().split('\n').at(-1)], { env });
    session.focused = true;
  }

  // Each driver's state and last output (MiniBrowser's own goes there too), and each process that
  // it started, as a session last saw it, running or gone: a web process that died leaves its
  // MiniBrowser running and the driver saying that the session was deleted.
  report() {
    let text = `Xvfb ${this.display}: ${this.xvfb.status}\n`;
    for (const session of this.everySession) {
      noteProcesses(session);
      text += `WebKitWebDriver ${session.child.pid} at ratio ${session.dpr}: ${session.child.status}\n`;
      for (const [pid, name] of session.processes) text += `  ${name} ${pid}: ${processState(pid, name)}\n`;
      text += told(session.child.log);
    }
    return text;
  }

  async close() {
    this.closed = true;
    for (const session of this.sessions) {
      try {
        await session.driver?.quit();
      } catch { /* its browser has gone already */ }
      await session.child.stop();
    }
    this.sessions = [];
    await this.xvfb?.stop();
  }
}

// What runs in the page before each evaluation: the errors it has thrown since the last one.
const ERROR_HOOK = `
  if (!window.__engineErrors) {
    window.__engineErrors = [];
    window.addEventListener('error', (e) => window.__engineErrors.push(String(e.error ?? e.message)));
    window.addEventListener('unhandledrejection', (e) => window.__engineErrors.push(String(e.reason)));
  }`;

const BUTTONS = { left: Button.LEFT, middle: Button.MIDDLE, right: Button.RIGHT, back: Button.BACK, forward: Button.FORWARD };

// One tab of MiniBrowser, with puppeteer's Page interface as far as the tests use it.
class WebKitPage {
  constructor(browser) {
    Object.assign(this, { owner: browser, session: null, size: null, listeners: { pageerror: [] }, url: null });
    this.mouse = new WebKitMouse(this);
    this.keyboard = new WebKitKeyboard(this);
    this.touchscreen = new WebKitTouchscreen(this);
  }

  browser() { return this.owner; }
  viewport() { return this.size; }
  get driver() { return this.session.driver; }

  async bind(dpr) {
    if (this.session?.dpr === dpr) return;
    if (this.session) this.session.busy = false;
    this.session = await this.owner.session(dpr);
  }

  // The window's inner size is the viewport; its toolbar comes on top, so measure and correct.
  async setViewport({ width, height, deviceScaleFactor = 1, hasTouch = false }) {
    const moved = this.session && this.session.dpr !== deviceScaleFactor;
    await this.bind(deviceScaleFactor);
    this.size = { width, height, deviceScaleFactor, hasTouch };
    const window = this.driver.manage().window();
    const [chromeW, chromeH] = this.session.chrome ?? [0, 0];
    let [outerW, outerH] = [width + chromeW, height + chromeH];
    for (let attempt = 0; ; ++attempt) {
      await window.setRect({ x: 0, y: 0, width: outerW, height: outerH });
      const [w, h] = await this.innerSize(outerW, outerH);
      if (w === width && h === height) break;
      if (attempt === 4) throw new Error(`MiniBrowser shows ${w} × ${h} CSS pixels, not ${width} × ${height}`);
      outerW += width - w;
      outerH += height - h;
    }
    this.session.chrome = [outerW - width, outerH - height];
    if (moved && this.url) await this.goto(this.url);
  }

  // The viewport's size once the window has taken the size it was given: the window manager and
  // the page learn of a new size a little later, so ask until two answers in a row agree.
  async innerSize(outerW, outerH) {
    const read = () => this.driver.executeScript('return [outerWidth, outerHeight, innerWidth, innerHeight]');
    let last = null;
    for (let i = 0; i < 100; ++i) {
      const now = await read();
      if (now[0] === outerW && now[1] === outerH && last && now.every((v, j) => v === last[j])) return now.slice(2);
      last = now;
      await new Promise((r) => setTimeout(r, 30));
    }
    return last.slice(2);
  }

  async goto(url) {
    if (!this.session) await this.bind(1);
    this.url = url;
    await this.driver.get(url);
    noteProcesses(this.session);
    await this.driver.executeScript(ERROR_HOOK);
  }

  async reload() {
    await this.driver.navigate().refresh();
    await this.driver.executeScript(ERROR_HOOK);
  }

  on(event, listener) {
    (this.listeners[event] ??= []).push(listener);
    return this;
  }

  // Runs fn(...args) in the page and returns its (awaited) value; arguments and value as JSON.
  async evaluate(fn, ...args) {
    const source = typeof fn === 'function' ? fn.toString() : `() => (${fn})`;
    const script = `${ERROR_HOOK}
      const done = arguments[arguments.length - 1];
      const drain = () => window.__engineErrors.splice(0);
      Promise.resolve().then(() => (${source})(...JSON.parse(arguments[0])))
        .then((value) => done({ value: value === undefined ? null : value, errors: drain() }),
              (error) => done({ error: String(error && error.stack ? error.message + '\\n' + error.stack : error), errors: drain() }));`;
    const result = await this.driver.executeAsyncScript(script, JSON.stringify(args));
    for (const message of result?.errors ?? []) for (const listener of this.listeners.pageerror) listener(new Error(message));
    if (result?.error) throw new Error(`evaluation failed: ${result.error}`);
    return result?.value;
  }

  // Polls fn(...args) until it returns something true; a page that reloads meanwhile is asked again.
  async waitForFunction(fn, { timeout = 30000, polling = 50 } = {}, ...args) {
    const deadline = Date.now() + timeout;
    let failure = null;
    for (;;) {
      try {
        const value = await this.evaluate(fn, ...args);
        if (value) return value;
      } catch (error) {
        failure = error;
      }
      if (Date.now() > deadline) throw new Error(`waiting for ${String(fn).slice(0, 80)} timed out${failure ? `: ${failure.message}` : ''}`);
      await new Promise((r) => setTimeout(r, polling));
    }
  }

  async addStyleTag({ content }) {
    await this.evaluate((css) => {
      const style = document.createElement('style');
      style.textContent = css;
      document.head.append(style);
    }, content);
  }

  // The viewport as PNG bytes, once two frames have been painted.
  async screenshot() {
    await this.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    return Buffer.from(await this.driver.takeScreenshot(), 'base64');
  }

  async setOfflineMode() { throw new Error('WebKit has no offline switch here'); }

  async close() {
    if (!this.session) return;
    try {
      await this.driver.actions().clear();
      await this.driver.get('about:blank');
    } finally {
      this.session.busy = false;
      this.session = null;
    }
  }
}

// The real mouse through WebDriver actions; the driver keeps the buttons' state between calls.
// WebKitGTK's driver releases every button as the left one, which leaves any other button held
// for good and the page's pointer with it; so the other buttons are pressed and released from
// within the page, with the events a mouse sends for them, at the real mouse's place.
class WebKitMouse {
  constructor(page) {
    this.page = page;
    this.at = [0, 0];
    this.held = 0;  // the buttons held, as the mask of PointerEvent.buttons
  }

  async move(x, y, { steps = 1 } = {}) {
    const [fromX, fromY] = this.at;
    const actions = this.page.driver.actions();
    for (let i = 1; i <= steps; ++i) {
      actions.move({ x: Math.round(fromX + (x - fromX) * i / steps), y: Math.round(fromY + (y - fromY) * i / steps),
        origin: Origin.VIEWPORT, duration: 0 });
    }
    await actions.perform();
    this.at = [Math.round(x), Math.round(y)];
  }

  async down({ button = 'left' } = {}) {
    if (button === 'left') await this.page.driver.actions().press(Button.LEFT).perform();
    else await this.other('down', button);
    this.held |= MASKS[button];
  }

  async up({ button = 'left' } = {}) {
    this.held &= ~MASKS[button];
    if (button === 'left') await this.page.driver.actions().release(Button.LEFT).perform();
    else await this.other('up', button);
  }

  async click(x, y, { button = 'left', clickCount = 1 } = {}) {
    if (button !== 'left') {
      await this.move(x, y);
      for (let i = 0; i < clickCount; ++i) {
        await this.down({ button });
        await this.up({ button });
      }
      return;
    }
    const actions = this.page.driver.actions().move({ x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT, duration: 0 });
    for (let i = 0; i < clickCount; ++i) actions.press(Button.LEFT).release(Button.LEFT);
    await actions.perform();
    this.at = [Math.round(x), Math.round(y)];
  }

  // A press or release of the middle, right, back or forward button: while another button is
  // held it is a pointer move, as Pointer Events have it; a right press opens the context menu.
  async other(kind, name) {
    const held = this.held & ~MASKS[name];
    await this.page.evaluate(([type, button, mask, others, [x, y]]) => {
      const target = window.__mouseTarget && type === 'up' ? window.__mouseTarget : document.elementFromPoint(x, y) ?? document.documentElement;
      window.__mouseTarget = type === 'down' ? target : null;
      const buttons = type === 'down' ? others | mask : others;
      const init = { bubbles: true, cancelable: true, composed: true, view: window, clientX: x, clientY: y, button, buttons };
      const pointer = { ...init, pointerId: 1, pointerType: 'mouse', isPrimary: true, pressure: buttons ? 0.5 : 0 };
      target.dispatchEvent(new PointerEvent(others ? 'pointermove' : `pointer${type}`, pointer));
      target.dispatchEvent(new MouseEvent(`mouse${type}`, init));
      if (type === 'down' && button === 2) target.dispatchEvent(new MouseEvent('contextmenu', init));
      if (type === 'up') target.dispatchEvent(new PointerEvent('auxclick', pointer));
    }, [kind, BUTTONS[name], MASKS[name], held, this.at]);
  }
}
const MASKS = { left: 1, right: 2, middle: 4, back: 8, forward: 16 };

// The real keyboard through WebDriver actions, by puppeteer's names of the keys.
const KEYS = { Tab: Key.TAB, Shift: Key.SHIFT, Space: ' ', Enter: Key.ENTER, Escape: Key.ESCAPE,
  ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN, ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT,
  PageUp: Key.PAGE_UP, PageDown: Key.PAGE_DOWN };
class WebKitKeyboard {
  constructor(page) { this.page = page; }
  key(name) {
    const key = KEYS[name] ?? (name.length === 1 ? name : null);
    if (!key) throw new Error(`no key ${name} here`);
    return key;
  }
  async down(name) { await this.send((a) => a.keyDown(this.key(name))); }
  async up(name) { await this.send((a) => a.keyUp(this.key(name))); }
  async press(name) { await this.send((a) => a.keyDown(this.key(name)).keyUp(this.key(name))); }

  async send(actions) {
    this.page.owner.focus(this.page.session);
    await actions(this.page.driver.actions()).perform();
  }
}

// The processes under `root` now, as pid and name, from each of its threads' children in /proc.
function descendants(root) {
  const found = [];
  for (let i = -1, pid = root; i < found.length; pid = found[++i]?.[0]) {
    try {
      for (const task of readdirSync(`/proc/${pid}/task`)) {
        for (const child of readFileSync(`/proc/${pid}/task/${task}/children`, 'utf8').split(' ').filter(Boolean)) {
          const stat = readFileSync(`/proc/${child}/stat`, 'utf8');
          found.push([Number(child), stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'))]);
        }
      }
    } catch { /* gone meanwhile */ }
  }
  return found;
}

// Adds the processes that a session's driver has started by now to those it has seen.
function noteProcesses(session) {
  if (session.child.status !== 'running') return;
  for (const [pid, name] of descendants(session.child.pid)) session.processes.set(pid, name);
}

// A process that is not this one's child: running (or what else /proc says of it), or gone; a
// process of another name under its pid is another process.
function processState(pid, name) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    if (stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')) !== name) return 'gone';
    const state = stat.slice(stat.lastIndexOf(')') + 2).split(' ')[0];
    return { R: 'running', S: 'running', D: 'running', Z: 'ended, not yet reaped', T: 'stopped' }[state] ?? `in state ${state}`;
  } catch {
    return 'gone';
  }
}

// The process that `parent` started by the name, from /proc.
function childOf(parent, name) {
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const [comm, rest] = [stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')), stat.slice(stat.lastIndexOf(')') + 2)];
      if (rest.split(' ')[1] === String(parent) && comm.startsWith(name.slice(0, 15))) return Number(entry);
    } catch { /* gone meanwhile */ }
  }
  throw new Error(`no ${name} started by ${parent}`);
}

// A finger on WebKit: the Pointer Events that a touch screen sends, dispatched from within the
// page at the element under the finger and, as touch pointers are, kept by it until the finger
// lifts. WebKit lets an element keep only a pointer that it knows, so the finger borrows the
// mouse's pointer id; its type and buttons are a finger's. What the browser itself would make of
// a touch (scrolling, zooming, a long press's menu) is not seen this way.
class WebKitTouchscreen {
  constructor(page) { this.page = page; }

  async touchStart(x, y) {
    const { page } = this;
    await page.evaluate(([px, py]) => {
      const target = document.elementFromPoint(px, py) ?? document.documentElement;
      window.__finger = { target };
      const init = { bubbles: true, cancelable: true, composed: true, pointerId: 1, pointerType: 'touch',
        isPrimary: true, clientX: px, clientY: py, button: 0, buttons: 1, pressure: 0.5, width: 10, height: 10 };
      target.dispatchEvent(new PointerEvent('pointerover', init));
      target.dispatchEvent(new PointerEvent('pointerenter', { ...init, bubbles: false }));
      target.dispatchEvent(new PointerEvent('pointerdown', init));
    }, [x, y]);
    const send = (type, px, py, buttons) => page.evaluate(([t, qx, qy, b]) => {
      const { target } = window.__finger;
      target.dispatchEvent(new PointerEvent(t, { bubbles: true, cancelable: true, composed: true, pointerId: 1,
        pointerType: 'touch', isPrimary: true, clientX: qx, clientY: qy, button: t === 'pointermove' ? -1 : 0,
        buttons: b, pressure: b ? 0.5 : 0, width: 10, height: 10 }));
    }, [type, px, py, buttons]);
    let at = [x, y];
    return {
      move: async (px, py) => {
        at = [px, py];
        await send('pointermove', px, py, 1);
      },
      end: async () => {
        await send('pointerup', ...at, 0);
        await send('pointerout', ...at, 0);
      },
    };
  }

  async tap(x, y) {
    const finger = await this.touchStart(x, y);
    await finger.end();
  }
}

// One file of tests' page and browsers: the lesson served before its tests, a browser of an engine
// (with its options, under `key`) launched when a test first asks for it, and all of them ended
// after the file's tests.
export function servedLesson() {
  const browsers = new Map();
  const site = {
    server: null,
    get url() { return site.server.url; },
    async browser(engine, options = {}, key = engine) {
      if (!browsers.has(key)) browsers.set(key, await launch(engine, options));
      return browsers.get(key);
    },
  };
  before(async () => { site.server = await serve(); });
  after(async () => {
    for (const browser of browsers.values()) await browser.close();
    await site.server?.close();
  });
  return site;
}
