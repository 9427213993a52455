// The page's figures in Debian's chromium, headless: game steps a second,
// one full frame with 64 busy slots in the module, what a visitor
// downloads (the page, on the wire and as files, and what its service
// worker adds to keep the site), the load until the course screen is
// drawn, the frames copied to the canvas while nothing changes, and the
// browser's CPU on a still screen and while playing beside yardsticks.
// Usage: node bench/web-bench.mjs SITE FRAME_RATE_DIR NATIVE_FRAME_RATE [SECONDS] [FRAMES]
// (FRAME_RATE_DIR holds frame_rate.js and frame_rate.wasm of the web build;
// NATIVE_FRAME_RATE is the same benchmark built natively.)
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {openPage, sleep, startBrowser} from '../tests/web/harness.mjs';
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
// in a page, and the native program right after it: nine such pairs, each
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
  for (let i = 0; i < 9; ++i) {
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
  const middle = pairs[4];
  console.log(`frame: module ${middle.module} ms, native painter ${middle.native} ms; ` +
              `module/native ${middle.ratio.toFixed(2)} (the median of ` +
              `${pairs.map((pair) => pair.ratio.toFixed(2)).join(', ')})`);
  server.close();
  fs.rmSync(folder, {recursive: true});
}

// (3) and (4): five loads in fresh contexts (nothing cached), each from a
// server of its own that counts what it sends: the bytes of every answer
// but the tune, on the wire (compressed where the browser takes it) and as
// the files stand; and the page's time from the start of the navigation to
// the first frame on the canvas (the course screen).
{
  const loads = [];
  for (let i = 0; i < 5; ++i) {
    const wire = new Map();
    const {server, address} = await serve(site, 0, () => {}, (file, status, bytes) => {
      wire.set(file, (wire.get(file) || 0) + bytes);
    });
    const context = await session.browser.newContext({viewport: {width: 1280, height: 1000},
                                                      serviceWorkers: 'block'});
    await context.addInitScript(() => {
      const put = CanvasRenderingContext2D.prototype.putImageData;
      window.copies = 0;
      CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        window.copies += 1;
        if (window.firstPaint === undefined) window.firstPaint = performance.now();
        return put.apply(this, args);
      };
    });
    const page = await context.newPage();
    await page.goto(address);
    await page.waitForFunction(() => window.FendraPage && FendraPage.sound.tuneBuffer !== null);
    // The course screen standing still: no frame should reach the canvas.
    const before = await page.evaluate(() => window.copies);
    await sleep(2000);
    const still = (await page.evaluate(() => window.copies)) - before;
    loads.push({firstPaint: await page.evaluate(() => window.firstPaint), wire, still});
    await context.close();
    server.close();
  }
  const fileSize = (name) => fs.statSync(path.join(site, name === '/' ? 'index.html' : name)).size;
  let onWire = 0;
  let asFiles = 0;
  const parts = [];
  for (const [name, bytes] of [...loads[0].wire].sort()) {
    if (name === '/wallo.ogg') continue;
    onWire += bytes;
    asFiles += fileSize(name);
    parts.push(`${name} ${bytes} of ${fileSize(name)}`);
  }
  console.log(`download: ${onWire} bytes on the wire (${(onWire / 1024).toFixed(1)} KB), ` +
              `${asFiles} as the files stand (${(asFiles / 1024).toFixed(1)} KB), without the tune ` +
              `(${loads[0].wire.get('/wallo.ogg')} bytes): ${parts.join(', ')}`);
  const times = loads.map((load) => load.firstPaint).sort((a, b) => a - b);
  console.log(`load: to the course screen ${times.map((t) => t.toFixed(0)).join(', ')} ms; ` +
              `median ${times[2].toFixed(0)} ms`);
  console.log(`still: frames copied to the canvas in 2 s of the course screen standing still: ` +
              loads.map((load) => load.still).join(', '));
}

