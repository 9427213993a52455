// The page in Debian's chromium, for the tests and the benchmarks: the
// built site served on 127.0.0.1, a browser with a fresh profile, every
// console message, page error and request recorded; and the frames the
// native painters draw, to compare the canvas with.
import {execFileSync, spawn} from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import url from 'node:url';

import {after, before} from 'node:test';

import {chromium} from 'playwright-core';
import puppeteer from 'puppeteer-core';

import {serve} from '../../web/serve.mjs';

const here = path.dirname(url.fileURLToPath(import.meta.url));
export const SITE = process.env.WEB_SITE || path.join(here, '../../dist/web');
export const WIDTH = 620;
export const HEIGHT = 440;

// As root and with no network beyond loopback: no sandbox, no GPU, and none
// of Chromium's own connections. Nor does each new context's window load
// its address bar's two popups, which are pages of the browser's own (some
// three hundred files each) that would compete with the game for the CPU.
const FLAGS = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--disable-features=WebUIOmniboxPopup,WebUIOmniboxAimPopup'];

// The built page served from 127.0.0.1 and a browser to open it in.
async function serveTo(launch) {
  if (!fs.existsSync(path.join(SITE, 'index.html'))) {
    throw new Error(`no page in ${SITE}: make web builds it`);
  }
  const {server, address} = await serve(SITE);
  const browser = await launch();
  return {
    address,
    browser,
    async close() {
      await browser.close();
      server.close();
    },
  };
}

export function launchChromium() {
  return chromium.launch({executablePath: '/usr/bin/chromium', args: FLAGS});
}

export function startBrowser() {
  return serveTo(launchChromium);
}

// Debian's Firefox ESR, driven over WebDriver BiDi, preferring Japanese.
export function startFirefox() {
  return serveTo(() => puppeteer.launch({browser: 'firefox', executablePath: '/usr/bin/firefox-esr',
    headless: true, extraPrefsFirefox: {'intl.accept_languages': 'ja-JP, ja'}}));
}

// One browser for the tests of a file: started before the first, closed
// after the last; the returned object holds it as `session`.
export function browserForTests(start = startBrowser) {
  const shared = {session: null};
  before(async () => {
    shared.session = await start();
  });
  after(async () => {
    await shared.session.close();
  });
  return shared;
}

// A page in a context of its own (its own storage). `profile`, when given,
// is put in localStorage["wallo.ini"] before a page loads while it holds
// nothing there;
// `prepare` runs in the page before its scripts, at every load; `device`
// overrides the context's viewport and adds the driver's device emulation
// (a phone's scale, touch); `hash` is put after the page's address.
export async function openPage(session, {profile, prepare, device, locale = 'ja-JP', hash = ''} =
                               {}) {
  // The service worker has tests of its own (offline.test.mjs); here the
  // page meets the server alone, so that routes stand in for its files.
  // The browser prefers Japanese unless a test says otherwise: the frames
  // compared with the Windows program's are the Japanese ones.
  const context = await session.browser.newContext({viewport: {width: 1280, height: 1000},
                                                     serviceWorkers: 'block', locale, ...device});
  const seen = {console: [], errors: [], requests: []};
  if (profile !== undefined) {
    await context.addInitScript((text) => {
      if (localStorage.getItem('wallo.ini') === null) localStorage.setItem('wallo.ini', text);
    }, profile);
  }
  if (prepare) await context.addInitScript(prepare);
  context.on('request', (request) => seen.requests.push(request.url()));
  const page = await context.newPage();
  page.on('console', (message) => seen.console.push({type: message.type(), text: message.text()}));
  page.on('pageerror', (error) => seen.errors.push(error.message));
  await page.goto(session.address + hash);
  await waitForModule(page);
  return {context, page, seen};
}

export async function waitForModule(page) {
  // Across a reload the new document may not have run page.js yet.
  await page.waitForFunction(() => window.FendraPage && FendraPage.module &&
                             FendraPage.module._FendraStepsTaken);
  // The first paint comes with the first animation frame after the start.
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() =>
    requestAnimationFrame(done))));
}

// Waits until the game clock has stood still for a second (under the
// score box), for two minutes at the most; returns the canvas then.
export async function waitForTheScoreBox(page) {
  let last = -1;
  for (let still = 0, waited = 0; still < 4; waited += 250) {
    if (waited >= 120000) throw new Error('no score box after two minutes');
    await sleep(250);
    const now = await steps(page);
    still = now === last ? still + 1 : 0;
    last = now;
  }
  return readCanvas(page);
}

// Waits `seconds` at the most for the page to put its sound to sleep,
// which it must not do sooner than 1.5 s after `since` (performance.now()
// when the last sound ended).
export async function soundAsleepWithin(page, what, since, seconds) {
  await page.waitForFunction(() => FendraPage.sound.context.state === 'suspended', null,
                             {timeout: seconds * 1000}).catch(() => {});
  const state = await page.evaluate(() => FendraPage.sound.context.state);
  if (state !== 'suspended') throw new Error(`${what}: the sound is ${state} after ${seconds} s`);
  const slept = (performance.now() - since) / 1000;
  if (slept < 1.5) throw new Error(`${what}: the sound slept after ${slept.toFixed(2)} s`);
}

export function steps(page) {
  return page.evaluate(() => FendraPage.module._FendraStepsTaken());
}

