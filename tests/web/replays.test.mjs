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

import {browserForTests, differences, openPage, padListeners, readCanvas, referenceFrame, sleep,
  soundAsleepWithin, waitForTheScoreBox} from './harness.mjs';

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

  // Watched from the score box: the box closes as Enter would close it,
  // the game's high score written, and the replay ends on the same frame.
  await page.click('#last-game .replay-watch');
  assert.equal(await page.textContent('#caption'), `Fendra - 光コース（リプレイ、${score}点）`);
  assert.equal(await page.evaluate(() => localStorage.getItem('wallo.ini')),
               `[HISCORE]\r\nFTTH=${score}\r\n`);
  assert.ok((await watchToTheEnd(page, stepCount)).equals(box), 'watched to the game\'s last frame');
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

const BAD = path.join(here, '../replays/bad');
const CANNOT = 'This replay cannot be played: ';

// Drops a file on the stage, as a player drags one there.
function drop(page, bytes, name) {
  return page.evaluate(({bytes, name}) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(bytes)], name));
    document.getElementById('stage').dispatchEvent(new DragEvent('drop',
      {dataTransfer: transfer, bubbles: true, cancelable: true}));
  }, {bytes: [...bytes], name});
}

// Chooses a file through the page's button.
async function choose(page, bytes, name) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#open-replay')]);
  await chooser.setFiles({name, mimeType: 'application/octet-stream', buffer: bytes});
}

const caption = (page) => page.textContent('#caption');
const status = (page) => page.innerText('#replay-status');

test('replays from a link, a chosen file and a dropped one; bad ones refused in the reader\'s words',
     async () => {
  const {page, seen, context} = await openPage(shared.session, {locale: 'en-GB'});
  const bad = (name) => fs.readFileSync(path.join(BAD, name));
  const cases = [
    {how: 'link', text: '@@@', says: 'the link holds no replay'},
    {how: 'link', text: asText(Buffer.from('FND')), says: 'too short to be a replay'},
    {how: 'choose', bytes: bad('truncated.replay'),
      says: 'damaged: its lengths do not add up to its size'},
    {how: 'drop', bytes: bad('newer-rules.replay'),
      says: 'a replay of newer rules than this program plays'},
    {how: 'choose', bytes: bad('flipped.replay'), says: 'damaged: its digest does not match its bytes'},
    {how: 'drop', bytes: Buffer.alloc(2 * 1024 * 1024), says: 'larger than any replay can be'},
  ];
  for (const c of cases) {
    if (c.how === 'link') {
      await page.evaluate((hash) => {
        location.hash = hash;
      }, `#replay=${c.text}`);
    } else if (c.how === 'choose') {
      await choose(page, c.bytes, 'bad.replay');
    } else {
      await drop(page, c.bytes, 'bad.replay');
    }
    await page.waitForFunction(() => !document.getElementById('replay-status').hidden);
    assert.equal(await status(page), CANNOT + c.says, `${c.how}: ${c.says}`);
    assert.equal(await caption(page), 'Fendra - Choose a course', 'the course screen stays');
    await page.evaluate(() => {
      document.getElementById('replay-status').hidden = true;
    });
  }

  // A good one chosen plays; one dropped on it plays in its place.
  const corpus = (name) => fs.readFileSync(path.join(CORPUS, name));
  await choose(page, corpus('dialup-002-chaser.replay'), 'a.replay');
  await page.waitForFunction(() =>
    document.getElementById('caption').textContent === 'Fendra - Dial-up course (replay, 610 points)');
  await drop(page, corpus('ftth-000-sweep.replay'), 'b.replay');
  await page.waitForFunction(() =>
    document.getElementById('caption').textContent === 'Fendra - Fibre course (replay, 200 points)');
  assert.ok(await page.isHidden('#replay-status'));

  // Left with Escape, then the game left too: a replay chosen then plays,
  // the notice that the game has ended put away. Its tune stopped, the
  // sound sleeps; the next replay's wakes it without a key. Game pads are
  // listened for while the game waits for its player, not while it plays.
  assert.equal(await padListeners(page), 0, 'listening for pads during a replay');
  const left = performance.now();
  await page.keyboard.press('Escape');
  await page.waitForFunction(() =>
    document.getElementById('caption').textContent === 'Fendra - Choose a course');
  assert.equal(await page.evaluate(() => FendraPage.sound.tune), null);
  assert.equal(await padListeners(page), 1, 'not listening for pads once the replay was left');
  await soundAsleepWithin(page, 'the replay left', left, 4);
  await page.keyboard.press('Escape');
  await page.waitForSelector('#notice', {state: 'visible'});
  await choose(page, corpus('isdn-001-random.replay'), 'c.replay');
  await page.waitForFunction(() => document.getElementById('caption').textContent
    .startsWith('Fendra - ISDN course (replay, '));
  assert.ok(await page.isHidden('#notice'));
  await page.waitForFunction(() => FendraPage.sound.tune !== null &&
                             FendraPage.sound.context.state === 'running', null, {timeout: 2000});

  // A game in play is never cut short by a replay.
  await page.keyboard.press('Escape');
  await page.waitForFunction(() =>
    document.getElementById('caption').textContent === 'Fendra - Choose a course');
  await page.keyboard.press('a');
  await page.keyboard.press('Enter');
  await drop(page, corpus('dialup-002-chaser.replay'), 'd.replay');
  await page.waitForFunction(() => !document.getElementById('replay-status').hidden);
  assert.equal(await status(page), 'A game is in play: watch the replay once it is over.');
  assert.equal(await caption(page), 'Fendra - ADSL course');
  noErrors(seen);
  await context.close();
});