// (6) CPU of the browser's processes (utime + stime of every chromium
// process, from /proc) over 10 s of one page at a time, side by side with
// the yardsticks: an empty page; the same page listening for game pads
// (which the browser polls for as long as a page listens, whatever the
// page itself does); the page's course screen standing still, the same
// once a key has started its sound (which sleeps while nothing sounds),
// and half a minute after that key (when the page no longer listens for
// pads); a page that runs an empty animation-frame loop; the page playing
// dial-up (the bar left alone), with its sound and without (no WebAudio,
// as in a browser that has none); and a page that puts a whole 620 x 440
// frame on a canvas 20 times a second from a 50 ms timer, without and
// with the game's tune looping.
{
  const tick = Number(execFileSync('getconf', ['CLK_TCK']).toString());
  // Every chromium process's ticks, and apart the share of the browser's
  // audio: its audio service and the threads that feed it (named Audio...).
  const chromiumTicks = () => {
    const ticks = {total: 0, audio: 0};
    const ticksOf = (stat) => {
      const fields = stat.slice(stat.lastIndexOf(') ') + 2).split(' ');
      return Number(fields[11]) + Number(fields[12]);  // utime, stime
    };
    for (const pid of fs.readdirSync('/proc').filter((name) => /^[0-9]+$/.test(name))) {
      try {
        const command = fs.readFileSync(`/proc/${pid}/cmdline`, 'latin1');
        if (!command.startsWith('/usr/lib/chromium/')) continue;
        const all = ticksOf(fs.readFileSync(`/proc/${pid}/stat`, 'latin1'));
        ticks.total += all;
        if (command.includes('--utility-sub-type=audio.')) {
          ticks.audio += all;
          continue;
        }
        for (const thread of fs.readdirSync(`/proc/${pid}/task`)) {
          try {
            const stat = fs.readFileSync(`/proc/${pid}/task/${thread}/stat`, 'latin1');
            if (stat.slice(stat.indexOf('(') + 1).startsWith('Audio')) ticks.audio += ticksOf(stat);
          } catch (gone) {}
        }
      } catch (gone) {}
    }
    return ticks;
  };
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'fendra-cpu-'));
  fs.writeFileSync(path.join(folder, 'empty.html'), '<!DOCTYPE html><title>empty</title>');
  fs.writeFileSync(path.join(folder, 'pads.html'), '<!DOCTYPE html><title>pads</title><script>' +
                   'addEventListener("gamepadconnected", function () {});</script>');
  fs.writeFileSync(path.join(folder, 'loop.html'), '<!DOCTYPE html><title>loop</title><script>' +
                   '(function loop() { requestAnimationFrame(loop); })();</script>');
  fs.writeFileSync(path.join(folder, 'frames.html'), '<!DOCTYPE html><title>frames</title>' +
                   '<canvas id="c" width="620" height="440"></canvas><script>' +
                   'var g = document.getElementById("c").getContext("2d", {alpha: false});' +
                   'var image = g.createImageData(620, 440); var n = 0;' +
                   'setInterval(function () { image.data.fill(n++ & 255); ' +
                   'g.putImageData(image, 0, 0); }, 50);</script>');
  // The same with the game's tune looping in WebAudio from the first click,
  // buffered for playback as the game's sound is: what the browser's own
  // audio costs beside the frames.
  fs.copyFileSync(path.join(site, 'wallo.ogg'), path.join(folder, 'wallo.ogg'));
  fs.writeFileSync(path.join(folder, 'frames-tune.html'),
                   fs.readFileSync(path.join(folder, 'frames.html'), 'latin1') + '<script>' +
                   'addEventListener("mousedown", function () {' +
                   'var a = new AudioContext({latencyHint: "playback"});' +
                   'fetch("wallo.ogg").then(function (r) { return r.arrayBuffer(); })' +
                   '.then(function (b) { return a.decodeAudioData(b); }).then(function (b) {' +
                   'var s = a.createBufferSource(); s.buffer = b; s.loop = true;' +
                   's.connect(a.destination); s.start(); }); });</script>');
  const {server, address} = await serve(folder);
  // A still page costs a few clock ticks in ten seconds, so that one tick
  // more or less moves its figure by a third: the still pages are measured
  // over half a minute.
  const measure = async (name, open, seconds = 10) => {
    const context = await session.browser.newContext({viewport: {width: 1280, height: 1000},
                                                      serviceWorkers: 'block'});
    const page = await context.newPage();
    await open(page);
    await sleep(3000);  // past the load's own work
    const start = {ticks: chromiumTicks(), time: performance.now()};
    await sleep(seconds * 1000);
    const end = chromiumTicks();
    const took = (performance.now() - start.time) / 1000;
    await context.close();
    await sleep(500);
    return {name, percent: 100 * (end.total - start.ticks.total) / tick / took,
            audio: 100 * (end.audio - start.ticks.audio) / tick / took};
  };
  const game = async (page) => {
    await page.goto(session.address);
    await page.waitForFunction(() => window.FendraPage && FendraPage.module &&
                               FendraPage.sound.tuneBuffer !== null);
  };
  const results = [];
  for (let round = 0; round < 3; ++round) {
    results.push(await measure('empty page', (page) => page.goto(address + 'empty.html'), 30));
    results.push(await measure('an empty page listening for pads', (page) =>
      page.goto(address + 'pads.html')));
    results.push(await measure('the page\'s still course screen', game, 30));
    results.push(await measure('the same after a key has started its sound', async (page) => {
      await game(page);
      await page.keyboard.press('ArrowRight');
      await page.keyboard.press('ArrowLeft');
    }));
    results.push(await measure('the same half a minute after its last key', async (page) => {
      await game(page);
      await page.keyboard.press('ArrowRight');
      await page.keyboard.press('ArrowLeft');
      await sleep(31000);  // the page listens for pads for 30 s after a key
    }, 30));
    results.push(await measure('an empty animation-frame loop', (page) =>
      page.goto(address + 'loop.html')));
    results.push(await measure('the page playing', async (page) => {
      await game(page);
      await page.keyboard.press('Enter');
    }));
    results.push(await measure('the page playing without sound', async (page) => {
      await page.addInitScript(() => {
        window.AudioContext = undefined;
        window.webkitAudioContext = undefined;
      });
      await game(page);
      await page.keyboard.press('Enter');
    }));
    results.push(await measure('a whole frame put 20 times a second', (page) =>
      page.goto(address + 'frames.html')));
    results.push(await measure('the same with a tune playing', async (page) => {
      await page.goto(address + 'frames-tune.html');
      await page.mouse.click(700, 700);
    }));
  }
  // Each figure the lowest of its three rounds, as a busy moment of the
  // machine only ever adds.
  const best = new Map();
  const withoutAudio = new Map();
  for (const {name, percent, audio} of results) {
    best.set(name, Math.min(best.get(name) ?? 1e9, percent));
    withoutAudio.set(name, Math.min(withoutAudio.get(name) ?? 1e9, percent - audio));
  }
  const figure = (name) => best.get(name);
  console.log(`cpu: ${[...best].map(([name, percent]) => `${name} ${percent.toFixed(1)} %`)
    .join('; ')} of one core`);
  const playing = 'the page playing';
  const frames = 'a whole frame put 20 times a second';
  console.log(`cpu: the browser's audio aside: ${playing} ${withoutAudio.get(playing).toFixed(1)} %, ` +
              `${frames} ${withoutAudio.get(frames).toFixed(1)} %: ` +
              `${(withoutAudio.get(playing) / withoutAudio.get(frames)).toFixed(2)}`);
  console.log(`cpu: still course screen / empty page ` +
              `${(figure('the page\'s still course screen') / figure('empty page')).toFixed(2)}` +
              `, / an empty page listening for pads ` +
              `${(figure('the page\'s still course screen') /
                figure('an empty page listening for pads')).toFixed(2)}; ` +
              `playing / whole frames from a timer ` +
              `${(figure('the page playing') / figure('a whole frame put 20 times a second')).toFixed(2)}` +
              `, without its sound ${(figure('the page playing without sound') /
                figure('a whole frame put 20 times a second')).toFixed(2)}` +
              `, / whole frames with a tune playing ${(figure('the page playing') /
                figure('the same with a tune playing')).toFixed(2)}`);
  server.close();
  fs.rmSync(folder, {recursive: true});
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
