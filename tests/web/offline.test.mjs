// The page as an app: its manifest, and its service worker, which lets a
// visited page play with the server stopped and takes a new build at the
// next visit, all of it.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';

import {serve} from '../../web/serve.mjs';
import {browserForTests, SITE, sleep, steps, waitForModule} from './harness.mjs';

const shared = browserForTests();
const here = path.dirname(new URL(import.meta.url).pathname);

// The site served from a copy of its own, which a test may stop, start
// again on the same address, and change; `seen` lists the files asked for.
async function ownSite() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'fendra-site-'));
  fs.cpSync(SITE, folder, {recursive: true});
  const site = {folder, seen: [], server: null, address: null};
  site.start = async (port = 0) => {
    const started = await serve(folder, port, (file) => site.seen.push(file));
    site.server = started.server;
    site.address = started.address;
  };
  site.stop = () => new Promise((done) => {
    site.server.closeAllConnections();
    site.server.close(done);
  });
  await site.start();
  return site;
}

// A visit that leaves the service worker in charge, with every file kept
// in the one cache of its build; `persistAsked` counts the page's requests
// to keep its storage.
async function visit(site) {
  const context = await shared.session.browser.newContext({viewport: {width: 1280, height: 1000},
                                                            locale: 'ja-JP'});
  await context.addInitScript(() => {
    window.persistAsked = 0;
    const persist = navigator.storage.persist.bind(navigator.storage);
    navigator.storage.persist = () => {
      window.persistAsked += 1;
      return persist();
    };
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(site.address);
  await waitForModule(page);
  await waitForKept(page);
  return {context, page, errors};
}

// Waits until the active worker's cache is the only one and holds every
// file; resolves to its name. (Polled from here: waitForFunction takes an
// async function's promise itself for a truthy answer.)
async function waitForKept(page) {
  for (let waited = 0; waited < 20000; waited += 200) {
    const name = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      const names = (await caches.keys()).filter((cache) => cache.startsWith('fendra-'));
      if (!registration.active || !navigator.serviceWorker.controller || names.length !== 1) {
        return null;
      }
      // A newer worker may be on its way: the cache must be the one the
      // server's worker names.
      const source = await (await fetch('sw.js', {cache: 'no-store'})).text();
      if (!source.includes(`'${names[0]}'`)) return null;
      const kept = await (await caches.open(names[0])).keys();
      return kept.length === 15 ? names[0] : null;
    }).catch(() => null);
    if (name) return name;
    await sleep(200);
  }
  throw new Error('the service worker did not keep the site');
}

// The site's files as a new build would change them, its worker stamped
// anew as the build stamps it.
function newBuild(site) {
  fs.appendFileSync(path.join(site.folder, 'page.js'), '\nwindow.fendraBuild = "second";\n');
  fs.appendFileSync(path.join(site.folder, 'fendra.js'), '\nwindow.fendraModuleBuild = "second";\n');
  fs.appendFileSync(path.join(site.folder, 'page.css'), '\nbody { --build: second; }\n');
  execFileSync(path.join(here, '../../web/stamp-sw.sh'), [path.join(here, '../../web/sw.js'),
    site.folder, path.join(site.folder, 'sw.js')]);
}

function buildOf(page) {
  return page.evaluate(() => [window.fendraBuild, window.fendraModuleBuild,
    getComputedStyle(document.body).getPropertyValue('--build').trim()]);
}

test('the manifest names its icons at their sizes, and a start and scope inside the site',
     async () => {
  const site = await ownSite();
  const base = new URL('manifest.webmanifest', site.address);
  const manifest = JSON.parse(fs.readFileSync(path.join(site.folder, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.name, 'Fendra');
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'landscape');
  for (const key of ['start_url', 'scope']) {
    assert.ok(new URL(manifest[key], base).href.startsWith(site.address), key);
  }
  assert.ok(manifest.icons.length >= 2);
  for (const icon of manifest.icons) {
    const response = await fetch(new URL(icon.src, base));
    assert.equal(response.headers.get('content-type'), icon.type, icon.src);
    const png = Buffer.from(await response.arrayBuffer());
    assert.equal(png.toString('latin1', 1, 4), 'PNG', icon.src);
    assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes, icon.src);
  }
  const html = fs.readFileSync(path.join(site.folder, 'index.html'), 'utf8');
  assert.ok(html.includes('<link rel="manifest" href="manifest.webmanifest">'));
  await site.stop();
});

