// The page in Debian's chromium: what it loads, its frames against the
// native painters', its clock, keys, standing still, and its sound.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';
import url from 'node:url';

import {browserForTests, differences, find, openPage, readCanvas, referenceFrame, sleep,
  soundAsleepWithin, steps, tellPage, untilStill, waitForModule} from './harness.mjs';

const shared = browserForTests();
const here = path.dirname(url.fileURLToPath(import.meta.url));

test('loads with no console error and no request beyond its origin; the course screen shows',
     async () => {
  const {page, seen, context} = await openPage(shared.session);
  assert.equal(await page.title(), 'Fendra');
  assert.equal(await page.textContent('#caption'), 'Fendra - モード選択');
  const canvas = await readCanvas(page);
  const missed = differences(canvas, referenceFrame('course'));
  assert.equal(missed.count, 0, `pixels unlike the native course screen: ${missed.first}`);
  for (const address of seen.requests) assert.ok(address.startsWith(shared.session.address), address);
  for (const file of ['fendra.js', 'fendra.wasm', 'page.js', 'page.css', 'wallo.ogg']) {
    assert.ok(seen.requests.includes(shared.session.address + file), `${file} was not loaded`);
  }
  // The module's early download from the head is the one the module uses.
  assert.equal(seen.requests.filter((address) => address.endsWith('/fendra.wasm')).length, 1,
               'the module was downloaded twice');
  // The icon and the fonts' licences, from the page's own folder.
  const icon = await page.request.get(await page.evaluate(() =>
    document.querySelector('link[rel=icon]').href));
  assert.equal(icon.headers()['content-type'], 'image/x-icon');
  const licences = await page.request.get(await page.evaluate(() =>
    document.querySelector('footer a').href));
  const text = await licences.text();
  for (const part of ['IPAフォントライセンスv1.0', 'IPA Font License Agreement v1.0',
                      'Permission is hereby granted']) {
    assert.ok(text.includes(part), `the licences lack ${part}`);
  }
  await sleep(500);
  assert.deepEqual(seen.errors, []);
  assert.deepEqual(seen.console.filter((message) => message.type === 'error'), []);
  await context.close();
});

test('Enter starts dial-up: the first frame is the native one, and GO follows 30 steps later ' +
     'at 20 steps a second', async () => {
  const {page, context} = await openPage(shared.session, {profile: '[HISCORE]\r\nDIALUP=120\r\n'});
  // Each animation frame: the page's time, the steps taken, and whether the
  // banner's part of the canvas changed since the frame before; the whole
  // canvas is kept as it was at the first change (the game's first frame).
  await page.evaluate(() => {
    const canvas = document.getElementById('screen').getContext('2d');
    window.timeline = [];
    let previous = null;
    function look() {
      const data = new Uint32Array(canvas.getImageData(150, 180, 320, 60).data.buffer);
      let changed = previous === null;
      for (let i = 0; !changed && i < data.length; ++i) changed = data[i] !== previous[i];
      if (changed && previous !== null && !window.firstFrame) {
        window.firstFrame = canvas.getImageData(0, 0, 620, 440).data;
      }
      previous = data;
      window.timeline.push({time: performance.now(), steps: FendraPage.module._FendraStepsTaken(),
                            changed});
      if (window.timeline.length < 400) requestAnimationFrame(look);
    }
    requestAnimationFrame(look);
  });
  // The tune is decoded a little at each frame of the course screen; a
  // game started before the end waits for the rest.
  await page.waitForFunction(() => FendraPage.sound.tuneBuffer !== null);
  await page.keyboard.press('Enter');
  await sleep(2100);
  const first = await readCanvas(page, 'firstFrame');
  const missed = differences(first, referenceFrame('record', '0'));
  assert.equal(missed.count, 0, `pixels unlike the native first frame: ${missed.first}`);
  assert.equal(await page.textContent('#caption'), 'Fendra - ダイヤルアップ コース');

  const timeline = await page.evaluate(() => window.timeline);
  const changes = timeline.filter((frame) => frame.changed);
  // The course screen, then the READY frame, then GO.
  assert.ok(changes.length >= 3, `${changes.length} changes of the canvas`);
  const [, ready, go] = changes;
  assert.ok(ready.steps <= 1, `${ready.steps} steps before the first game frame`);
  assert.equal(go.steps, 30, 'steps when GO shows');
  // From the frame of the second step to that of the 30th (the first may
  // wait for the sound's start, which the first key brings).
  const second = timeline.find((frame) => frame.steps >= 2);
  const took = go.time - second.time;
  assert.ok(Math.abs(took - 28 * 50) < 20, `28 steps took ${took} ms`);
  assert.ok(go.time - ready.time >= 1400 && go.time - ready.time < 1520,
            `READY to GO took ${go.time - ready.time} ms`);
  await context.close();
});