test('a bad replay is refused in Japanese too', async () => {
  const {page, seen, context} = await openPage(shared.session);
  await choose(page, fs.readFileSync(path.join(BAD, 'flipped.replay')), 'bad.replay');
  await page.waitForFunction(() => !document.getElementById('replay-status').hidden);
  assert.equal(await status(page), 'このリプレイは再生できません：壊れています（ダイジェストが中身と合いません）');
  noErrors(seen);
  await context.close();
});

// What the store holds: {id: [course, score]} for each replay.
const keptReplays = (page) => page.evaluate(() => FendraPage.replays.list().then((replays) =>
  Object.fromEntries(replays.map((replay) => [replay.id, [replay.course, replay.score]]))));

async function keep(page, course, score) {
  await page.evaluate(({course, score}) => {
    FendraPage.keepReplay(new Uint8Array([course, score & 0xff]), course, score);
    return FendraPage.replaysKept;
  }, {course, score});
}

// A store that says it is full refuses this many more replays.
function fullStore() {
  const add = IDBObjectStore.prototype.add;
  window.storeRefusals = 0;
  IDBObjectStore.prototype.add = function (...args) {
    if (window.storeRefusals > 0) {
      --window.storeRefusals;
      throw new DOMException('The store is full', 'QuotaExceededError');
    }
    return add.apply(this, args);
  };
}

test('the page keeps the newest 20 and each course\'s best; a full store drops replays first',
     async () => {
  const {page, seen, context} = await openPage(shared.session, {prepare: fullStore});
  // 1: dial-up 900, its best; 2: dial-up 900 again, not the first to it;
  // 3: ISDN 40; 4: ADSL 500, its best; 5 to 25: ADSL 100.
  await keep(page, 0, 900);
  await keep(page, 0, 900);
  await keep(page, 1, 40);
  await keep(page, 2, 500);
  for (let i = 5; i <= 25; ++i) await keep(page, 2, 100);
  const expected = {1: [0, 900], 3: [1, 40], 4: [2, 500]};
  for (let id = 6; id <= 25; ++id) expected[id] = [2, 100];
  assert.deepEqual(await keptReplays(page), expected);
  assert.equal(await page.textContent('#kept-replays-count'), '23');
  assert.match(await page.innerText('#last-game-text'), /ADSL・100点/);

  // Full: the two oldest that are no course's best make room.
  await page.evaluate(() => {
    window.storeRefusals = 2;
  });
  await keep(page, 3, 7);
  delete expected[6];
  delete expected[7];
  expected[26] = [3, 7];
  assert.deepEqual(await keptReplays(page), expected);

  // Full for good: every replay but the bests goes, and this one is lost;
  // the bests stay, and so does the high-score line.
  await page.evaluate(() => {
    window.storeRefusals = 1000;
    localStorage.setItem('wallo.ini', '[HISCORE]\r\nFTTH=7\r\n');
  });
  await keep(page, 2, 60);
  assert.deepEqual(await keptReplays(page), {1: [0, 900], 3: [1, 40], 4: [2, 500], 26: [3, 7]});
  assert.equal(await page.evaluate(() => localStorage.getItem('wallo.ini')), '[HISCORE]\r\nFTTH=7\r\n');
  assert.match(await page.innerText('#last-game-text'), /ADSL・60点/, 'still offered after the game');
  noErrors(seen);
  await context.close();
});

