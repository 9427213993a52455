// The page on a phone, as the driver emulates one (a touch screen, a
// 390 x 844 viewport at three device pixels a pixel, and turned to
// landscape): the frame fills the screen, taps are clicks, a finger steers
// the bar, and the stage neither scrolls nor zooms.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {browserForTests, find, openPage, readCanvas, referenceFrame, sleep, untilStill}
  from './harness.mjs';

const shared = browserForTests();

const PHONE = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true,
  hasTouch: true};
const LANDSCAPE = {...PHONE, viewport: {width: 844, height: 390}};

// The canvas as shown, and the room the page has.
const shown = (page) => page.evaluate(() => {
  const canvas = document.getElementById('screen');
  const box = canvas.getBoundingClientRect();
  const stage = document.getElementById('stage');
  return {x: box.x, y: box.y, width: box.width, height: box.height, stage: stage.clientWidth,
          innerWidth, innerHeight, rendering: getComputedStyle(canvas).imageRendering};
});

// A point of the frame (620 x 440) on the page.
const onPage = (box, x, y) => ({x: box.x + (x + 0.5) * box.width / 620,
  y: box.y + (y + 0.5) * box.height / 440});

test('on a phone the frame fills the screen in both orientations, and in a narrow window; ' +
     'smooth where it has less than a device pixel a pixel', async () => {
  const phone = (width, height, deviceScaleFactor) => ({viewport: {width, height}, deviceScaleFactor,
    isMobile: true, hasTouch: true});
  const cases = [
    {name: 'portrait', device: PHONE, rendering: 'pixelated'},
    {name: 'landscape', device: LANDSCAPE, rendering: 'pixelated'},
    {name: '320 x 480', device: {viewport: {width: 320, height: 480}}, rendering: 'auto'},
    {name: '360 x 640 at 1.5', device: phone(360, 640, 1.5), rendering: 'auto'},
    {name: '320 x 480 at 2', device: phone(320, 480, 2), rendering: 'auto'},
  ];
  for (const {name, device, rendering} of cases) {
    const {page, context} = await openPage(shared.session, {device});
    const box = await shown(page);
    assert.equal(box.rendering, rendering, name);
    assert.ok(Math.abs(box.width / box.height - 620 / 440) < 0.01, `${name}: ${JSON.stringify(box)}`);
    assert.ok(box.x >= 0 && box.x + box.width <= box.innerWidth + 0.5 &&
              box.y >= 0 && box.y + box.height <= box.innerHeight + 0.5, `${name}: beyond the page`);
    // As wide as the stage, or as tall as the room below the caption.
    const fills = Math.abs(box.width - box.stage) < 1 || box.y + box.height > box.innerHeight - 20;
    assert.ok(fills, `${name}: does not fill the room: ${JSON.stringify(box)}`);
    assert.ok(box.width < 620, `${name}: the whole multiple was kept`);
    await context.close();
  }
  // Turning the phone fits the frame again at once.
  const {page, context} = await openPage(shared.session, {device: PHONE});
  const upright = await shown(page);
  await page.setViewportSize(LANDSCAPE.viewport);
  await sleep(100);
  const turned = await shown(page);
  assert.ok(turned.width !== upright.width && turned.y + turned.height > turned.innerHeight - 20 &&
            turned.x + turned.width <= turned.innerWidth,
            `${JSON.stringify(upright)} then ${JSON.stringify(turned)}`);
  await context.close();
});

// The whole stage and every control of the page within the window, each
// reachable where it shows.
async function everythingInView(page, name) {
  const box = await shown(page);
  assert.ok(box.y >= 0 && box.y + box.height <= box.innerHeight, `${name}: ${JSON.stringify(box)}`);
  const controls = await page.evaluate(() => [...document.querySelectorAll('.tools button')]
    .filter((control) => !control.hidden).map((control) => {
      const r = control.getBoundingClientRect();
      const middle = document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2);
      return {id: control.id, inside: r.top >= 0 && r.bottom <= innerHeight && r.left >= 0 &&
        r.right <= innerWidth, reached: control.contains(middle)};
    }));
  assert.deepEqual(controls.map((control) => control.id).filter((id) => id.startsWith('language')),
                   ['language-ja', 'language-en'], name);
  for (const control of controls) {
    assert.deepEqual(control, {id: control.id, inside: true, reached: true}, name);
  }
}