test('the arrow keys move the bar to the dial-up limits', async () => {
  const {page, context} = await openPage(shared.session);
  const start = referenceFrame('record', '0');  // the bar stands at (300, 230)
  const bar = async () => find(await readCanvas(page), start, 300, 230, 32, 9);
  await page.keyboard.press('Enter');
  await sleep(1700);  // the bar moves from the end of READY on
  assert.deepEqual(await bar(), {x: 300, y: 230});
  const holdUntilStill = async (keys) => {
    for (const key of keys) await page.keyboard.down(key);
    const place = await untilStill(bar);
    for (const key of keys) await page.keyboard.up(key);
    return place;
  };
  // Four pixels a step, the limits tested before each step.
  assert.deepEqual(await holdUntilStill(['ArrowLeft', 'ArrowUp']), {x: 28, y: 118});
  assert.deepEqual(await holdUntilStill(['ArrowRight', 'ArrowDown']), {x: 560, y: 370});
  await context.close();
});

test('the game stands still in a tab behind another, and goes on without a burst', async () => {
  const {page, context} = await openPage(shared.session);
  await page.keyboard.press('Enter');
  await sleep(500);
  const other = await context.newPage();
  await other.bringToFront();
  await sleep(200);
  const behind = await steps(page);
  await sleep(1000);
  assert.ok(await steps(page) - behind <= 1, 'steps taken behind another tab');
  await page.bringToFront();
  const back = await steps(page);
  await sleep(1000);
  const taken = await steps(page) - back;
  assert.ok(taken >= 17 && taken <= 21, `${taken} steps in the second after coming back`);
  await context.close();
});

test('the game stands still while the page is hidden or has lost the focus', async () => {
  const {page, context} = await openPage(shared.session);
  await page.keyboard.press('Enter');
  await sleep(1800);  // into GO, when the bar moves
  // The page keeps its animation frames here, so only the game's own
  // reaction can stop it.
  const tell = (state) => tellPage(page, state);
  const frames = () => page.evaluate(() => new Promise((done) => {
    let count = 0;
    const end = performance.now() + 500;
    (function look(time) {
      if (time > end) done(count);
      else { ++count; requestAnimationFrame(look); }
    })(0);
  }));
  const start = referenceFrame('record', '0');
  const bar = async () => find(await readCanvas(page), start, 300, 230, 32, 9);
  // Each signal alone stops the game.
  for (const state of [{hidden: true, focused: true}, {hidden: false, focused: false}]) {
    await tell(state);
    const before = await steps(page);
    const place = await bar();
    await page.keyboard.down('ArrowLeft');
    assert.ok(await frames() > 10, 'animation frames went on');
    await page.keyboard.up('ArrowLeft');
    assert.equal(await steps(page), before, `steps taken while ${JSON.stringify(state)}`);
    assert.deepEqual(await bar(), place, 'the bar moved');
    await tell({hidden: false, focused: true});
    const back = await steps(page);
    await sleep(500);
    assert.ok(await steps(page) - back >= 8, 'the game did not go on');
  }
  await context.close();
});

