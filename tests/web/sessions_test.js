// The sessions the page keeps, in Chromium: the running session survives a
// reload with its header, the list saves and deletes kept sessions, old ones
// go, and the pupil's name is asked once and changed with its button.
// Usage: node sessions_test.js NATIVE_EQUIDISTANT WEB_DIR
'use strict';

const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const {test} = require('node:test');

const path = require('node:path');

const {item, kPupil, differingPixels, expectCanvas, headlessScreenOfScript, nativeBinary, newLessonPage, newPage,
       scratch} = require('./lesson_harness.js');
const {clickScreen, canvasPixels, openLesson, settledCanvasPixels} = require('./lesson_page.js');
const {waitUntilKept} = require('./kept_sessions.js');

const kDay = 24 * 60 * 60 * 1000;

// The header the native program writes at the start of a recording.
function nativeHeader() {
  const [script, recording] = [path.join(scratch, 'native-header.script'), path.join(scratch, 'native-header.txt')];
  fs.writeFileSync(script, '100 10 10 0\n');
  execFileSync(nativeBinary, ['--headless', '--input', script, '--record', recording]);
  return fs.readFileSync(recording, 'utf8');
}

// Fails unless the headless player, given `text`, ends on `shown` (RGBA).
function expectPlaysTo(name, text, shown) {
  const {png, image} = headlessScreenOfScript(name, text);
  const differing = differingPixels(shown, image);
  assert.equal(differing, 0, `${name}: the headless player's screen differs in ${differing} pixels (${png})`);
}

const rows = (page) => page.locator('#records-list li');

