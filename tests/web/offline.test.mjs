// The page as an app: its manifest, and its service worker, which lets a
// visited page play with the server stopped and takes a new build at the
// next visit, all of it.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';

import {serve} from '../../web/serve.mjs';
import {browserForTests, SITE, sleep, waitForModule} from './harness.mjs';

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
      return kept.length === 13 ? names[0] : null;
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