test('sound starts with the first key, buffered for playback; the tune repeats from frame 184064',
     async () => {
  const {page, context} = await openPage(shared.session);
  const state = () => page.evaluate(() => {
    const sound = FendraPage.sound;
    return {
      context: sound.context && sound.context.state,
      // Chromium buffers 10 ms for the least delay, about 23 ms for
      // playback; the Linux program buffers 2048 frames at 44.1 kHz.
      buffered: sound.context && sound.context.baseLatency > 0.015 &&
                sound.context.baseLatency <= 2048 / 44100,
      effects: sound.buffers.size,
      tune: sound.tune && {
        loop: sound.tune.loop,
        loopStart: Math.round(sound.tune.loopStart * sound.tune.buffer.sampleRate),
        rate: sound.tune.buffer.sampleRate,
        channels: sound.tune.buffer.numberOfChannels,
      },
    };
  });
  assert.equal((await state()).context, null, 'an AudioContext before any key');
  await page.keyboard.press('ArrowRight');  // ISDN on the course screen
  await page.waitForFunction(() => FendraPage.sound.context.state === 'running');
  await page.waitForFunction(() => FendraPage.sound.buffers.size === 4);
  assert.equal((await state()).tune, null, 'a tune before the game');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => FendraPage.sound.tune !== null);
  const playing = await state();
  assert.equal(playing.context, 'running');
  assert.ok(playing.buffered, 'the sound is not buffered for playback');
  assert.deepEqual(playing.tune, {loop: true, loopStart: 184064, rate: 44100, channels: 2});
  await context.close();
});

// A running context costs the browser its audio thread even in silence.
// (After a game, or a replay, has stopped the tune: replays.test.mjs.)
test('the sound sleeps two seconds after the last sound ends, and the next sound wakes it',
     async () => {
  const {page, context} = await openPage(shared.session);
  await page.waitForFunction(() => FendraPage.sound.tuneBuffer !== null &&
                             FendraPage.sound.files.size === 4);
  const sound = () => page.evaluate(() => ({state: FendraPage.sound.context.state,
    time: FendraPage.sound.context.currentTime}));
  await page.keyboard.press('ArrowRight');  // sound starts; nothing sounds
  await soundAsleepWithin(page, 'the course screen', performance.now(), 4);
  // An effect, as the game plays one, wakes it without a key; it sleeps
  // again once the effect is over.
  await page.waitForFunction(() => FendraPage.sound.buffers.size === 4);
  await page.evaluate(() => FendraPage.sound.playEffect(0));
  await page.waitForFunction(() => FendraPage.sound.context.state === 'running', null,
                             {timeout: 2000});
  await soundAsleepWithin(page, 'after an effect', performance.now(), 5);
  // The game's tune keeps it awake for as long as it plays.
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => FendraPage.sound.tune !== null &&
                             FendraPage.sound.context.state === 'running');
  const began = await sound();
  await sleep(3000);
  const later = await sound();
  assert.equal(later.state, 'running', 'asleep while the tune plays');
  assert.ok(later.time - began.time > 2.5, `the tune played ${later.time - began.time} s of 3`);
  await context.close();
});

// The page's effects are FLAC copies of the WAVE files the other programs
// play: the browser decodes each to the very samples it decodes the WAVE
// file to, at their own rate.
test('the effects decode to the very samples of the game\'s WAVE files', async () => {
  const {page, context} = await openPage(shared.session);
  // The effects in the rules' order.
  const names = ['thanks', 'boo', 'deflect', 'get'];
  const waveFiles = names.map((name) =>
    fs.readFileSync(path.join(here, '../../res/sounds', `${name}.wav`)));
  const waves = waveFiles.map((wave) => wave.toString('base64'));
  const compared = await page.evaluate((waves) => Promise.all(waves.map(async (wave, id) => {
    const decode = (bytes) => new OfflineAudioContext(1, 1, 22050).decodeAudioData(bytes.buffer);
    const flac = await decode(FendraPage.sound.files.get(id).slice());
    const pcm = await decode(Uint8Array.from(atob(wave), (c) => c.charCodeAt(0)));
    const a = flac.getChannelData(0);
    const b = pcm.getChannelData(0);
    return {rate: flac.sampleRate, channels: flac.numberOfChannels, length: a.length,
      waveLength: b.length, firstUnlike: a.findIndex((value, i) => value !== b[i])};
  })), waves);
  for (const [id, name] of names.entries()) {
    const samples = (waveFiles[id].length - 44) / 2;
    assert.deepEqual(compared[id], {rate: 22050, channels: 1, length: samples, waveLength: samples,
      firstUnlike: -1}, name);
  }
  await context.close();
});

