// The keyboard as a pointer and the saved session, in Chromium: keys on the
// canvas leave exactly what the headless player draws for the same pointer
// moved by hand, and a session saved with the page's button plays back in
// the headless player to the very screen the page shows, and a recording
// chosen on the page plays to it too.
// Usage: node keys_session_test.js NATIVE_EQUIDISTANT WEB_DIR
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {test} = require('node:test');

const {differingPixels, expectCanvasOfScript, headlessScreenOfScript, kPupil, newLessonPage, scratch} = require('./lesson_harness.js');
const {clickScreen, pagePoint, canvasPixels} = require('./lesson_page.js');

const rawY = (y) => Math.round(y * 1.09);

// Keys one at a time, each seen by the lesson before the next.
async function press(page, ...keys) {
  for (const key of keys) {
    await page.keyboard.press(key);
    await page.waitForTimeout(40);
  }
  await page.waitForTimeout(300);
}

// Waits until the canvas stays the same for a while: the lesson is idle.
async function settledCanvas(page) {
  let last = await canvasPixels(page);
  for (;;) {
    await page.waitForTimeout(300);
    const now = await canvasPixels(page);
    if (now.equals(last)) return now;
    last = now;
  }
}

test('keys move the pointer, press its buttons and click menu items, with a mark over the canvas', async (t) => {
  const page = await newLessonPage(t);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the canvas has the focus at start');
  // The keys move the pointer from where the mouse left it: screen pixel (200, 200).
  const from = await pagePoint(page, 200, 200);
  await page.mouse.move(from.x, from.y);
  await page.waitForTimeout(200);

  await press(page, '4');  // lines and circles
  await press(page, ...Array(5).fill('Shift+ArrowRight'), 'ArrowRight', 'ArrowRight', 'ArrowRight',
              'Shift+ArrowDown', 'Shift+ArrowDown', 'Shift+ArrowDown', 'ArrowUp');
  const mark = page.locator('#pointer-mark');
  assert.equal(await mark.isVisible(), true, 'the pointer mark shows where the keys put the pointer');
  const box = await mark.boundingBox();
  const expected = await pagePoint(page, 253, 229);
  assert.ok(Math.abs(box.x + box.width / 2 - expected.x) <= 1 && Math.abs(box.y + box.height / 2 - expected.y) <= 1,
            `the mark is at ${box.x},${box.y}, not over screen pixel (253, 229)`);

  await press(page, 'Space');  // a probe point
  await page.keyboard.down('Space');
  await page.waitForTimeout(100);
  assert.equal(await mark.getAttribute('data-buttons'), '1', 'a held button shows on the mark');
  await press(page, 'ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowRight');  // a trail
  await page.keyboard.up('Space');
  await page.waitForTimeout(300);
  await press(page, 'Backspace');  // erases the last point of the trail
  await press(page, '5');  // the outline

  const y = rawY(229);
  await expectCanvasOfScript(page, 'keys', [
    '100 168 11 0', '110 168 11 1', '110 168 11 0', '110 200 218 0',
    `500 253 ${y} 0`, `600 253 ${y} 1`, `610 253 ${y} 0`,
    `1000 253 ${y} 1`, `1050 254 ${y} 1`, `1100 255 ${y} 1`, `1150 256 ${y} 1`, `1200 257 ${y} 1`,
    `1250 258 ${y} 1`, `1300 258 ${y} 0`, `1700 258 ${y} 2`, `1710 258 ${y} 0`,
    '2100 216 11 0', '2110 216 11 1', '2110 216 11 0', `2110 258 ${y} 0`, '3500 close', '',
  ].join('\n'));

  await page.mouse.move(from.x + 5, from.y + 5);
  await mark.waitFor({state: 'hidden'});
});

test('the saved session plays back in the headless player to the screen on the page', async (t) => {
  const page = await newLessonPage(t);
  await clickScreen(page, 168, 5);  // lines and circles
  await page.waitForTimeout(300);
  await clickScreen(page, 200, 200);  // a probe point
  await page.waitForTimeout(300);
  const start = await pagePoint(page, 150, 250);
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  for (const x of [160, 175, 190, 205, 220]) {  // a drag
    const to = await pagePoint(page, x, x + 100);
    await page.mouse.move(to.x, to.y);
  }
  await page.mouse.up();
  await page.waitForTimeout(300);
  await clickScreen(page, 220, 320, 'right');  // erases the last point
  const shown = await settledCanvas(page);

  const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#save-session').click()]);
  assert.match(download.suggestedFilename(), new RegExp(`^equidistant-\\d{4}-\\d\\d-\\d\\d-\\d{4}-${kPupil}\\.txt$`));
  const saved = path.join(scratch, 'saved-session.txt');
  await download.saveAs(saved);
  const text = fs.readFileSync(saved, 'utf8');
  assert.match(text.trimEnd().split('\n').pop(), /^\d+(\.\d{1,3})? close$/);

  const {png, image} = headlessScreenOfScript('saved-session', text);
  const differing = differingPixels(shown, image);
  assert.equal(differing, 0, `the headless player's screen differs in ${differing} pixels (${png}, ${saved})`);
});

// A recording as the window or the page writes it: clicks, a drag, an erase.
const kRecording = [
  '# a recording', '100 168 5 0', '110 168 5 1', '160 168 5 0', '700 200 218 1', '750 200 218 0',
  '1300 150 272 1', '1320 160 283 1', '1340 175 300 1', '1360 190 316 1', '1400 190 316 0',
  '1900 400 327 2', '1950 400 327 0', '2600 close', '',
].join('\n');

test('a recording chosen on the page plays to the screen the headless player draws, and a bad one says where it is wrong',
     async (t) => {
  const page = await newLessonPage(t);
  const file = path.join(scratch, 'pupil.txt');
  fs.writeFileSync(file, kRecording);
  await page.setInputFiles('#replay-file', file);
  const status = page.locator('#replay-status');
  await status.waitFor({state: 'visible'});
  assert.match(await status.innerText(), /^再生中 0:0\d \/ 0:02/);
  await page.keyboard.press('4');  // four times the speed
  // The user's own click does nothing to the replay.
  await clickScreen(page, 456, 5);
  await page.waitForFunction(() => document.getElementById('replay-status').textContent.startsWith('再生終了'));
  assert.equal(await page.locator('#pointer-mark').isVisible(), true, 'the recorded pointer shows as the mark');
  await expectCanvasOfScript(page, 'replayed', kRecording);

  const bad = path.join(scratch, 'bad.txt');
  fs.writeFileSync(bad, '100 1 1 1\n50 1 1 0\n');
  await page.setInputFiles('#replay-file', bad);
  const notice = page.locator('#notice');
  await notice.waitFor({state: 'visible'});
  assert.match(await notice.innerText(), /bad\.txt:2: time 50 is before 100/);
});
