// The page's animation frames and what it puts on the canvas: asleep while
// nothing can change (the still course screen, a box waiting for a key, a
// game behind another window), woken by a key at once, kept awake by a
// pad, and listening for pads only while in use; and while playing, only
// the areas the painter changed, the canvas equal to the painter's frame
// after every step on both ways of sending.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {browserForTests, openPage, padListeners, sleep, tellPage} from './harness.mjs';

const shared = browserForTests();

// Counts, in the page, the animation frames asked for and run, and every
// area put on the canvas with the frame it was put in.
function countFrames() {
  window.framesAsked = 0;
  window.framesRun = 0;
  window.puts = [];
  const ask = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => {
    window.framesAsked += 1;
    return ask((time) => {
      window.framesRun += 1;
      callback(time);
      if (window.afterFrame) window.afterFrame();
    });
  };
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, x, y, ...area) {
    window.puts.push({frame: window.framesRun, area: area.length ? area : [0, 0, 620, 440]});
    return put.call(this, image, x, y, ...area);
  };
}

const asked = (page) => page.evaluate(() => window.framesAsked);

// The frames asked for in a second, the page left alone.
async function askedInASecond(page) {
  await sleep(100);  // a frame asked for by the last event runs
  const before = await asked(page);
  await sleep(1000);
  return (await asked(page)) - before;
}

test('asleep on the still course screen, in a box and behind another window; a key starts the ' +
     'game within one frame', async () => {
  const {page, context} = await openPage(shared.session, {prepare: countFrames});
  // The tune is decoded a little at each frame; then nothing is due.
  await page.waitForFunction(() => FendraPage.sound.tuneBuffer !== null);
  assert.equal(await askedInASecond(page), 0, 'frames on the still course screen');
  await page.keyboard.press('h');  // the high-score box, waiting for a key
  assert.equal(await askedInASecond(page), 0, 'frames under the high-score box');
  await page.keyboard.press('Enter');
  assert.equal(await askedInASecond(page), 0, 'frames after the box closed');

  // Enter: the READY frame is put in the first frame after the key.
  const key = await page.evaluate(() => ({run: window.framesRun, puts: window.puts.length}));
  await page.keyboard.press('Enter');
  await sleep(300);
  const first = await page.evaluate((from) => window.puts[from], key.puts);
  assert.equal(first.frame, key.run + 1, 'the game did not show in the first frame');
  // Playing, frames are asked for the steps, not for every frame of the
  // display (60 a second) in between; and the steps keep their pace.
  const counts = () => page.evaluate(() =>
    ({frames: window.framesAsked, steps: FendraPage.module._FendraStepsTaken()}));
  const start = await counts();
  await sleep(1000);
  const end = await counts();
  const [frames, steps] = [end.frames - start.frames, end.steps - start.steps];
  assert.ok(steps >= 15, `${steps} steps in a second`);
  assert.ok(frames >= steps - 1 && frames <= 2 * steps + 1,
            `${frames} frames asked for ${steps} steps`);
  // Keys coming faster than the clock wake the page but leave its steps be.
  const hurried = await page.evaluate(async () => {
    const before = FendraPage.module._FendraStepsTaken();
    for (let i = 0; i < 50; ++i) {
      const type = i % 2 ? 'keyup' : 'keydown';
      window.dispatchEvent(new KeyboardEvent(type, {key: 'ArrowLeft', code: 'ArrowLeft'}));
      await new Promise((done) => setTimeout(done, 20));
    }
    return FendraPage.module._FendraStepsTaken() - before;
  });
  assert.ok(hurried >= 15, `${hurried} steps in a second of keys 20 ms apart`);

  // Behind another window, or put away, the game stands still and so do
  // the frames; back in front they go on.
  for (const away of [{hidden: false, focused: false}, {hidden: true, focused: false}]) {
    await tellPage(page, away);
    assert.equal(await askedInASecond(page), 0, `frames while ${JSON.stringify(away)}`);
    await tellPage(page, {hidden: false, focused: true});
    assert.ok(await askedInASecond(page) >= 15, 'the frames did not come back');
  }
  await context.close();
});