// (Smaller rooms, where the frame fills the room instead: touch.test.mjs.)
test('the canvas takes the largest whole multiple that fits, sharp; clicks and keys reach the ' +
     'game, not the page', async () => {
  const {page, context} = await openPage(shared.session);
  const shown = () => page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const box = canvas.getBoundingClientRect();
    return {width: box.width, height: box.height,
            rendering: getComputedStyle(canvas).imageRendering};
  });
  // The page's column is at most 1240 pixels wide inside 16 pixels of margin.
  const cases = [
    [{width: 1400, height: 1100}, {width: 1240, height: 880}],
    [{width: 1260, height: 1000}, {width: 620, height: 440}],
    [{width: 1400, height: 900}, {width: 620, height: 440}],
  ];
  for (const [viewport, size] of cases) {
    await page.setViewportSize(viewport);
    await sleep(100);
    assert.deepEqual(await shown(), {...size, rendering: 'pixelated'}, JSON.stringify(viewport));
  }
  // Full screen leaves out the caption and the margins: twice the size
  // fits where it did not.
  await page.setViewportSize({width: 1280, height: 900});
  await sleep(100);
  assert.equal((await shown()).width, 620);
  await page.click('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement !== null);
  await sleep(100);
  assert.deepEqual(await shown(), {width: 1240, height: 880, rendering: 'pixelated'});
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the button kept the keys');
  await page.evaluate(() => document.exitFullscreen());
  await page.setViewportSize({width: 1400, height: 1100});
  await sleep(100);
  // A click on the ISDN radio button at twice the size, then keys that
  // would scroll the page (Space presses the focused high-score button,
  // Enter closes its box), then Enter.
  const box = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return {x: r.x, y: r.y};
  });
  await page.mouse.click(box.x + 2 * 290, box.y + 2 * 331);
  const scrolled = () => page.evaluate(() => window.scrollY);
  assert.ok(await page.evaluate(() => document.body.scrollHeight > innerHeight), 'nothing to scroll');
  for (const key of ['ArrowDown', 'ArrowUp', 'Space', 'Enter']) {
    await page.keyboard.press(key);
    assert.equal(await scrolled(), 0, `${key} scrolled the page`);
  }
  await page.keyboard.press('Enter');
  assert.equal(await page.textContent('#caption'), 'Fendra - ISDNコース');
  await context.close();
});

test('a damaged tune or a browser without WebAudio: the game plays, silently', async () => {
  const cases = [
    {name: 'damaged tune', prepare: () => {}, tune: 'OggS but not a tune'},
    {name: 'no WebAudio', prepare: () => {
      window.AudioContext = undefined;
      window.webkitAudioContext = undefined;
    }},
  ];
  for (const {name, prepare, tune} of cases) {
    const context = await shared.session.browser.newContext({serviceWorkers: 'block'});
    if (tune) await context.route('**/wallo.ogg', (route) => route.fulfill({body: tune}));
    await context.addInitScript(prepare);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(shared.session.address);
    await waitForModule(page);
    await sleep(1500);  // long enough to decode a whole tune
    await page.keyboard.press('Enter');
    await sleep(2000);
    assert.ok(await steps(page) >= 30, `${name}: the game did not go on`);
    assert.equal(await page.evaluate(() => FendraPage.sound.tune), null, name);
    assert.deepEqual(errors, [], name);
    await context.close();
  }
});

test('an arrow held when the page loses the focus is let go: the bar stands when it comes back',
     async () => {
  const {page, context} = await openPage(shared.session);
  const start = referenceFrame('record', '0');
  const bar = async () => find(await readCanvas(page), start, 300, 230, 32, 9);
  await page.keyboard.press('Enter');
  await sleep(1700);  // into GO, when the bar moves
  // Another window in front, another tab, the page put away: the key's
  // release never reaches the page.
  for (const away of [{hidden: false, focused: false}, {hidden: true, focused: false},
                      {hidden: true, focused: true}]) {
    await page.keyboard.down('ArrowRight');
    await sleep(300);
    await tellPage(page, away);
    await tellPage(page, {hidden: false, focused: true});
    const place = await bar();
    await sleep(600);
    assert.deepEqual(await bar(), place, `${JSON.stringify(away)}: the bar ran on by itself`);
    await page.keyboard.up('ArrowRight');
  }
  await context.close();
});