test('a browser that refuses IndexedDB keeps no replay but offers the last game', async () => {
  const {page, seen, context} = await openPage(shared.session, {
    locale: 'en-GB',
    prepare: () => {
      Object.defineProperty(window, 'indexedDB', {
        get: () => {
          throw new DOMException('storage is refused', 'SecurityError');
        },
      });
    },
  });
  await keep(page, 1, 25);
  assert.equal(await page.innerText('#last-game-text'), 'Last game (ISDN, 25 points)');
  await page.click('#kept-replays summary');
  assert.equal(await page.innerText('#kept-replays-list'), 'This browser keeps no replays.');
  noErrors(seen);
  await context.close();
});

const watchingLine = (page) => page.evaluate(() => {
  const line = document.getElementById('watching');
  return line.hidden ? null : line.textContent;
});

// The corpus's file of other rules parts at its first checkpoint: the box
// says so at once, as the Linux program draws it, the caption gives the
// step and not the file's score, and the line under the stage says it too;
// closed, the replay goes on as this build plays it.
test('a replay that parts from its file says where, in the caption, the box and the line',
     async () => {
  const file = path.join(BAD, 'other-rules.replay');
  const {page, seen, context} = await openPage(shared.session,
                                               {hash: `#replay=${asText(fs.readFileSync(file))}`});
  await page.waitForFunction(() => FendraPage.module._FendraWatchedSteps() === 100, null,
                             {timeout: 30000, polling: 100});
  await sleep(300);
  assert.equal(await caption(page), 'Fendra - ISDNコース（リプレイ：ステップ 100 で記録から外れました）');
  const unlike = differences(await readCanvas(page), referenceFrame('replay', file));
  assert.equal(unlike.count, 0, `pixels unlike the native box: ${unlike.first}`);
  assert.equal(await watchingLine(page),
               'このリプレイは、ISDNコースのステップ 100 で記録から外れました。このビルドは、' +
               'このファイルを違うゲームとして再生します。');
  await sleep(300);
  assert.equal(await watchedSteps(page), 100, 'the box holds the replay');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => FendraPage.module._FendraWatchedSteps() > 110);
  assert.equal(await caption(page), 'Fendra - ISDNコース（リプレイ：ステップ 100 で記録から外れました）');
  noErrors(seen);
  await context.close();
});

// Paused, and at the end of a replay cut short, the caption and the line
// under the stage say so with the keys: Space or Enter goes on, Enter
// leaves at the end.
test('pauses and the end of a replay are said with their keys, in both languages', async () => {
  const file = fs.readFileSync(path.join(CORPUS, 'ftth-023-idle.replay'));  // 224 steps, cut short
  const cases = [
    {locale: 'ja-JP', caption: 'Fendra - 光コース（リプレイ、40点）', between: '　',
      paused: '一時停止中：スペースで再開、Esc で終了', ended: 'リプレイの終わり：Enter か Esc で閉じる',
      course: 'Fendra - モード選択'},
    {locale: 'en-GB', caption: 'Fendra - Fibre course (replay, 40 points)', between: ' - ',
      paused: 'paused: Space goes on, Escape leaves',
      ended: 'the end of the replay: Enter or Escape leaves', course: 'Fendra - Choose a course'},
  ];
  for (const c of cases) {
    const {page, seen, context} = await openPage(shared.session,
                                                 {locale: c.locale, hash: `#replay=${asText(file)}`});
    assert.equal(await caption(page), c.caption);
    assert.equal(await watchingLine(page), null);
    await page.keyboard.press(' ');
    assert.equal(await caption(page), c.caption + c.between + c.paused);
    assert.equal(await watchingLine(page), c.paused);
    const at = await watchedSteps(page);
    await sleep(300);
    assert.equal(await watchedSteps(page), at, 'paused');
    await page.keyboard.press('Enter');
    assert.equal(await caption(page), c.caption);
    assert.equal(await watchingLine(page), null);
    await watchToTheEnd(page, 224);
    assert.equal(await caption(page), c.caption + c.between + c.ended);
    assert.equal(await watchingLine(page), c.ended);
    await page.keyboard.press('Enter');
    await page.waitForFunction((course) =>
      document.getElementById('caption').textContent === course, c.course);
    assert.equal(await watchingLine(page), null);
    noErrors(seen);
    await context.close();
  }
});

