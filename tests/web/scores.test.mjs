// The high scores: a whole fibre game to the score box, the score kept in
// localStorage["wallo.ini"] as the Windows program keeps it in wallo.ini,
// shown by the high-score box after a reload; and a browser that refuses
// storage.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {browserForTests, differences, openPage, readCanvas, referenceFrame, sleep, steps, tellPage,
  waitForModule, waitForTheScoreBox}
  from './harness.mjs';

const shared = browserForTests();

// Plays the fibre course with no key held until the score box shows (the
// game clock stops under it); returns the canvas then.
async function playFibreToTheScoreBox(page) {
  await page.keyboard.press('f');
  await page.keyboard.press('Enter');
  assert.equal(await page.textContent('#caption'), 'Fendra - 光コース');
  return waitForTheScoreBox(page);
}

const stored = (page) => page.evaluate(() => localStorage.getItem('wallo.ini'));

// Another tool's or the player's lines, Japanese among them, stay as they
// were: only the course's own line changes.
const OTHERS = '[OTHER]\r\nKEEP=1\r\n; メモ：ハイスコアの記録\r\n[記録]\r\n名前=太郎 🎮\r\n';

test('a whole fibre game ends in the score box; the score is kept and shown after a reload',
     async () => {
  const {page, seen, context} = await openPage(shared.session,
                                               {profile: OTHERS + '[HISCORE]\r\nISDN=870\r\n'});
  const box = await playFibreToTheScoreBox(page);
  assert.equal(await stored(page), OTHERS + '[HISCORE]\r\nISDN=870\r\n',
               'the score was kept before the box closed');
  await page.keyboard.press('Enter');
  const text = await stored(page);
  assert.ok(text.startsWith(OTHERS + '[HISCORE]\r\n'), `localStorage holds ${JSON.stringify(text)}`);
  const match = /\[HISCORE\]\r\nISDN=870\r\nFTTH=(\d+)\r\n$/.exec(text);
  assert.ok(match, `localStorage holds ${JSON.stringify(text)}`);
  const score = match[1];
  assert.ok(Number(score) > 0, 'a game that scored nothing');
  const missed = differences(box, referenceFrame('scorebox', score, score));
  assert.equal(missed.count, 0, `pixels unlike the native score box: ${missed.first}`);

  // The page offers the course screen again; after a reload the high-score
  // box shows the kept scores.
  assert.equal(await page.textContent('#caption'), 'Fendra - モード選択');
  await page.reload();
  await waitForModule(page);
  await page.keyboard.press('h');
  await sleep(200);
  const scores = await readCanvas(page);
  const unlike = differences(scores, referenceFrame('hiscores', '0', '870', '0', score));
  assert.equal(unlike.count, 0, `pixels unlike the native high-score box: ${unlike.first}`);
  assert.deepEqual(seen.errors, []);
  assert.deepEqual(seen.console.filter((message) => message.type === 'error'), []);
  await context.close();
});

test('a browser that refuses storage shows no scores, plays, and loses the score quietly',
     async () => {
  const {page, seen, context} = await openPage(shared.session, {
    prepare: () => {
      Object.defineProperty(window, 'localStorage', {
        get: () => {
          throw new DOMException('storage is refused', 'SecurityError');
        },
      });
    },
  });
  await page.keyboard.press('h');
  await sleep(200);
  const scores = await readCanvas(page);
  const unlike = differences(scores, referenceFrame('hiscores', '0', '0', '0', '0'));
  assert.equal(unlike.count, 0, `pixels unlike the native high-score box: ${unlike.first}`);
  await page.keyboard.press('Enter');  // closes the box
  await playFibreToTheScoreBox(page);
  await page.keyboard.press('Enter');
  await sleep(200);
  assert.equal(await page.textContent('#caption'), 'Fendra - モード選択');
  assert.deepEqual(seen.errors, []);
  assert.deepEqual(seen.console.filter((message) => message.type === 'error'), []);
  await context.close();
});

