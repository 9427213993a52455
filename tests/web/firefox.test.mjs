// The page in Debian's Firefox ESR: two tabs of one browser and their high
// scores, and an arrow held while the page is put away. Firefox tells a tab
// behind another that it is hidden and has lost the keyboard, as a desktop
// browser does.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {browserForTests, find, readCanvas, referenceFrame, sleep, startFirefox} from './harness.mjs';

const shared = browserForTests(startFirefox);

async function open(context, profile) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  if (profile !== undefined) {
    await page.evaluateOnNewDocument((text) => {
      if (localStorage.getItem('wallo.ini') === null) localStorage.setItem('wallo.ini', text);
    }, profile);
  }
  await page.goto(shared.session.address);
  await page.waitForFunction(() => window.FendraPage && FendraPage.module &&
                             FendraPage.module._FendraStepsTaken);
  return {page, errors};
}

const module = (page, name) => page.evaluate((name) => FendraPage.module[name](), name);
const stored = (page) => page.evaluate(() => localStorage.getItem('wallo.ini'));

async function untilTheScoreBox(page) {
  let last = -1;
  for (let still = 0, waited = 0; still < 4; waited += 250) {
    assert.ok(waited < 120000, 'no score box after two minutes');
    await sleep(250);
    const now = await module(page, '_FendraStepsTaken');
    still = now === last ? still + 1 : 0;
    last = now;
  }
}

test('Firefox, two tabs: the stored high score after both games is the larger, and each shows it',
     async () => {
  const context = await shared.session.browser.createBrowserContext();
  const a = await open(context, '[HISCORE]\r\nFTTH=5\r\n');
  await a.page.keyboard.press('f');
  await a.page.keyboard.press('Enter');
  await sleep(1000);
  const b = await open(context);  // in front of A, which is hidden now
  assert.equal(await a.page.evaluate(() => document.hidden), true);
  await b.page.keyboard.press('f');
  await b.page.keyboard.press('Enter');
  await untilTheScoreBox(b.page);
  const bScore = await module(b.page, '_FendraScore');
  assert.ok(bScore > 5, `B's game scored ${bScore}`);
  await b.page.keyboard.press('Enter');
  assert.equal(await stored(b.page), `[HISCORE]\r\nFTTH=${bScore}\r\n`);
  assert.equal(await module(a.page, '_FendraHiScore'), bScore, 'A does not show B\'s high score');
  await a.page.bringToFront();
  await untilTheScoreBox(a.page);
  const best = Math.max(await module(a.page, '_FendraScore'), bScore);
  assert.equal(await module(a.page, '_FendraHiScore'), best);
  await a.page.keyboard.press('Enter');
  assert.equal(await stored(a.page), `[HISCORE]\r\nFTTH=${best}\r\n`);
  assert.deepEqual([...a.errors, ...b.errors], []);
  await context.close();
});

test('Firefox: an arrow held while another tab comes in front is let go; the bar stands after',
     async () => {
  const context = await shared.session.browser.createBrowserContext();
  const {page, errors} = await open(context);
  const start = referenceFrame('record', '0');
  const bar = async () => find(await readCanvas(page), start, 300, 230, 32, 9);
  await page.keyboard.press('Enter');
  await sleep(1700);  // into GO, when the bar moves
  await page.keyboard.down('ArrowRight');
  await sleep(300);
  const other = await context.newPage();  // the key's release goes to this tab
  await sleep(300);
  await page.bringToFront();
  await other.close();
  await sleep(200);
  const place = await bar();
  assert.ok(place && place.x > 300, `the arrow did not move the bar: ${JSON.stringify(place)}`);
  await sleep(600);
  assert.deepEqual(await bar(), place, 'the bar ran on by itself');
  assert.deepEqual(errors, []);
  await page.keyboard.up('ArrowRight');
  await context.close();
});