test('Tab moves through the page\'s controls; Enter and Space press the focused one only',
     async () => {
  const {page, context} = await openPage(shared.session);
  const focused = () => page.evaluate(() => {
    const element = document.activeElement;
    return {id: element.id || element.tagName, ring: getComputedStyle(element).outlineStyle};
  });
  assert.equal((await focused()).id, 'screen', 'the stage has the keys from the start');
  const order = [];
  for (let i = 0; i < 6; ++i) {
    await page.keyboard.press('Tab');
    const now = await focused();
    assert.equal(now.ring, 'solid', `no focus ring on ${now.id}`);
    order.push(now.id);
  }
  assert.deepEqual(order, ['fullscreen', 'language-ja', 'language-en', 'today', 'open-replay',
    'SUMMARY']);
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Shift+Tab');
  assert.equal((await focused()).id, 'language-en');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.documentElement.lang === 'en');
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press(' ');
  await page.waitForFunction(() => document.documentElement.lang === 'ja');
  await sleep(200);
  assert.equal(await page.textContent('#caption'), 'Fendra - モード選択', 'a key reached the game');
  assert.equal((await focused()).id, 'language-ja', 'the button lost the focus');
  // Back on the stage the keys play; away from it the game stands still.
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Shift+Tab');
  assert.equal((await focused()).id, 'screen');
  await page.keyboard.press('Enter');
  assert.equal(await page.textContent('#caption'), 'Fendra - ダイヤルアップ コース');
  await sleep(300);
  await page.keyboard.press('Tab');
  await sleep(100);
  const before = await steps(page);
  await sleep(500);
  assert.equal(await steps(page), before, 'the game ran on with a button focused');
  // A click on the stage gives it the keys again.
  const box = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return {x: r.x, y: r.y};
  });
  await page.mouse.click(box.x + 10, box.y + 10);
  assert.equal((await focused()).id, 'screen');
  await sleep(500);
  assert.ok(await steps(page) - before >= 5, 'the game did not go on');
  await context.close();
});

test('Escape or the exit button ends the game, the page says so and offers to play again',
     async () => {
  const {page, context} = await openPage(shared.session);
  const notice = () => page.evaluate(() => {
    const element = document.getElementById('notice');
    return element.hidden ? null : {text: document.getElementById('notice-text').innerText,
      button: document.getElementById('notice-button').innerText, focused: document.activeElement.id};
  });
  const course = referenceFrame('course');
  for (const leave of [() => page.keyboard.press('Escape'), async () => {
    const r = await page.evaluate(() => {
      const box = document.getElementById('screen').getBoundingClientRect();
      return {x: box.x, y: box.y, scale: box.width / 620};
    });
    await page.mouse.click(r.x + 450 * r.scale, r.y + 378 * r.scale);  // 終了
  }]) {
    await leave();
    await page.waitForFunction(() => !document.getElementById('notice').hidden);
    assert.deepEqual(await notice(), {text: 'Fendra を終了しました。', button: 'もう一度遊ぶ',
                                      focused: 'notice-button'});
    const stepsBefore = await steps(page);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('notice').hidden);
    await sleep(100);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    const unlike = differences(await readCanvas(page), course);
    assert.equal(unlike.count, 0, `pixels unlike the course screen: ${unlike.first}`);
    assert.equal(await steps(page), stepsBefore, 'Enter on the notice started a game');
    assert.equal(await page.textContent('#caption'), 'Fendra - モード選択');
  }
  await context.close();
});

test('the tune and the effects pause while the page is hidden and go on when it is shown',
     async () => {
  const {page, context} = await openPage(shared.session);
  await page.waitForFunction(() => FendraPage.sound.tuneBuffer !== null);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => FendraPage.sound.tune !== null &&
                             FendraPage.sound.context.state === 'running');
  const sound = () => page.evaluate(() => ({hidden: document.hidden,
    state: FendraPage.sound.context.state, time: FendraPage.sound.context.currentTime}));
  await tellPage(page, {hidden: true, focused: false});
  await page.waitForFunction(() => FendraPage.sound.context.state === 'suspended');
  const away = await sound();
  await sleep(1000);
  assert.deepEqual(await sound(), {...away, hidden: true, state: 'suspended'});
  await tellPage(page, {hidden: false, focused: true});
  await page.waitForFunction(() => FendraPage.sound.context.state === 'running', null,
                             {timeout: 2000});
  await sleep(300);
  const back = await sound();
  assert.ok(back.time > away.time, 'the tune did not go on');
  assert.ok(back.time - away.time < 0.9,
            `the tune went on while hidden: ${JSON.stringify([away, back])}`);
  await context.close();
});
