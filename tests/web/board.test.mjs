// The page and the world table: served by fendra-board, a game sent from
// after its score box (the name asked once) appears in the world table's
// view and plays from there; sent while the board is down, it waits in the
// page's storage and arrives once the board is back; served by a plain
// static server, the page shows no world table and asks for none.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import url from 'node:url';

import {browserForTests, freePort, launchChromium, openPage, startBoard, stopBoard,
  waitForTheScoreBox} from './harness.mjs';

const here = path.dirname(url.fileURLToPath(import.meta.url));
const CORPUS = path.join(here, '../replays/corpus');
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'fendra-board-page-'));

let port;
let board;
const shared = {session: null};
before(async () => {
  port = await freePort();
  board = await startBoard(port, path.join(folder, 'board.db'));
  shared.session = {browser: await launchChromium(), address: `http://127.0.0.1:${port}/`};
});
after(async () => {
  await shared.session.browser.close();
  if (board) await stopBoard(board);
  fs.rmSync(folder, {recursive: true});
});

const status = (page) => page.innerText('#replay-status');

const worldTable = async (page) => {
  await page.evaluate(() => FendraPage.worldTableShown);
  return page.innerText('#world-table-list');
};

test('a game sent after its score box appears in the world table, and plays from it', async () => {
  const {page, seen, context} = await openPage(shared.session, {locale: 'en-GB'});
  await page.waitForSelector('#world-table', {state: 'visible'});
  // A game that scored nothing takes no place on the table: played again
  // (an idle fibre game scores nothing about one time in twenty).
  for (let tries = 0; ; ++tries) {
    await page.keyboard.press('f');
    await page.keyboard.press('Enter');
    await waitForTheScoreBox(page);
    if (await page.evaluate(() => FendraPage.module._FendraScore()) > 0 || tries === 4) break;
    await page.keyboard.press('Enter');
  }
  await page.click('#last-game .replay-send');
  // Asked once for the name; nothing goes before it is given.
  await page.waitForSelector('#board-name', {state: 'visible'});
  await page.fill('#board-name-input', '  Kaori  ');
  await page.click('#board-name button');
  await page.evaluate(() => FendraPage.replays.sending);
  const said = await status(page);
  const sent = /^Sent: rank 1 on Fibre \((\d+) points\)$/.exec(said);
  assert.ok(sent, said);
  assert.equal(await page.evaluate(() => localStorage.getItem('fendra.name')), 'Kaori');
  await page.click('#world-table summary');
  await page.click('#world-table [data-course="3"]');
  assert.equal(await worldTable(page), `1. Kaori ${sent[1]} points Watch`);
  await page.click('#world-table-list button');
  await page.waitForFunction(() => document.getElementById('caption').textContent ===
                             'Fendra - Fibre course (replay, ' +
                             document.getElementById('replay-status').innerText.match(/\((\d+)/)[1] +
                             ' points)');
  assert.deepEqual(seen.errors, []);
  assert.deepEqual(seen.console.filter((message) => message.type === 'error'), []);
  await context.close();
});

test('a game sent while the board is down arrives once it is back', async () => {
  const {page, context} = await openPage(shared.session, {locale: 'en-GB',
    prepare: () => localStorage.setItem('fendra.name', 'Ren')});
  await page.waitForSelector('#world-table', {state: 'visible'});
  const bytes = [...fs.readFileSync(path.join(CORPUS, 'adsl-002-chaser.replay'))];
  await page.evaluate((bytes) => FendraPage.keepReplay(new Uint8Array(bytes), 2, 0), bytes);
  await stopBoard(board);
  board = null;
  await page.click('#last-game .replay-send');
  await page.evaluate(() => FendraPage.replays.sending);
  assert.equal(await status(page),
               'The world table cannot be reached: the game goes as soon as it can.');
  board = await startBoard(port, path.join(folder, 'board.db'));
  await page.evaluate(() => FendraPage.sendWaiting());
  assert.match(await status(page), /^Sent: rank \d+ on ADSL \(\d+ points\)$/);
  await page.click('#world-table summary');
  await page.click('#world-table [data-course="2"]');
  assert.match(await worldTable(page), /^1\. Ren \d+ points Watch$/);
  // Sent once only: nothing is left waiting.
  const said = await status(page);
  await page.evaluate(() => FendraPage.sendWaiting());
  assert.equal(await status(page), said, 'sent again');
  await page.click('#world-table [data-course="2"]');
  assert.match(await worldTable(page), /^1\. Ren \d+ points Watch$/);
  await context.close();
});

test('a name the table will not take is asked again', async () => {
  const {page, context} = await openPage(shared.session, {locale: 'en-GB',
    prepare: () => {
      if (!sessionStorage.getItem('seen')) localStorage.setItem('fendra.name', 'x'.repeat(17));
      sessionStorage.setItem('seen', '1');
    }});
  await page.waitForSelector('#world-table', {state: 'visible'});
  const bytes = [...fs.readFileSync(path.join(CORPUS, 'isdn-003-idle.replay'))];
  await page.evaluate((bytes) => FendraPage.keepReplay(new Uint8Array(bytes), 1, 0), bytes);
  await page.click('#last-game .replay-send');
  await page.evaluate(() => FendraPage.replays.sending);
  assert.equal(await status(page), 'The world table refused it: a name is 1 to 16 printable ' +
               'characters, with no control or format character');
  await page.waitForSelector('#board-name', {state: 'visible'});
  assert.equal(await page.inputValue('#board-name-input'), 'x'.repeat(17));
  assert.equal(await page.evaluate(() => localStorage.getItem('fendra.name')), null);
  await page.fill('#board-name-input', 'Mio');
  await page.click('#board-name button');
  await page.evaluate(() => FendraPage.replays.sending);
  assert.match(await status(page), /^Sent: rank \d+ on ISDN \(\d+ points\)$/);
  await context.close();
});

test('a name written right to left stays in its place in its row', async () => {
  const bytes = fs.readFileSync(path.join(CORPUS, 'dialup-012-sweep.replay'));
  const sent = await fetch(`http://127.0.0.1:${port}/api/replays?name=` +
                           encodeURIComponent('علي'), {method: 'POST', body: bytes});
  assert.equal(sent.status, 201);
  const {page, context} = await openPage(shared.session, {locale: 'en-GB'});
  await page.waitForSelector('#world-table', {state: 'visible'});
  await page.click('#world-table summary');
  await page.click('#world-table [data-course="0"]');
  assert.equal(await worldTable(page), '1. علي 105 points Watch');
  // Laid out left to right: the rank, the name, then its score, each
  // wholly right of the one before.
  const edges = await page.evaluate(() => {
    const shown = [...document.querySelectorAll('#world-table-list .entry > span')]
      .find((part) => part.getClientRects().length > 0);
    const [rank, name, score] = shown.childNodes;
    const box = (node) => {
      const range = document.createRange();
      range.selectNodeContents(node);
      const rect = range.getBoundingClientRect();
      return [rect.left, rect.right];
    };
    return [box(rank), box(name), box(score)];
  });
  assert.ok(edges[0][1] <= edges[1][0] + 0.5 && edges[1][1] <= edges[2][0] + 0.5,
            JSON.stringify(edges));
  await context.close();
});

test('a game that ranks past the table\'s best is told its rank, and not kept', async () => {
  const keepingOne = await freePort();
  const small = await startBoard(keepingOne, path.join(folder, 'one.db'),
                                 {options: ['--keep', '1']});
  const session = {browser: shared.session.browser, address: `http://127.0.0.1:${keepingOne}/`};
  const {page, context} = await openPage(session, {locale: 'en-GB',
    prepare: () => localStorage.setItem('fendra.name', 'Sora')});
  try {
    await page.waitForSelector('#world-table', {state: 'visible'});
    for (const [name, said] of [['adsl-002-chaser.replay', 'Sent: rank 1 on ADSL (290 points)'],
      ['adsl-000-sweep.replay',
        'Sent: rank 2 on ADSL (190 points), below the table\'s best: not kept']]) {
      const bytes = [...fs.readFileSync(path.join(CORPUS, name))];
      await page.evaluate((bytes) => FendraPage.keepReplay(new Uint8Array(bytes), 2, 0), bytes);
      await page.click('#last-game .replay-send');
      await page.evaluate(() => FendraPage.replays.sending);
      assert.equal(await status(page), said);
    }
    await page.click('#world-table summary');
    await page.click('#world-table [data-course="2"]');
    assert.match(await worldTable(page), /^1\. Sora 290 points Watch$/);
  } finally {
    // However the test ends, its board goes with it.
    await context.close();
    await stopBoard(small);
  }
});

test('served without a board, the page shows no world table and asks for none', async () => {
  const session = await (await import('./harness.mjs')).startBrowser();
  const {page, seen, context} = await openPage(session);
  const bytes = [...fs.readFileSync(path.join(CORPUS, 'adsl-002-chaser.replay'))];
  await page.evaluate((bytes) => FendraPage.keepReplay(new Uint8Array(bytes), 2, 0), bytes);
  assert.ok(await page.isHidden('#world-table'));
  assert.equal(await page.locator('.replay-send').count(), 0);
  assert.deepEqual(seen.requests.filter((request) => request.includes('/api/') ||
                                        request.endsWith('/board.js')), []);
  assert.deepEqual(seen.errors, []);
  await context.close();
  await session.close();
});