// The Gamepad API stood in for, each call counted: a page that listens
// for pads or asks for them has the browser search for pads all along.
function standInPads() {
  window.pads = [];
  window.padsAsked = 0;
  navigator.getGamepads = () => {
    window.padsAsked += 1;
    return window.pads;
  };
}

// A pad as the browser tells of one: in its list, then the event.
function connectPad() {
  const pad = {id: 'stand-in', index: 0, connected: true, mapping: 'standard', timestamp: 0,
    axes: [0, 0, 0, 0], buttons: Array.from({length: 17}, () => ({pressed: false, value: 0}))};
  window.pads = [pad];
  const event = new Event('gamepadconnected');
  Object.defineProperty(event, 'gamepad', {value: pad});
  window.dispatchEvent(event);
}

test('pads are listened for from a key, a click or a touch until half a minute after it, and not ' +
     'while a game is played', async () => {
  const {page, context} = await openPage(shared.session, {prepare: standInPads});
  await page.waitForFunction(() => FendraPage.sound.tuneBuffer !== null);
  await sleep(500);
  assert.equal(await padListeners(page), 0, 'listening for pads before any key');
  assert.equal(await page.evaluate(() => window.padsAsked), 0, 'pads asked for');
  const box = await page.locator('#screen').boundingBox();
  await page.mouse.click(box.x + 2, box.y + 2);
  assert.equal(await padListeners(page), 1, 'not listening after a click');
  await sleep(25000);
  assert.equal(await padListeners(page), 1, 'listening stopped before half a minute');
  await sleep(7000);
  assert.equal(await padListeners(page), 0, 'still listening after half a minute');
  await page.keyboard.press('ArrowRight');
  assert.equal(await padListeners(page), 1, 'a key did not listen again');
  await page.keyboard.press('Enter');
  await sleep(200);
  assert.equal(await padListeners(page), 0, 'listening for pads while playing');
  await page.keyboard.press('ArrowLeft');
  await sleep(200);
  assert.equal(await padListeners(page), 0, 'a key while playing listened for pads');
  assert.equal(await page.evaluate(() => window.padsAsked), 0, 'pads asked for with none told of');
  await context.close();
});

test('a pad connected keeps the frames coming while it stays connected, and is listened for at ' +
     'once on the next visit', async () => {
  const {page, context} = await openPage(shared.session, {
    prepare: `(${countFrames})(); (${standInPads})();`,
  });
  await page.waitForFunction(() => FendraPage.sound.tuneBuffer !== null);
  assert.equal(await askedInASecond(page), 0, 'frames with no pad');
  await page.keyboard.press('ArrowRight');
  assert.equal(await askedInASecond(page), 0, 'frames after a key');
  await page.evaluate(connectPad);
  assert.ok(await askedInASecond(page) >= 15, 'the connected pad was not polled');
  await page.evaluate(() => {
    window.pads = [];
  });
  assert.equal(await askedInASecond(page), 0, 'frames after the pad went');

  await page.reload();
  await page.waitForFunction(() => FendraPage.sound.tuneBuffer !== null);
  assert.equal(await padListeners(page), 1, 'not listening on a device a pad played on');
  await page.evaluate(connectPad);
  assert.ok(await askedInASecond(page) >= 15, 'the pad was not polled after the reload');
  await context.close();
});