// The page goes back to the course screen after the score box, where the
// Windows program would end: the next game starts as the first game of a
// freshly loaded page does, and each course keeps its own score.
test('game after game: the second starts as on a fresh page and keeps its own score', async () => {
  const {page, seen, context} = await openPage(shared.session, {profile: '[HISCORE]\r\nADSL=7\r\n'});
  await playFibreToTheScoreBox(page);
  await page.keyboard.press('Enter');
  const fibre = /^\[HISCORE\]\r\nADSL=7\r\nFTTH=(\d+)\r\n$/.exec(await stored(page));
  assert.ok(fibre, 'the fibre score was not kept');
  assert.ok(Number(fibre[1]) > 0, 'a fibre game that scored nothing shows nothing kept');
  // The course screen comes back at the next animation frame.
  await page.waitForFunction(() =>
    document.getElementById('caption').textContent === 'Fendra - モード選択', null, {timeout: 2000});

  await page.keyboard.press('a');
  await page.keyboard.press('Enter');
  assert.equal(await page.textContent('#caption'), 'Fendra - ADSLコース');
  await sleep(300);  // READY stands for 1.5 s
  const unlike = differences(await readCanvas(page), referenceFrame('start', 'A', '7'));
  assert.equal(unlike.count, 0, `pixels unlike a fresh page's first ADSL frame: ${unlike.first}`);

  const box = await waitForTheScoreBox(page);
  await page.keyboard.press('Enter');
  const both = /^\[HISCORE\]\r\nADSL=(\d+)\r\nFTTH=(\d+)\r\n$/.exec(await stored(page));
  assert.ok(both, `localStorage holds ${JSON.stringify(await stored(page))}`);
  assert.equal(both[2], fibre[1], 'the fibre score changed in the ADSL game');
  // The box showed the ADSL game's own points; the course's stored 7 stays
  // unless they beat it.
  const adsl = Number(both[1]);
  const points = adsl > 7 ? adsl : [...Array(8).keys()].find((score) =>
    differences(box, referenceFrame('scorebox', String(score), '7')).count === 0);
  assert.notEqual(points, undefined, 'the score box shows none of 0 to 7 points');
  const missed = differences(box, referenceFrame('scorebox', String(points), String(adsl)));
  assert.equal(missed.count, 0, `pixels unlike the ADSL score box: ${missed.first}`);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

const score = (page) => page.evaluate(() => FendraPage.module._FendraScore());
const hiScore = (page) => page.evaluate(() => FendraPage.module._FendraHiScore());
const fibre = (text) => Number((/FTTH=(\d+)\r\n/.exec(text) || [])[1]);

// Two tabs of one browser, their games interleaved: A starts, B plays a
// whole game and keeps its score, then A plays on to a lower end. A high
// score only rises, and A shows B's while it plays.
test('two tabs: the stored high score after both games is the larger, and each shows it',
     async () => {
  const {page: a, context, seen} = await openPage(shared.session,
                                                  {profile: OTHERS + '[HISCORE]\r\nFTTH=5\r\n'});
  await a.keyboard.press('f');
  await a.keyboard.press('Enter');
  await sleep(1000);
  // B comes in front. This headless browser keeps A shown and focused,
  // only slowing its frames, so A is told what a desktop browser tells a
  // tab behind another; from then on A stands still.
  const b = await context.newPage();
  await b.bringToFront();
  await tellPage(a, {hidden: true, focused: false});
  const aSteps = await steps(a);
  await b.goto(shared.session.address);
  await waitForModule(b);
  await playFibreToTheScoreBox(b);
  const bScore = await score(b);
  assert.ok(bScore > 5, `B's game scored ${bScore}`);
  // Enter held on the score box: the first press closes it, the key's
  // repeats start no game.
  const bSteps = await steps(b);
  for (let i = 0; i < 5; ++i) await b.keyboard.down('Enter');
  await b.keyboard.up('Enter');
  await sleep(300);
  assert.equal(await b.textContent('#caption'), 'Fendra - モード選択', 'a held Enter started a game');
  assert.equal(await steps(b), bSteps);
  assert.equal(await stored(b), `${OTHERS}[HISCORE]\r\nFTTH=${bScore}\r\n`);
  assert.equal(await steps(a), aSteps, 'A played on behind B');
  assert.equal(await hiScore(a), bScore, 'A does not show B\'s high score');

  await a.bringToFront();
  await tellPage(a, {hidden: false, focused: true});
  const aBox = await waitForTheScoreBox(a);
  const aScore = await score(a);
  const best = Math.max(aScore, bScore);
  const missed = differences(aBox, referenceFrame('scorebox', String(aScore), String(best)));
  assert.equal(missed.count, 0, `pixels unlike A's score box: ${missed.first}`);
  await a.keyboard.press('Enter');
  assert.equal(await stored(a), `${OTHERS}[HISCORE]\r\nFTTH=${best}\r\n`);
  // B's high-score box reads the store again.
  await b.keyboard.press('h');
  await sleep(200);
  const unlike = differences(await readCanvas(b), referenceFrame('hiscores', '0', '0', '0',
                                                                 String(best)));
  assert.equal(unlike.count, 0, `pixels unlike B's high-score box: ${unlike.first}`);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('a reload from the score box or a page closed mid-game keeps the score reached; the box ' +
     'closed after a return writes nothing lower', async () => {
  const {page, context, seen} = await openPage(shared.session, {
    profile: '[HISCORE]\r\nFTTH=5\r\n',
    prepare: () => {
      window.writes = 0;
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function (key, value) {
        if (key === 'wallo.ini') ++window.writes;
        return setItem.call(this, key, value);
      };
    },
  });
  await playFibreToTheScoreBox(page);
  const first = await score(page);
  assert.ok(first > 5, `a game that scored ${first}`);
  await page.reload();
  await waitForModule(page);
  assert.equal(fibre(await stored(page)), first, 'the reload lost the score');

  // Put away under the score box, the score is kept; the box's OK later
  // writes nothing, not even over a higher score kept meanwhile.
  await playFibreToTheScoreBox(page);
  const second = await score(page);
  await tellPage(page, {hidden: true, focused: false});
  assert.equal(fibre(await stored(page)), Math.max(first, second));
  assert.equal(await page.evaluate(() => window.writes), Math.max(first, second) > first ? 1 : 0);
  await page.evaluate(() => localStorage.setItem('wallo.ini', '[HISCORE]\r\nFTTH=99999\r\n'));
  const writes = await page.evaluate(() => window.writes);
  await tellPage(page, {hidden: false, focused: true});
  await page.keyboard.press('Enter');
  await sleep(200);
  assert.equal(await stored(page), '[HISCORE]\r\nFTTH=99999\r\n');
  assert.equal(await page.evaluate(() => window.writes), writes, 'the box wrote again');

  // A higher score stored meanwhile where no event tells of it (this
  // page's own store): the write reads the store again and keeps it.
  await page.evaluate(() => localStorage.setItem('wallo.ini', '[HISCORE]\r\nFTTH=5\r\n'));
  await page.keyboard.press('f');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => FendraPage.module._FendraScore() > 5, null, {timeout: 60000});
  await page.evaluate(() => localStorage.setItem('wallo.ini', '[HISCORE]\r\nFTTH=99999\r\n'));
  await tellPage(page, {hidden: true, focused: false});
  assert.equal(await stored(page), '[HISCORE]\r\nFTTH=99999\r\n', 'a lower score written over it');
  await tellPage(page, {hidden: false, focused: true});

  // Closed mid-game, as soon as the same game has scored again.
  await page.evaluate(() => localStorage.setItem('wallo.ini', '[HISCORE]\r\nFTTH=5\r\n'));
  const before = await score(page);
  await page.waitForFunction((before) => FendraPage.module._FendraScore() > before, before,
                             {timeout: 60000});
  const reached = await score(page);
  const other = await context.newPage();
  await page.close({runBeforeUnload: true});
  await sleep(300);
  await other.goto(shared.session.address);
  const kept = fibre(await stored(other));
  assert.ok(kept >= reached && kept <= reached + 20, `${kept} kept of the ${reached} reached`);
  assert.deepEqual(seen.errors, []);
  await context.close();
});
