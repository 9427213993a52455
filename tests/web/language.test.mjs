// The page in Japanese or English: the browser's preferred languages choose
// it, the switch beside the full-screen button changes it at once (the
// caption, the game's frame and the page's own texts), mid-game too, and
// the choice is kept for the next visit.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {browserForTests, openPage, readCanvas, sleep, steps} from './harness.mjs';

const shared = browserForTests();

// What the page shows of its language: the caption, the html element's
// lang, which help is shown and the switch's state.
const shownLanguage = (page) => page.evaluate(() => ({
  caption: document.getElementById('caption').textContent,
  lang: document.documentElement.lang,
  help: [...document.querySelectorAll('section[lang]')]
    .filter((section) => section.offsetParent !== null).map((section) => section.lang),
  fullScreen: document.getElementById('fullscreen').innerText.trim(),
  pressed: ['ja', 'en'].filter((language) =>
    document.getElementById(`language-${language}`).getAttribute('aria-pressed') === 'true'),
}));

const JAPANESE = {caption: 'Fendra - モード選択', lang: 'ja', help: ['ja'], fullScreen: '全画面',
  pressed: ['ja']};
const ENGLISH = {caption: 'Fendra - Choose a course', lang: 'en', help: ['en'],
  fullScreen: 'Full screen', pressed: ['en']};

// Waits for the caption the module sets, then reads the page.
async function settled(page, caption) {
  await page.waitForFunction((caption) =>
    document.getElementById('caption').textContent === caption, caption, {timeout: 10000})
    .catch(() => {});
  return shownLanguage(page);
}

test('the browser\'s preferred languages choose: Japanese when it comes before English',
     async () => {
  const cases = [
    {locale: 'en-US', languages: null, expected: ENGLISH},
    {locale: 'ja-JP', languages: null, expected: JAPANESE},
    {locale: 'en-US', languages: ['fr-FR', 'ja', 'en-GB'], expected: JAPANESE},
    {locale: 'ja-JP', languages: ['de-DE', 'en-US', 'ja-JP'], expected: ENGLISH},
    {locale: 'de-DE', languages: ['de-DE', 'fr'], expected: ENGLISH},
  ];
  for (const {locale, languages, expected} of cases) {
    const name = `${locale} ${languages}`;
    const {page, context} = await openPage(shared.session, {
      locale,
      prepare: languages ? `Object.defineProperty(navigator, 'languages',
        {get: () => ${JSON.stringify(languages)}});` : undefined,
    });
    assert.deepEqual(await settled(page, expected.caption), expected, name);
    await context.close();
  }
});

test('the switch changes the caption and the legend at once, mid-game, and is kept', async () => {
  const {page, context, seen} = await openPage(shared.session);
  assert.deepEqual(await settled(page, JAPANESE.caption), JAPANESE);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => FendraPage.module._FendraStepsTaken() > 10);
  const legend = async () => {
    const canvas = await readCanvas(page);
    const rows = [];
    for (let y = 0; y < 40; ++y) rows.push(canvas.subarray(y * 620 * 4, (y * 620 + 240) * 4));
    return Buffer.concat(rows);
  };
  const japaneseLegend = await legend();
  const before = await steps(page);
  await page.click('#language-en');
  await sleep(200);  // a few animation frames
  const shown = await shownLanguage(page);
  assert.equal(shown.caption, 'Fendra - Dial-up course');
  assert.deepEqual([shown.lang, shown.help, shown.pressed], ['en', ['en'], ['en']]);
  const englishLegend = await legend();
  assert.notDeepEqual(englishLegend, japaneseLegend, 'the legend is still in Japanese');
  // The game went on, and the keys still reach it rather than the button.
  assert.ok(await steps(page) > before);
  assert.notEqual(await page.evaluate(() => document.activeElement.id), 'language-en');
  await page.click('#language-ja');
  await sleep(200);
  assert.equal((await shownLanguage(page)).caption, 'Fendra - ダイヤルアップ コース');
  assert.deepEqual(await legend(), japaneseLegend);
  // English again, then a new visit: English from the first frame.
  await page.click('#language-en');
  await page.reload();
  assert.deepEqual(await settled(page, ENGLISH.caption), ENGLISH);
  assert.equal(await page.evaluate(() => localStorage.getItem('fendra.language')), 'en');
  assert.deepEqual(seen.errors, []);
  await context.close();
});