test('after one visit the page plays with the server stopped and keeps its score', async () => {
  const site = await ownSite();
  const first = await visit(site);
  await first.context.close();
  const {context, page, errors} = await visit(site);
  await site.stop();
  await page.reload();
  await waitForModule(page);
  assert.equal(await page.textContent('#caption'), 'Fendra - モード選択');
  await page.keyboard.press('f');
  await page.keyboard.press('Enter');
  // The game ends in its score box; Enter closes it and keeps the score.
  let kept = null;
  for (let waited = 0; !kept && waited < 120000; waited += 500) {
    await page.keyboard.press('Enter');
    await sleep(500);
    kept = await page.evaluate(() => localStorage.getItem('wallo.ini'));
  }
  assert.match(kept || '', /^\[HISCORE\]\r\nFTTH=\d+\r\n$/);
  assert.equal(await page.evaluate(() => window.persistAsked), 1);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a new build served is what the next visit runs, all of it, and what is kept after', async () => {
  const site = await ownSite();
  const {context, page} = await visit(site);
  const firstCache = await waitForKept(page);
  await site.stop();
  newBuild(site);
  await site.start(Number(new URL(site.address).port));
  site.seen.length = 0;
  await page.reload();
  await waitForModule(page);
  assert.deepEqual(await buildOf(page), ['second', 'second', 'second']);
  for (const file of ['/', '/page.js', '/page.css', '/fendra.js', '/fendra.wasm']) {
    assert.ok(site.seen.includes(file), `${file} was not asked of the server`);
  }
  // The new worker keeps the new build whole, in a cache of its own, and
  // the old build's cache is gone: offline, the page is the new build.
  const secondCache = await waitForKept(page);
  assert.notEqual(secondCache, firstCache);
  await site.stop();
  await page.reload();
  await waitForModule(page);
  assert.deepEqual(await buildOf(page), ['second', 'second', 'second']);
  await context.close();
});

