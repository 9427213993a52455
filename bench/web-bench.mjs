// The page's figures in Debian's chromium, headless: game steps a second,
// one full frame with 64 busy slots in the module, what a visitor
// downloads (the page, and what its service worker adds to keep the site),
// the load until the course screen is drawn, and the frames copied to the
// canvas while nothing changes.
// Usage: node bench/web-bench.mjs SITE FRAME_RATE_DIR NATIVE_FRAME_RATE [SECONDS] [FRAMES]
// (FRAME_RATE_DIR holds frame_rate.js and frame_rate.wasm of the web build;
// NATIVE_FRAME_RATE is the same benchmark built natively.)
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {openPage, sleep, startBrowser, steps} from '../tests/web/harness.mjs';
import {serve} from '../web/serve.mjs';

const [site, frameRateDir, nativeFrameRate, secondsText, framesText] = process.argv.slice(2);
const seconds = Number(secondsText || 20);
const frames = Number(framesText || 20000);
process.env.WEB_SITE = site;

const session = await startBrowser();

// (1) Steps a second over `seconds` of the page's own time, from GO on.
{
  const {page, context} = await openPage(session);
  await page.waitForFunction(() => FendraPage.sound.tuneBuffer !== null);
  await page.keyboard.press('Enter');
  await sleep(1600);
  const rate = await page.evaluate((seconds) => new Promise((done) => {
    const module = FendraPage.module;
    let start = null;
    (function look() {
      const now = {time: performance.now(), steps: module._FendraStepsTaken()};
      if (!start) start = now;
      if (now.time - start.time >= seconds * 1000) {
        done({steps: now.steps - start.steps, seconds: (now.time - start.time) / 1000});
      } else {
        requestAnimationFrame(look);
      }
    })();
  }), seconds);
  console.log(`steps: ${rate.steps} steps in ${rate.seconds.toFixed(2)} s: ` +
              `${(rate.steps / rate.seconds).toFixed(2)} steps a second`);
  await context.close();
}

// (2) The native painter's benchmark compiled into a module of its own, run
// in a page, and the native program right after it: five such pairs, each
// in a fresh page, and the median of their ratios (one page's engine may
// place its code and memory a little better or worse than the next).
{
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'fendra-frame-rate-'));
  for (const file of ['frame_rate.js', 'frame_rate.wasm']) {
    fs.copyFileSync(path.join(frameRateDir, file), path.join(folder, file));
  }
  fs.writeFileSync(path.join(folder, 'index.html'), '<!DOCTYPE html><title>frame_rate</title>' +
                   `<script>var Module = {arguments: ['${frames}']};</script>` +
                   '<script src="frame_rate.js"></script>');
  const {server, address} = await serve(folder);
  const painted = (line) => Number(/PaintPlayfield ([0-9.]+) ms/.exec(line)[1]);
  const pairs = [];
  for (let i = 0; i < 5; ++i) {
    const page = await session.browser.newPage();
    const line = new Promise((done) => page.on('console', (message) => {
      if (message.text().startsWith('frame_rate:')) done(message.text());
    }));
    await page.goto(address);
    const module = painted(await line);
    await page.close();
    const native = painted(execFileSync(nativeFrameRate, [String(frames)]).toString());
    pairs.push({module, native, ratio: module / native});
  }
  pairs.sort((a, b) => a.ratio - b.ratio);
  const middle = pairs[2];
  console.log(`frame: module ${middle.module} ms, native painter ${middle.native} ms; ` +
              `module/native ${middle.ratio.toFixed(2)} (the median of ` +
              `${pairs.map((pair) => pair.ratio.toFixed(2)).join(', ')})`);
  server.close();
  fs.rmSync(folder, {recursive: true});
}

// (3) and (4): five loads in fresh contexts (nothing cached): the bytes of
// every response but the tune, and the page's time from the start of the
// navigation to the first frame on the canvas (the course screen).
{
  const loads = [];
  for (let i = 0; i < 5; ++i) {
    const sizes = new Map();
    const {page, context} = await openPage(session, {
      prepare: () => {
        const put = CanvasRenderingContext2D.prototype.putImageData;
        window.copies = 0;
        CanvasRenderingContext2D.prototype.putImageData = function (...args) {
          window.copies += 1;
          if (window.firstPaint === undefined) window.firstPaint = performance.now();
          return put.apply(this, args);
        };
      },
    });
    // The sizes of what the load fetched, read afresh in the same context.
    for (const address of await page.evaluate(() => performance.getEntriesByType('resource')
      .map((entry) => entry.name).concat([location.href]))) {
      const response = await context.request.get(address);
      sizes.set(new URL(address).pathname, (await response.body()).length);
    }
    // The course screen standing still: no frame should reach the canvas.
    const before = await page.evaluate(() => window.copies);
    await sleep(2000);
    const still = (await page.evaluate(() => window.copies)) - before;
    loads.push({firstPaint: await page.evaluate(() => window.firstPaint), sizes, still});
    await context.close();
  }
  const sizes = loads[0].sizes;
  let total = 0;
  const parts = [];
  for (const [name, size] of [...sizes].sort()) {
    if (name === '/wallo.ogg') continue;
    total += size;
    parts.push(`${name} ${size}`);
  }
  console.log(`download: ${total} bytes (${(total / 1024).toFixed(1)} KB) without the tune ` +
              `(${sizes.get('/wallo.ogg')} bytes): ${parts.join(', ')}`);
  const times = loads.map((load) => load.firstPaint).sort((a, b) => a - b);
  console.log(`load: to the course screen ${times.map((t) => t.toFixed(0)).join(', ')} ms; ` +
              `median ${times[2].toFixed(0)} ms`);
  console.log(`still: frames copied to the canvas in 2 s of the course screen standing still: ` +
              loads.map((load) => load.still).join(', '));
}

// (5) A first visit with the service worker: every byte the server sends
// until the worker has kept the whole site, counted at the server.
{
  const answers = [];
  const {server, address} = await serve(site, 0, () => {}, (file, status, bytes) => {
    answers.push({file, status, bytes});
  });
  const context = await session.browser.newContext({viewport: {width: 1280, height: 1000}});
  const page = await context.newPage();
  await page.goto(address);
  for (let waited = 0; waited < 30000; waited += 200) {
    const kept = await page.evaluate(async () => {
      const names = (await caches.keys()).filter((name) => name.startsWith('fendra-'));
      return names.length === 1 ? (await (await caches.open(names[0])).keys()).length : 0;
    });
    if (kept === 13) break;
    await sleep(200);
  }
  let total = 0;
  let tune = 0;
  for (const answer of answers) {
    if (answer.file === '/wallo.ogg') tune += answer.bytes;
    else total += answer.bytes;
  }
  const revalidated = answers.filter((answer) => answer.status === 304).length;
  console.log(`worker: a first visit until the site is kept: ${total} bytes ` +
              `(${(total / 1024).toFixed(1)} KB) without the tune (${tune} bytes of it), ` +
              `${answers.length} answers, ${revalidated} of them 304`);
  await context.close();
  server.close();
}

await session.close();