test('a window whose height would just take the next multiple keeps room for the controls ' +
     'below the stage', async () => {
  const {page, context} = await openPage(shared.session, {device: {viewport: {width: 1300,
    height: 950}}});
  await everythingInView(page, '1300 x 950');
  await context.close();
});

test('a phone in landscape shows the whole stage and every control of the page', async () => {
  const {page, context} = await openPage(shared.session, {device: LANDSCAPE});
  await everythingInView(page, 'landscape');
  // A tap on one works, and the stage goes on taking the fingers.
  const english = await page.evaluate(() => {
    const r = document.getElementById('language-en').getBoundingClientRect();
    return {x: r.x + r.width / 2, y: r.y + r.height / 2};
  });
  await page.touchscreen.tap(english.x, english.y);
  await page.waitForFunction(() => document.documentElement.lang === 'en');
  assert.equal(await page.evaluate(() => scrollY), 0);
  await context.close();
});

test('taps choose a course, open and close the high-score box and start the game', async () => {
  const {page, context} = await openPage(shared.session, {device: PHONE});
  const box = await shown(page);
  const tap = (x, y) => {
    const point = onPage(box, x, y);
    return page.touchscreen.tap(point.x, point.y);
  };
  await tap(180, 378);  // ハイスコア表示
  await sleep(200);
  const scores = await readCanvas(page);
  const opened = await page.evaluate(() => document.getElementById('caption').textContent);
  assert.equal(opened, 'Fendra - モード選択');
  await tap(310, 262);  // its OK
  await sleep(200);
  assert.notDeepEqual(await readCanvas(page), scores, 'the box stayed');
  await tap(290, 331);  // ISDN
  await tap(360, 378);  // スタート
  await sleep(200);
  assert.equal(await page.textContent('#caption'), 'Fendra - ISDNコース');
  await context.close();
});

test('a finger steers the bar to the dial-up limits, rests it under itself, and lets go',
     async () => {
  const {page, context} = await openPage(shared.session, {device: PHONE});
  const cdp = await context.newCDPSession(page);
  const box = await shown(page);
  const start = referenceFrame('record', '0');  // the bar stands at (300, 230)
  const bar = async () => find(await readCanvas(page), start, 300, 230, 32, 9);
  const hold = (x, y) => {
    const point = onPage(box, x, y);
    return cdp.send('Input.dispatchTouchEvent',
                    {type: 'touchStart', touchPoints: [{x: point.x, y: point.y, id: 1}]});
  };
  const lift = () => cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await page.touchscreen.tap(...Object.values(onPage(box, 360, 378)));  // スタート: dial-up
  await sleep(1700);  // the bar moves from the end of READY on
  assert.deepEqual(await bar(), {x: 300, y: 230});
  await hold(316, 234);  // on the bar's centre
  await sleep(600);
  assert.deepEqual(await bar(), {x: 300, y: 230}, 'a finger on the bar moved it');
  await lift();
  await hold(2, 2);  // beyond the top left limits
  assert.deepEqual(await untilStill(bar), {x: 28, y: 118});
  await lift();
  await hold(600, 430);
  await sleep(500);
  await lift();
  const stopped = await bar();
  await sleep(500);
  assert.deepEqual(await bar(), stopped, 'the bar went on after the finger was lifted');
  await hold(600, 430);
  assert.deepEqual(await untilStill(bar), {x: 560, y: 370});
  await lift();
  // A second finger steers while it rests; lifted, the first steers again.
  // (The driver's touches always lift the oldest finger first: these are
  // told to the page as the browser tells them.)
  const fingers = (type, changed, down) => page.evaluate(({type, changed, down, box}) => {
    const canvas = document.getElementById('screen');
    const touch = ([id, x, y]) => new Touch({identifier: id, target: canvas,
      clientX: box.x + (x + 0.5) * box.width / 620, clientY: box.y + (y + 0.5) * box.height / 440});
    canvas.dispatchEvent(new TouchEvent(type, {changedTouches: changed.map(touch),
      touches: down.map(touch), targetTouches: down.map(touch), bubbles: true, cancelable: true}));
  }, {type, changed, down, box});
  await fingers('touchstart', [[3, 2, 2]], [[3, 2, 2]]);
  await fingers('touchstart', [[4, 600, 430]], [[3, 2, 2], [4, 600, 430]]);
  await sleep(400);
  assert.deepEqual(await bar(), {x: 560, y: 370}, 'the newer finger did not steer');
  await fingers('touchend', [[4, 600, 430]], [[3, 2, 2]]);
  assert.deepEqual(await untilStill(bar), {x: 28, y: 118}, 'the older finger was not followed');
  // A cancelled touch is a lifted one.
  await fingers('touchstart', [[5, 600, 430]], [[3, 2, 2], [5, 600, 430]]);
  await sleep(400);
  await fingers('touchcancel', [[5, 600, 430]], [[3, 2, 2]]);
  assert.deepEqual(await untilStill(bar), {x: 28, y: 118});
  await fingers('touchend', [[3, 2, 2]], []);
  const resting = await bar();
  await sleep(400);
  assert.deepEqual(await bar(), resting, 'the bar went on after the last finger was lifted');
  // A finger dragged over the stage neither scrolls nor zooms the page.
  const before = await page.evaluate(() => [scrollY, visualViewport.scale]);
  const from = onPage(box, 300, 400);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{...from, id: 2}]});
  for (let i = 1; i <= 10; ++i) {
    await cdp.send('Input.dispatchTouchEvent',
                   {type: 'touchMove', touchPoints: [{x: from.x, y: from.y - 30 * i, id: 2}]});
  }
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await sleep(300);
  assert.deepEqual(await page.evaluate(() => [scrollY, visualViewport.scale]), before);
  await context.close();
});

