// The page's replays: a game's replay offered at its score box, saved as a
// file that the Linux program verifies, and copied as a link that plays to
// the same score box; a native replay from the corpus played from a link;
// files chosen and dropped; bad replays refused with the reader's words;
// what the page keeps of them, and a browser that lets it keep nothing.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';
import url from 'node:url';

import {browserForTests, differences, openPage, readCanvas, referenceFrame, sleep,
  waitForTheScoreBox} from './harness.mjs';

const shared = browserForTests();
const here = path.dirname(url.fileURLToPath(import.meta.url));
const CORPUS = path.join(here, '../replays/corpus');

function fendra() {
  const program = process.env.FENDRA;
  if (!program) throw new Error('FENDRA names no Linux program');
  return program;
}

const asText = (bytes) => Buffer.from(bytes).toString('base64url');

const watchedSteps = (page) => page.evaluate(() => FendraPage.module._FendraWatchedSteps());

// Holds the right arrow (eight steps a tick) until the replay has played
// its `count` steps; returns the canvas then.
async function watchToTheEnd(page, count) {
  await page.keyboard.down('ArrowRight');
  await page.waitForFunction((count) => FendraPage.module._FendraWatchedSteps() === count, count,
                             {timeout: 60000, polling: 100});
  await page.keyboard.up('ArrowRight');
  await sleep(200);
  return readCanvas(page);
}

const noErrors = (seen) => {
  assert.deepEqual(seen.errors, []);
  assert.deepEqual(seen.console.filter((message) => message.type === 'error'), []);
};

test('a game\'s replay: offered at the score box, verified natively, its link plays the same box',
     async () => {
  const {page, seen, context} = await openPage(shared.session, {profile: '[HISCORE]\r\nFTTH=5\r\n'});
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  assert.ok(await page.isHidden('#last-game'), 'no game yet, no last game');
  await page.keyboard.press('f');
  await page.keyboard.press('Enter');
  const box = await waitForTheScoreBox(page);
  assert.ok(await page.isVisible('#last-game'), 'the score box offers the replay');
  assert.match(await page.textContent('#last-game-text'), /^前のゲーム（光・\d+点）/);

  // Saved as a file, named as the Linux program names its replays.
  const [download] = await Promise.all([page.waitForEvent('download'),
    page.click('#last-game .replay-save')]);
  const name = download.suggestedFilename();
  const named = /^ftth-(\d+)-\d{8}T\d{6}Z\.replay$/.exec(name);
  assert.ok(named, `saved as ${name}`);
  const score = Number(named[1]);
  assert.ok(score > 0, 'a game that scored nothing');
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'fendra-replays-'));
  const file = path.join(folder, name);
  await download.saveAs(file);
  const verified = execFileSync(fendra(), ['--verify', file], {encoding: 'utf8'});
  const line = new RegExp(`^${file.replace(/[.]/g, '\\.')}: ftth, (\\d+) steps, score ${score}, ok\\n$`)
    .exec(verified);
  assert.ok(line, `fendra --verify says ${verified}`);
  const stepCount = Number(line[1]);
  let unlike = differences(box, referenceFrame('scorebox', String(score), String(score)));
  assert.equal(unlike.count, 0, `the game's score box: ${unlike.first}`);

  // The link: the page's address and the file as text.
  await page.click('#last-game .replay-copy');
  await page.waitForFunction(() => !document.getElementById('replay-status').hidden);
  const link = await page.evaluate(() => navigator.clipboard.readText());
  const bytes = fs.readFileSync(file);
  assert.equal(link, `${shared.session.address}#replay=${asText(bytes)}`);
  noErrors(seen);
  await context.close();

  // Opened on a page that never played, it plays to the same score box,
  // and writes no score.
  const watcher = await openPage(shared.session, {hash: `#replay=${asText(bytes)}`});
  assert.equal(await watcher.page.textContent('#caption'), `Fendra - 光コース（リプレイ、${score}点）`);
  const watched = await watchToTheEnd(watcher.page, stepCount);
  assert.ok(watched.equals(box), 'the replay ends on the game\'s own last frame');
  unlike = differences(watched, referenceFrame('replay', file));
  assert.equal(unlike.count, 0, `pixels unlike the Linux program's replay: ${unlike.first}`);
  await watcher.page.keyboard.press('Enter');
  await watcher.page.waitForFunction(() =>
    document.getElementById('caption').textContent === 'Fendra - モード選択');
  assert.equal(await watcher.page.evaluate(() => localStorage.getItem('wallo.ini')), null);
  noErrors(watcher.seen);
  await watcher.context.close();
  fs.rmSync(folder, {recursive: true});
});

// The corpus's first fibre game: 731 steps to the score box, 200 points,
// with 761 the high score it showed.
test('a native replay plays in the page from a link to the same score box', async () => {
  const file = path.join(CORPUS, 'ftth-000-sweep.replay');
  const {page, seen, context} = await openPage(shared.session,
                                               {hash: `#replay=${asText(fs.readFileSync(file))}`});
  assert.equal(await page.textContent('#caption'), 'Fendra - 光コース（リプレイ、200点）');
  const end = await watchToTheEnd(page, 731);
  let unlike = differences(end, referenceFrame('scorebox', '200', '761'));
  assert.equal(unlike.count, 0, `pixels unlike the native score box: ${unlike.first}`);
  unlike = differences(end, referenceFrame('replay', file));
  assert.equal(unlike.count, 0, `pixels unlike the native replay's end: ${unlike.first}`);
  noErrors(seen);
  await context.close();
});