// After every frame of the module: the canvas against the painter's frame,
// and whether a frame that took no step put anything.
function compareEveryFrame() {
  window.compared = {frames: 0, unlike: 0, firstUnlike: null, idleButPut: 0, changedFrames: 0,
    areaPut: 0, wholePuts: 0, steps: 0};
  let previous = null;
  let steps = FendraPage.module._FendraStepsTaken();
  let puts = window.puts.length;
  const canvas = document.getElementById('screen').getContext('2d');
  window.afterFrame = () => {
    const module = FendraPage.module;
    const address = module._FendraPresentedFrame();
    const painted = new Uint32Array(module.HEAPU8.buffer, address, 620 * 440);
    const shown = new Uint32Array(canvas.getImageData(0, 0, 620, 440).data.buffer);
    const seen = window.compared;
    seen.frames += 1;
    const stepped = module._FendraStepsTaken() !== steps;
    steps = module._FendraStepsTaken();
    seen.steps = steps;
    for (let i = 0; i < painted.length; ++i) {
      // 0x00RRGGBB against the canvas's bytes R, G, B, A read little-endian.
      const p = painted[i];
      const want = 0xff000000 | ((p & 0xff) << 16) | (p & 0xff00) | ((p >> 16) & 0xff);
      if ((shown[i] >>> 0) !== (want >>> 0)) {
        seen.unlike += 1;
        if (!seen.firstUnlike) seen.firstUnlike = {frame: seen.frames, x: i % 620, y: (i / 620) | 0};
        break;
      }
    }
    const changed = previous !== null && previous.some((value, i) => value !== painted[i]);
    const newPuts = window.puts.slice(puts);
    puts = window.puts.length;
    if (changed) seen.changedFrames += 1;
    if (!stepped && newPuts.length) seen.idleButPut += 1;
    for (const {area} of newPuts) {
      seen.areaPut += area[2] * area[3];
      if (area[2] === 620 && area[3] === 440) seen.wholePuts += 1;
    }
    previous = painted.slice();
  };
}

test('playing, only the areas that changed are put, and the canvas is the painter\'s frame after ' +
     'every step, sent in areas or whole', async () => {
  const {page, context} = await openPage(shared.session, {prepare: countFrames});
  await page.keyboard.press('f');  // the fibre course: the busiest
  await page.keyboard.press('Enter');
  await page.evaluate(compareEveryFrame);
  // The bar swept about, through READY and into play.
  const sweep = async (keys, ms) => {
    for (const key of keys) await page.keyboard.down(key);
    await sleep(ms);
    for (const key of keys) await page.keyboard.up(key);
  };
  const play = async () => {
    await sweep(['ArrowLeft', 'ArrowUp'], 1200);
    await sleep(800);
    await sweep(['ArrowRight'], 1500);
    await sweep(['ArrowDown'], 1000);
  };
  await play();
  const inAreas = await page.evaluate(() => window.compared);
  assert.ok(inAreas.steps >= 80, `${inAreas.steps} steps`);
  assert.equal(inAreas.unlike, 0, `the canvas was not the painter's frame: ` +
               JSON.stringify(inAreas.firstUnlike));
  assert.equal(inAreas.idleButPut, 0, 'a frame that took no step put something');
  assert.equal(inAreas.wholePuts, 0, 'a whole frame was put while playing');
  assert.ok(inAreas.changedFrames >= 40, `${inAreas.changedFrames} frames changed`);
  // Far less than a whole frame for each frame that changed.
  assert.ok(inAreas.areaPut < inAreas.changedFrames * 620 * 440 / 4,
            `${inAreas.areaPut} pixels put in ${inAreas.changedFrames} frames`);

  // A canvas given back by the browser gets the whole frame at once: the
  // next thing put (counted in the same turn, before a step can put more).
  const before = await page.evaluate(() => {
    const count = window.puts.length;
    document.getElementById('screen').dispatchEvent(new Event('contextrestored'));
    return count;
  });
  await sleep(100);
  const restored = await page.evaluate((from) => window.puts[from], before);
  assert.deepEqual(restored.area, [0, 0, 620, 440]);

  // Every frame whole, as the page can be asked to send them.
  await page.evaluate(`FendraPage.module._FendraSendWholeFrames(1); (${compareEveryFrame})();`);
  await play();
  const whole = await page.evaluate(() => window.compared);
  assert.equal(whole.unlike, 0, `the canvas was not the painter's frame, sent whole: ` +
               JSON.stringify(whole.firstUnlike));
  assert.equal(whole.areaPut, whole.wholePuts * 620 * 440, 'a frame sent in areas');
  assert.ok(whole.wholePuts >= whole.changedFrames, 'a frame that changed was not sent');
  assert.equal(whole.idleButPut, 0, 'a frame that took no step put something');
  assert.ok(whole.frames >= 80, `${whole.frames} frames compared`);
  await context.close();
});