// A phone on its side: what comes after a game (its line of buttons, a
// replay's words) wraps in the controls' column, and the stage keeps the
// size it had before the first game.
test('a phone in landscape keeps the stage\'s size after a game', async () => {
  for (const viewport of [{width: 667, height: 375}, {width: 844, height: 390}]) {
    for (const locale of ['ja-JP', 'en-GB']) {
      const {page, seen, context} = await openPage(shared.session, {locale,
        device: {viewport, deviceScaleFactor: 2, isMobile: true, hasTouch: true}});
      const size = () => page.evaluate(() => {
        const box = document.getElementById('screen').getBoundingClientRect();
        return [box.width, box.height];
      });
      const before = await size();
      const name = `${viewport.width} x ${viewport.height}, ${locale}`;
      assert.ok(before[0] > 400, `${name}: ${before}`);
      await page.evaluate((bytes) => {
        FendraPage.keepReplay(new Uint8Array(bytes), 3, 40);
        return FendraPage.replaysKept;
      }, [...fs.readFileSync(path.join(CORPUS, 'ftth-023-idle.replay'))]);
      assert.deepEqual(await size(), before, `${name}: after a game`);
      await page.click('#last-game .replay-watch');
      await page.keyboard.press(' ');
      assert.ok(await watchingLine(page));
      assert.deepEqual(await size(), before, `${name}: a replay paused`);
      noErrors(seen);
      await context.close();
    }
  }
});

// Two files dropped at once: the first is watched, the other kept with the
// page's replays; a third that is no replay is said to be ignored.
test('files dropped together are each read: the first watched, the rest kept or refused',
     async () => {
  const {page, seen, context} = await openPage(shared.session, {locale: 'en-GB'});
  await page.evaluate((files) => {
    const transfer = new DataTransfer();
    for (const [name, bytes] of files) transfer.items.add(new File([new Uint8Array(bytes)], name));
    document.getElementById('stage').dispatchEvent(new DragEvent('drop',
      {dataTransfer: transfer, bubbles: true, cancelable: true}));
  }, [['a.replay', [...fs.readFileSync(path.join(CORPUS, 'ftth-000-sweep.replay'))]],
    ['b.replay', [...fs.readFileSync(path.join(CORPUS, 'dialup-002-chaser.replay'))]],
    ['c.replay', [...fs.readFileSync(path.join(BAD, 'flipped.replay'))]]]);
  await page.waitForFunction(() =>
    document.getElementById('caption').textContent === 'Fendra - Fibre course (replay, 200 points)');
  await page.waitForFunction(() => !document.getElementById('replay-status').hidden);
  await page.evaluate(() => FendraPage.replaysKept);
  assert.equal(await status(page), 'The other file is kept in “Replays in this browser”. ' +
               'c.replay is ignored: damaged: its digest does not match its bytes.');
  assert.equal(await page.textContent('#replay-status [data-lang="ja"]'),
               'ほかの 1 本は「このブラウザーのリプレイ」に残しました。' +
               'c.replay は読みません：壊れています（ダイジェストが中身と合いません）。');
  assert.deepEqual(Object.values(await keptReplays(page)), [[0, 610]]);
  assert.equal(await page.textContent('#kept-replays-count'), '1');
  noErrors(seen);
  await context.close();
});

// A link made by other means: padded, or in the standard alphabet; each
// plays the same file.
test('a link in padded base64url or in standard base64 plays the same replay', async () => {
  const {page, seen, context} = await openPage(shared.session, {locale: 'en-GB'});
  const files = [['adsl-001-random.replay', 135], ['adsl-000-sweep.replay', 190]];
  let standardSeen = false;
  for (const [name, score] of files) {
    const bytes = fs.readFileSync(path.join(CORPUS, name));
    const standard = bytes.toString('base64');
    assert.ok(standard.endsWith('='), `${name} needs padding`);
    standardSeen = standardSeen || /[+/]/.test(standard);
    const texts = [standard, standard.replace(/\+/g, '-').replace(/\//g, '_'),
      standard.replace(/=/g, '%3D')];
    for (const text of texts) {
      await page.evaluate((hash) => {
        location.hash = hash;
      }, `#replay=${text}`);
      await page.waitForFunction((want) =>
        document.getElementById('caption').textContent === want,
      `Fendra - ADSL course (replay, ${score} points)`);
      assert.ok(await page.isHidden('#replay-status'), text);
      await page.keyboard.press('Escape');
      await page.waitForFunction(() =>
        document.getElementById('caption').textContent === 'Fendra - Choose a course');
      await page.evaluate(() => {
        location.hash = '';
      });
    }
  }
  assert.ok(standardSeen, 'no file with + or / in its standard text');
  noErrors(seen);
  await context.close();
});