// The test machine has no pad: one stands in for the Gamepad API, on a
// device where a pad has played before, so that the page listens for it
// from the start; the browser tells of it at its first press.
test('a game pad starts a course and moves the bar', async () => {
  const {page, context} = await openPage(shared.session, {
    prepare: () => {
      window.localStorage.setItem('fendra.pads', '1');
      window.fakePad = {id: 'stand-in', index: 0, connected: true, mapping: 'standard',
        timestamp: 0, axes: [0, 0, 0, 0],
        buttons: Array.from({length: 17}, () => ({pressed: false, value: 0}))};
      navigator.getGamepads = () => [window.fakePad];
    },
  });
  await page.waitForFunction(() => FendraPage.module !== null);
  await page.evaluate(() => {
    const event = new Event('gamepadconnected');
    Object.defineProperty(event, 'gamepad', {value: window.fakePad});
    window.dispatchEvent(event);
  });
  const press = (index, pressed) => page.evaluate(([index, pressed]) => {
    window.fakePad.buttons[index] = {pressed, value: pressed ? 1 : 0};
  }, [index, pressed]);
  const start = referenceFrame('record', '0');
  const bar = async () => find(await readCanvas(page), start, 300, 230, 32, 9);
  await press(15, true);  // d-pad right: ISDN
  await sleep(200);
  await press(15, false);
  await press(0, true);  // A: start
  await sleep(200);
  await press(0, false);
  assert.equal(await page.textContent('#caption'), 'Fendra - ISDNコース');
  await sleep(1700);  // the bar moves from the end of READY on
  assert.deepEqual(await bar(), {x: 300, y: 230});
  await page.evaluate(() => { window.fakePad.axes[0] = -1; });  // the stick, left
  await sleep(500);
  await page.evaluate(() => { window.fakePad.axes[0] = 0; });
  const moved = await bar();
  assert.ok(moved && moved.y === 230 && moved.x < 300 - 30, `the bar is at ${JSON.stringify(moved)}`);
  await context.close();
});

test('sound starts with the first touch and comes back at the next after it was suspended',
     async () => {
  const {page, context} = await openPage(shared.session, {device: PHONE});
  const box = await shown(page);
  const state = () => page.evaluate(() => FendraPage.sound.context && FendraPage.sound.context.state);
  assert.equal(await state(), null, 'sound before any touch');
  await page.touchscreen.tap(...Object.values(onPage(box, 10, 10)));
  await page.waitForFunction(() => FendraPage.sound.context.state === 'running');
  // As a locked phone or a page in the background leaves it.
  await page.evaluate(() => FendraPage.sound.context.suspend());
  assert.equal(await state(), 'suspended');
  await page.touchscreen.tap(...Object.values(onPage(box, 10, 10)));
  await page.waitForFunction(() => FendraPage.sound.context.state === 'running', null,
                             {timeout: 2000});
  await context.close();
});