// A server on `port` that is there but no use: it accepts and never
// answers (stall), or answers every request with `mode`, an error status.
function badServer(port, mode) {
  const sockets = new Set();
  const server = http.createServer((request, response) => {
    if (mode !== 'stall') response.writeHead(mode, {'Content-Type': 'text/plain'}).end(`${mode}\n`);
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  return new Promise((done) => server.listen(port, '127.0.0.1', () => done({
    stop: () => new Promise((stopped) => {
      for (const socket of sockets) socket.destroy();
      server.close(stopped);
    }),
  })));
}

test('a server that stalls, or answers 503 or 404 for every file: the kept page plays within ' +
     'seconds', async () => {
  const site = await ownSite();
  const {context, page, errors} = await visit(site);
  const port = Number(new URL(site.address).port);
  await site.stop();
  for (const mode of ['stall', 503, 404]) {
    const bad = await badServer(port, mode);
    const started = Date.now();
    await page.reload();
    await waitForModule(page);
    await page.waitForFunction(() => FendraPage.sound.tuneBuffer !== null);
    const took = Date.now() - started;
    assert.ok(took < 8000, `${mode}: the page took ${took} ms`);
    assert.equal(await page.textContent('#caption'), 'Fendra - モード選択', String(mode));
    await page.keyboard.press('Enter');
    await sleep(500);
    assert.ok(await steps(page) >= 5, `${mode}: the game did not go on`);
    await bad.stop();
  }
  assert.deepEqual(errors, []);
  await context.close();
});

// A first visit, before anything is kept: the download's progress, and a
// download that fails.
async function firstVisit(setUp) {
  const context = await shared.session.browser.newContext({viewport: {width: 1280, height: 1000},
                                                            serviceWorkers: 'block', locale: 'ja-JP'});
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await setUp(context, page);
  return {context, page, errors};
}

const notice = (page) => page.evaluate(() => {
  const shown = (id) => {
    const element = document.getElementById(id);
    return element.hidden || element.closest('[hidden]') ? null : element.innerText;
  };
  return {text: shown('notice-text'), button: shown('notice-button'), line: shown('loading'),
          module: Boolean(FendraPage.module)};
});

test('a slow first visit shows how much of the module and of the tune has come', async () => {
  let cdp;
  const {context, page, errors} = await firstVisit(async (context, page) => {
    cdp = await context.newCDPSession(page);
    await cdp.send('Network.emulateNetworkConditions', {offline: false, latency: 20,
      downloadThroughput: 100000, uploadThroughput: -1});
  });
  await page.goto(shared.session.address, {waitUntil: 'commit'});
  const readings = [];
  for (let waited = 0; waited < 20000; waited += 200) {
    const now = await notice(page).catch(() => null);
    if (now && now.module) break;
    if (now && now.text) readings.push(now.text);
    await sleep(200);
  }
  const amounts = readings.map((text) => /^読み込み中… (\d+) \/ (\d+) KB$/.exec(text))
    .filter(Boolean).map((match) => [Number(match[1]), Number(match[2])]);
  assert.ok(amounts.length >= 3, `no loading line before the first frame: ${readings}`);
  const [first, last] = [amounts[0], amounts[amounts.length - 1]];
  assert.ok(last[0] > first[0] && last[1] === first[1] && last[1] > 300,
            `the module's progress: ${JSON.stringify(amounts)}`);
  // The course screen, then the tune's progress beside the caption.
  await page.waitForFunction(() => document.getElementById('caption').textContent ===
                             'Fendra - モード選択');
  await page.waitForFunction(() => /^曲を読み込み中… \d+ \/ 676 KB$/.test(
    document.getElementById('loading').innerText));
  await cdp.send('Network.emulateNetworkConditions', {offline: false, latency: 0,
    downloadThroughput: -1, uploadThroughput: -1});
  await page.waitForFunction(() => document.getElementById('loading').hidden &&
                             FendraPage.sound.tuneBuffer !== null);
  assert.deepEqual(await notice(page), {text: null, button: null, line: null, module: true});
  assert.deepEqual(errors, []);
  await context.close();
});

test('a module that does not come (an error, a stall) says so in both languages, and trying ' +
     'again loads it', async () => {
  for (const failure of ['503', 'stall']) {
    let answer = null;
    const {context, page, errors} = await firstVisit((context) => context.route('**/fendra.wasm',
      (route) => {
        if (answer) return route.continue();
        if (failure === '503') return route.fulfill({status: 503, body: 'busy'});
        return undefined;  // never answered
      }));
    await page.goto(shared.session.address);
    await page.waitForFunction(() => !document.getElementById('notice-button').hidden, null,
                               {timeout: 25000});
    assert.deepEqual(await notice(page), {module: false, line: null,
      text: 'ゲームを読み込めませんでした。ネットワークを確かめて、もう一度お試しください。',
      button: 'もう一度読み込む'}, failure);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'notice-button');
    await page.click('#language-en');
    assert.deepEqual(await notice(page), {module: false, line: null,
      text: 'The game could not be loaded. Check the network and try again.', button: 'Try again'},
      failure);
    answer = 'continue';
    await page.click('#notice-button');
    await waitForModule(page);
    assert.equal(await page.textContent('#caption'), 'Fendra - Choose a course', failure);
    assert.equal((await notice(page)).text, null);
    assert.deepEqual(errors, [], failure);
    await context.close();
  }
});
