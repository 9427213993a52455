// Today's game on the page: the button plays the day's game (by the
// browser's clock, here set to 2027-01-01), its result is shared with the
// link that plays the game, and that link opened in a fresh context plays
// it to the same score box; the day's best is remembered. Served by a
// board, the world table opens on today's table, with the time left until
// the next day and yesterday's best.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';
import url from 'node:url';

import {browserForTests, freePort, openPage, readCanvas, sleep, startBoard, stopBoard,
  waitForTheScoreBox} from './harness.mjs';

const shared = browserForTests();
const here = path.dirname(url.fileURLToPath(import.meta.url));
const DAILY = path.join(here, '../replays/daily');
const JAN_1 = 1798761600;  // 2027-01-01T00:00:00Z, Unix seconds

// 2027-01-01T12:00:00Z: the browser's clock moved there, still running;
// the system's sharing recorded instead of shown.
function prepare() {
  const real = Date.now;
  const offset = Date.UTC(2027, 0, 1, 12) - real();
  Date.now = () => real() + offset;
  navigator.share = (data) => {
    window.sharedResult = data;
    return Promise.resolve();
  };
}

test('today\'s game: the button, the game, the result shared with its link', async () => {
  const {page, context, seen} = await openPage(shared.session, {locale: 'en-US', prepare});
  assert.ok(await page.isVisible('#today'));
  assert.ok(await page.isHidden('#todays-best'), 'no game of today yet');
  await page.click('#today');
  assert.equal(await page.textContent('#caption'),
               'Fendra - Today\'s game, 2027-01-01, Fibre course');
  const box = await waitForTheScoreBox(page);
  const score = await page.evaluate(() => FendraPage.module._FendraScore());
  assert.ok(score > 0, 'a game that scored nothing');

  await page.click('#last-game .replay-share');
  const result = await page.evaluate(() => window.sharedResult);
  assert.equal(result.text, `Fendra 2027-01-01 · Fibre · ${score.toLocaleString('en-US')} points`);
  const link = /^(.*)#replay=([A-Za-z0-9_-]+)$/.exec(result.url);
  assert.ok(link, result.url);
  assert.equal(link[1], shared.session.address);
  const bytes = Buffer.from(link[2], 'base64url');
  assert.equal(bytes[8], 3, 'the day\'s course');
  assert.equal(bytes.readUInt32LE(9), 2724032717, 'the day\'s seed');
  // Where the browser has no sharing, the result and its link are copied.
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await page.evaluate(() => {
    navigator.share = undefined;
  });
  await page.click('#last-game .replay-share');
  await page.waitForFunction(() => !document.getElementById('replay-status').hidden);
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()),
               `${result.text} ${result.url}`);
  assert.equal(await page.innerText('#todays-best'),
               `Today's best: ${score.toLocaleString('en-US')} points`);
  assert.deepEqual(seen.errors, []);
  await context.close();

  // The link, opened in a fresh context, plays the same game to the same
  // score box.
  const watcher = await openPage(shared.session, {locale: 'en-US', hash: `#replay=${link[2]}`});
  assert.equal(await watcher.page.textContent('#caption'),
               `Fendra - Fibre course (replay, ${score} points)`);
  const steps = bytes.readUInt32LE(bytes.length - 16);
  await watcher.page.keyboard.down('ArrowRight');
  await watcher.page.waitForFunction((count) => FendraPage.module._FendraWatchedSteps() === count,
                                     steps, {timeout: 60000, polling: 100});
  await watcher.page.keyboard.up('ArrowRight');
  await sleep(200);
  assert.ok((await readCanvas(watcher.page)).equals(box), 'the same score box');
  await watcher.context.close();
});

async function submit(port, file, name) {
  const response = await fetch(`http://127.0.0.1:${port}/api/replays?name=${name}`, {
    method: 'POST', body: fs.readFileSync(path.join(DAILY, file)),
    headers: {'Content-Type': 'application/octet-stream'}});
  assert.equal(response.status, 201, await response.text());
}

test('the world table opens on today\'s table, the time to the next day, yesterday\'s best',
     async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'fendra-daily-'));
  const database = path.join(folder, 'board.db');
  // Two days' games, each sent on its day.
  let port = await freePort();
  let board = await startBoard(port, database,
                               {env: {FENDRA_BOARD_TEST_CLOCK: String(JAN_1 + 12 * 3600)}});
  await submit(port, '2027-01-01-chaser.replay', 'Hana');
  await submit(port, '2027-01-01-random.replay', 'Jiro');
  await stopBoard(board);
  port = await freePort();
  board = await startBoard(port, database,
                           {env: {FENDRA_BOARD_TEST_CLOCK: String(JAN_1 + 86400 + 12 * 3600)}});
  await submit(port, '2027-01-02-sweep.replay', 'Taro');
  await submit(port, '2027-01-02-chaser.replay', 'Hana');
  try {
    // The browser's clock at 2027-01-02T12:00:00Z, running.
    const {page, context, seen} = await openPage(
      {browser: shared.session.browser, address: `http://127.0.0.1:${port}/`},
      {locale: 'en-US', prepare: () => {
        const real = Date.now;
        const offset = Date.UTC(2027, 0, 2, 12) - real();
        Date.now = () => real() + offset;
      }});
    await page.waitForSelector('#world-table', {state: 'visible'});
    await page.click('#world-table summary');
    await page.waitForFunction(() => !document.getElementById('world-daily').hidden);
    assert.equal(await page.getAttribute('#world-table [data-day]', 'aria-pressed'), 'true');
    const line = await page.innerText('#world-daily');
    assert.match(line, /^Next day in 11:59:[0-5]\d · Yesterday's best: Hana, 640 points$/);
    assert.deepEqual(await page.$$eval('#world-table-list .entry',
      (entries) => entries.map((entry) => entry.innerText.trim())),
    ['1. Hana 400 points', '2. Taro 245 points']);
    // It ticks while shown.
    await sleep(1500);
    assert.notEqual(await page.innerText('#world-daily'), line);
    // A course's table hides the day's line.
    await page.click('#world-table [data-course="3"]');
    await page.waitForFunction(() => document.getElementById('world-daily').hidden);
    assert.deepEqual(seen.errors, []);
    await context.close();
  } finally {
    await stopBoard(board);
    fs.rmSync(folder, {recursive: true});
  }
});
