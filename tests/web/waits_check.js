// The page's every kind of wait, on the module built to check itself
// (web-checked/, equidistant_web_checked): Asyncify instruments only the
// functions of web/waiting_functions.txt, and this module traps, an error on
// the page, where a function left out of that list is on the stack at a wait.
// The pupil's name asked for, the lesson at every item of its menu, beeping,
// idling, its end and a new start; and a replay paused, sped up, sent back to
// its start, played to its end and left.
// Usage: node waits_check.js NATIVE_EQUIDISTANT CHECKED_WEB_DIR
'use strict';

const {test} = require('node:test');

const {item, kCentre, expectCanvas, expectCanvasOfScript, newLessonPage} = require('./lesson_harness.js');
const {clickScreen, pagePoint} = require('./lesson_page.js');

// A few clicks in 3 s of a recording.
const kRecording = ['# equidistant recording', '500 200 218 1', '550 200 218 0', '1200 300 311 1', '1250 300 311 0',
                    '3000 close', ''].join('\n');

// The stack of a trap, whose first function is the one missing from the list.
async function newCheckedPage(t, options) {
  const page = await newLessonPage(t, options);
  page.on('pageerror', (error) => console.error(error.stack));
  return page;
}

const replayStatus = (page, pattern) => page.waitForFunction((source) => new RegExp(source).test(
  document.querySelector('#replay-status .state').textContent), pattern.source);

// Waits until the lesson's clock has gone `ms` on from now.
async function lessonTimePasses(page, ms) {
  const clock = await page.evaluate(() => lessonPage.lessonClock);
  await page.waitForFunction(([before, micros]) => lessonPage.lessonClock > before + micros, [clock, ms * 1000]);
}

test('the name asked for, the lesson at every item, beeping, idling, its end and a new start', async (t) => {
  const page = await newCheckedPage(t, {pupil: null});
  await page.locator('#pupil-form').waitFor({state: 'visible'});
  await page.getByLabel('名前または出席番号').fill('待ちの確認');
  await page.getByRole('button', {name: 'はじめる'}).click();
  await page.waitForFunction(() => lessonPage.frames > 0);
  for (const n of [2, 3, 4, 5, 6]) await clickScreen(page, item(n).x, item(n).y);
  await clickScreen(page, 200, 200);
  await clickScreen(page, 200, 200, 'right');
  // Held on the centre, the lesson beeps on every pass.
  const centre = await pagePoint(page, kCentre.x, kCentre.y);
  await page.mouse.move(centre.x, centre.y);
  await page.mouse.down();
  await page.waitForFunction(() => lessonPage.beeps > 20);
  await page.mouse.up();
  // A moves step by step until the next item.
  for (const n of [7, 8]) {
    await clickScreen(page, item(n).x, item(n).y);
    await lessonTimePasses(page, 500);
  }
  for (const n of [1, 9]) await clickScreen(page, item(n).x, item(n).y);
  // Quiet for more than half a second: the lesson stands still, then wakes.
  await lessonTimePasses(page, 1500);
  await clickScreen(page, item(10).x, item(10).y);
  await page.locator('#message').waitFor({state: 'visible'});
  await page.locator('#restart').click();
  await expectCanvas(page, 'waits-restarted', []);
});

test('a replay paused, sped up, sent back to its start, played to its end and left', async (t) => {
  const page = await newCheckedPage(t);
  await page.setInputFiles('#replay-file', {name: 'w.txt', mimeType: 'text/plain', buffer: Buffer.from(kRecording)});
  await page.getByRole('button', {name: '一時停止'}).click();
  await replayStatus(page, /^一時停止 /);
  await page.getByRole('button', {name: '２倍速'}).click();
  await page.locator('#screen').focus();
  await page.keyboard.press('Home');
  await replayStatus(page, /^一時停止 0:00 /);
  await page.getByRole('button', {name: '再開'}).click();
  await replayStatus(page, /^再生終了 /);
  await expectCanvasOfScript(page, 'waits-replayed', kRecording);
  await page.getByRole('button', {name: 'レッスンにもどる'}).click();
  await expectCanvas(page, 'waits-back', []);
});
