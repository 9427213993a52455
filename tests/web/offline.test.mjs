// The page as an app: its manifest, and its service worker, which lets a
// visited page play with the server stopped and takes a new build at the
// next visit, all of it.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';

import {serve} from '../../web/serve.mjs';
import {browserForTests, SITE, sleep, waitForModule} from './harness.mjs';

const shared = browserForTests();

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

// A visit that leaves the service worker in charge, with every file kept.
async function visit(site) {
  const context = await shared.session.browser.newContext({viewport: {width: 1280, height: 1000}});
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(site.address);
  await waitForModule(page);
  await page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.ready;
    const kept = await (await caches.open('fendra')).keys();
    return registration.active && navigator.serviceWorker.controller && kept.length >= 12;
  }, null, {timeout: 20000});
  return {context, page, errors};
}

test('the manifest names its icons at their sizes, and a start and scope inside the site',
     async () => {
  const site = await ownSite();
  const base = new URL('manifest.webmanifest', site.address);
  const manifest = JSON.parse(fs.readFileSync(path.join(site.folder, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.name, 'Fendra');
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
  assert.deepEqual(errors, []);
  await context.close();
});

test('a new build served is what the next visit runs, all of it', async () => {
  const site = await ownSite();
  const {context, page} = await visit(site);
  await site.stop();
  // The new build: every file the page loads differs.
  fs.appendFileSync(path.join(site.folder, 'page.js'), '\nwindow.fendraBuild = "second";\n');
  fs.appendFileSync(path.join(site.folder, 'fendra.js'), '\nwindow.fendraModuleBuild = "second";\n');
  fs.appendFileSync(path.join(site.folder, 'page.css'), '\nbody { --build: second; }\n');
  await site.start(Number(new URL(site.address).port));
  site.seen.length = 0;
  await page.reload();
  await waitForModule(page);
  assert.deepEqual(await page.evaluate(() => [window.fendraBuild, window.fendraModuleBuild,
    getComputedStyle(document.body).getPropertyValue('--build').trim()]),
  ['second', 'second', 'second']);
  for (const file of ['/', '/page.js', '/page.css', '/fendra.js', '/fendra.wasm']) {
    assert.ok(site.seen.includes(file), `${file} was not asked of the server`);
  }
  await context.close();
  await site.stop();
});