// The canvas's pixels as RGBA bytes, or those the page kept in
// window[`kept`].
export async function readCanvas(page, kept) {
  const encoded = await page.evaluate((kept) => {
    const canvas = document.getElementById('screen');
    const data = kept ? window[kept] :
      canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    }
    return btoa(text);
  }, kept);
  return Buffer.from(encoded, 'base64');
}

// A frame the native painters draw (tests/web/reference_frames.cpp).
export function referenceFrame(...args) {
  const tool = process.env.REFERENCE_FRAMES;
  if (!tool) throw new Error('REFERENCE_FRAMES names no reference_frames program');
  const out = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'fendra-frame-')), 'frame.rgba');
  execFileSync(tool, [...args, out]);
  const frame = fs.readFileSync(out);
  fs.rmSync(path.dirname(out), {recursive: true});
  return frame;
}

// Pixels of `reference` (those it does not leave out) that `canvas` shows
// otherwise; the first few are described.
export function differences(canvas, reference) {
  let count = 0;
  const first = [];
  for (let i = 0; i < reference.length; i += 4) {
    if (reference[i + 3] === 0) continue;
    if (canvas[i] !== reference[i] || canvas[i + 1] !== reference[i + 1] ||
        canvas[i + 2] !== reference[i + 2] || canvas[i + 3] !== 255) {
      if (first.length < 5) {
        const pixel = i / 4;
        first.push(`(${pixel % WIDTH}, ${Math.floor(pixel / WIDTH)}): ` +
                   `${canvas.subarray(i, i + 4).join(',')} not ${reference.subarray(i, i + 3).join(',')}`);
      }
      ++count;
    }
  }
  return {count, first};
}

// Where the block `width` x `height` at (x, y) of `from` stands in `canvas`
// (its top left), or null.
export function find(canvas, from, x, y, width, height) {
  const row = (frame, left, top) => frame.subarray((top * WIDTH + left) * 4,
                                                   (top * WIDTH + left + width) * 4);
  for (let top = 0; top + height <= HEIGHT; ++top) {
    for (let left = 0; left + width <= WIDTH; ++left) {
      let match = true;
      for (let line = 0; line < height && match; ++line) {
        match = row(canvas, left, top + line).equals(row(from, x, y + line));
      }
      if (match) return {x: left, y: top};
    }
  }
  return null;
}

// Where `place()` (a block found on the canvas, say) comes to rest: read
// every 250 ms until three readings agree, for 15 s at the most.
export async function untilStill(place) {
  let last = await place();
  for (let still = 0, tries = 0; still < 3 && tries < 60; ++tries) {
    await sleep(250);
    const now = await place();
    still = now && last && now.x === last.x && now.y === last.y ? still + 1 : 0;
    last = now || last;
  }
  return last;
}

// What the browser tells a page that is hidden (another tab, a phone put
// away) or whose window lost the keyboard, and again when it is back. The
// driver keeps every page of its headless browser shown and focused, so
// the page is told as the browser would tell it.
export function tellPage(page, {hidden, focused}) {
  return page.evaluate(({hidden, focused}) => {
    const wasHidden = document.hidden;
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => hidden});
    Object.defineProperty(document, 'visibilityState', {configurable: true,
      get: () => (hidden ? 'hidden' : 'visible')});
    document.hasFocus = () => focused;
    if (wasHidden !== hidden) document.dispatchEvent(new Event('visibilitychange'));
    window.dispatchEvent(new Event(focused ? 'focus' : 'blur'));
  }, {hidden, focused});
}

export function sleep(ms) {
  return new Promise((done) => setTimeout(done, ms));
}

// A free port on loopback.
export function freePort() {
  return new Promise((done) => {
    const server = net.createServer().listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => done(port));
    });
  });
}

// fendra-board (FENDRA_BOARD) on `port`, its table the SQLite file
// `database`, serving `site` (the built page), with `options` after its own and
// `env` beside the test's; resolves once it listens.
export async function startBoard(port, database, {options = [], env = {}, site = SITE} = {}) {
  const program = process.env.FENDRA_BOARD;
  if (!program) throw new Error('FENDRA_BOARD names no fendra-board');
  const board = spawn(program, ['--listen', `127.0.0.1:${port}`, '--db', `sqlite:${database}`,
    '--site', site, '--rate', '1000', ...options],
  {stdio: ['ignore', 'ignore', 'inherit'], env: {...process.env, ...env}});
  for (let tries = 0; tries < 100; ++tries) {
    const up = await new Promise((done) => {
      const socket = net.connect(port, '127.0.0.1', () => {
        socket.end();
        done(true);
      }).on('error', () => done(false));
    });
    if (up) return board;
    await sleep(50);
  }
  throw new Error('the board did not start');
}

export function stopBoard(board) {
  return new Promise((done) => {
    board.on('exit', done);
    board.kill('SIGTERM');
  });
}

// The listeners for a pad's arrival the page has on its window, as the
// browser's own inspector lists them.
export async function padListeners(page) {
  const inspector = await page.context().newCDPSession(page);
  const {result} = await inspector.send('Runtime.evaluate', {expression: 'window'});
  const {listeners} = await inspector.send('DOMDebugger.getEventListeners',
                                           {objectId: result.objectId});
  await inspector.detach();
  return listeners.filter((listener) => listener.type === 'gamepadconnected').length;
}