test('the running session is kept as it goes: three taps survive a reload, with the header', async (t) => {
  const page = await newLessonPage(t, {timezoneId: 'Asia/Tokyo'});
  const taps = [{x: 200, y: 200}, {x: 420, y: 300}, {x: 120, y: 350}];
  for (const [i, tap] of taps.entries()) {
    await clickScreen(page, tap.x, tap.y);
    await expectCanvas(page, `kept-tap-${i}`, taps.slice(0, i + 1));
  }
  await waitUntilKept(page);
  const shown = await settledCanvasPixels(page);

  await page.reload();
  await page.waitForFunction(() => lessonPage.frames > 0);
  const sessions = await page.evaluate(() => lessonPage.savedSessions());
  assert.equal(sessions.length, 1, 'one session kept, and none yet of the new run');
  const [{name, text}] = sessions;
  const header = text.match(/^# equidistant recording\n# pupil: (.*)\n# started: (.*)\n# version: (.*)\n# fingerprint: (.*)\n/);
  assert.ok(header, `no header in:\n${text.slice(0, 400)}`);
  const [, pupil, started, recordedBy, fingerprint] = header;
  const native = nativeHeader();
  assert.equal(pupil, kPupil);
  assert.ok(native.includes(`# version: ${recordedBy}\n# fingerprint: ${fingerprint}\n`),
            `the page's version and fingerprint differ from the native program's:\n${native}`);
  assert.match(started, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\+09:00$/);
  assert.equal(name, `equidistant-${started.slice(0, 10)}-${started.slice(11, 19).replaceAll(':', '')}-${kPupil}.txt`);
  assert.match(text.trimEnd().split('\n').pop(), /^\d+(\.\d{1,3})? close$/);
  expectPlaysTo('kept-across-reload', text, shown);

  const row = rows(page);
  await row.first().waitFor();
  assert.equal(await row.count(), 1);
  assert.match(await row.first().innerText(), new RegExp(`${kPupil}\\s+\\d{4}年\\d{1,2}月\\d{1,2}日 \\d{1,2}:\\d\\d\\s+\\d+:\\d\\d`));
});

test('the list saves each kept session as its file, and deletes one only after asking', async (t) => {
  const page = await newLessonPage(t, {pupil: '山田/花子: 3'});
  await clickScreen(page, 200, 200);
  await clickScreen(page, item(10).x, item(10).y);
  await page.locator('#message').waitFor({state: 'visible'});
  await expectCanvas(page, 'list-ended', [{x: 200, y: 200}, item(10)]);
  const ended = await canvasPixels(page);
  await page.locator('#restart').click();
  await clickScreen(page, 420, 300);
  const sessions = await waitUntilKept(page);
  assert.equal(sessions.length, 2);

  // The newest first: the running session, which cannot be deleted.
  await page.waitForFunction(() => document.querySelectorAll('#records-list li').length === 2);
  const [running, done] = [rows(page).nth(0), rows(page).nth(1)];
  assert.equal(await running.getByText('記録中').isVisible(), true);
  assert.equal(await running.getByRole('button', {name: /^削除：/}).isVisible(), false);

  const [download] = await Promise.all([page.waitForEvent('download'), done.getByRole('button', {name: /^保存/}).click()]);
  assert.match(download.suggestedFilename(), /^equidistant-\d{4}-\d\d-\d\d-\d{6}-山田_花子_3\.txt$/);
  assert.equal(download.suggestedFilename(), sessions[1].name);
  const saved = fs.readFileSync(await download.path(), 'utf8');
  assert.equal(saved, sessions[1].text);
  expectPlaysTo('list-saved', saved, ended);

  const steps = [
    {press: /^削除：/, asking: true},
    {press: 'やめる', asking: false},
    {press: /^削除：/, asking: true},
  ];
  for (const {press, asking} of steps) {
    await done.getByRole('button', {name: press}).click();
    assert.equal(await done.getByText('この記録を削除しますか？').isVisible(), asking, `after ${press}`);
  }
  assert.equal((await page.evaluate(() => lessonPage.savedSessions())).length, 2, 'deleted before the answer');
  await done.getByRole('button', {name: '削除する'}).click();
  await page.waitForFunction(() => document.querySelectorAll('#records-list li').length === 1);
  await page.reload();
  await page.waitForFunction(() => lessonPage.frames > 0);
  assert.deepEqual((await page.evaluate(() => lessonPage.savedSessions())).map((s) => s.name), [sessions[0].name]);
});

// The days count from when this device's clean-up first found a session, not
// from its start by the clock that timed it, which may have been wrong.
test('the clean-up keeps a session at least 30 days after this device first found it', async (t) => {
  const page = await newLessonPage(t);
  const sessions = [
    {name: 'found31', startedDays: 31, foundDays: 31, kept: false},
    {name: 'found29', startedDays: 29, foundDays: 29, kept: true},
    {name: 'behind40', startedDays: 40, foundDays: null, kept: true},  // timed 40 days behind, found now
    {name: 'ahead40', startedDays: 0, foundDays: -40, kept: true},  // found by a clock 40 days ahead
  ];
  await page.evaluate(async ({sessions, kDay}) => {
    for (const {name, startedDays, foundDays} of sessions) {
      const meta = {id: name, pupil: name, startedAt: Date.now() - startedDays * kDay, started: '',
                    header: '# equidistant recording\n', closeLine: '1000 close', lessonMs: 1000, closed: true};
      if (foundDays !== null) meta.keptSince = Date.now() - foundDays * kDay;
      // Chunks numbered in order, the header in the meta: as sessions were kept before the offsets were the keys.
      await sessionStore.keep(meta, [{offset: 0, text: '500 100 100 1\n'}, {offset: 1, text: '550 100 100 0\n'}]);
    }
  }, {sessions, kDay});
  await page.reload();
  await page.waitForFunction(() => lessonPage.frames > 0);
  await rows(page).first().waitFor();
  const kept = (await page.evaluate(() => lessonPage.savedSessions())).map((s) => s.name.split('-').pop());
  assert.deepEqual(kept.sort(), sessions.filter((s) => s.kept).map((s) => `${s.name}.txt`).sort());
  assert.match(await rows(page).last().innerText(), /behind40/);

  // Those found at this start are kept 30 days from now, and no longer.
  const left = (days) => page.evaluate(async ({days, kDay}) => {
    await sessionStore.cleanUp(Date.now() + days * kDay, 30 * kDay, new Set());
    return (await sessionStore.list()).map((meta) => meta.id).sort();
  }, {days, kDay});
  assert.deepEqual(await left(29.9), ['ahead40', 'behind40']);
  assert.deepEqual(await left(30.1), []);
});

test('the name is asked once, remembered, and changed with its button for a new session', async (t) => {
  const {page, url} = await newPage(t, {pupil: null});
  await page.goto(url);
  const form = page.locator('#pupil-form');
  await form.waitFor({state: 'visible'});
  assert.equal(await page.evaluate(() => lessonPage.frames), 0, 'the lesson started without a name');
  await page.getByLabel('名前または出席番号').fill('さとう');
  await page.getByRole('button', {name: 'はじめる'}).click();
  await page.waitForFunction(() => lessonPage.frames > 0);
  assert.equal(await page.locator('#pupil-button').innerText(), '名前：さとう');

  await openLesson(page, url);
  assert.equal(await form.isVisible(), false, 'asked again');
  await clickScreen(page, 200, 200);
  await waitUntilKept(page);
  await page.locator('#pupil-button').click();
  await page.getByLabel('名前または出席番号').fill('すずき');
  await page.getByRole('button', {name: 'はじめる'}).click();
  await expectCanvas(page, 'new-pupil', []);
  await clickScreen(page, 300, 300);
  const sessions = await waitUntilKept(page);
  assert.deepEqual(sessions.map((s) => s.text.match(/^# pupil: (.*)$/m)[1]), ['すずき', 'さとう']);
});
