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

const {differingPixels, expectCanvasOfScript, headlessScreenOfScript, kPupil, kWaitMs, newLessonPage, scratch} =
  require('./lesson_harness.js');
const {clickScreen, pagePoint, received, settledCanvasPixels} = require('./lesson_page.js');

const rawY = (y) => Math.round(y * 1.09);

// What the keys below do, done by hand for the headless player.
const kY = rawY(229);
const kByHand = [
  '100 168 11 0', '110 168 11 1', '110 168 11 0', '110 200 218 0',  // 4
  `500 253 ${kY} 0`, `600 253 ${kY} 1`, `610 253 ${kY} 0`,  // the arrows, Space
  `1000 253 ${kY} 1`, `1050 254 ${kY} 1`, `1100 255 ${kY} 1`, `1150 256 ${kY} 1`, `1200 257 ${kY} 1`,
  `1250 258 ${kY} 1`, `1300 258 ${kY} 0`, `1700 258 ${kY} 2`, `1710 258 ${kY} 0`,  // Space up, Backspace
  '2100 216 11 0', '2110 216 11 1', '2110 216 11 0', `2110 258 ${kY} 0`,  // 5
];
// Waits until the canvas shows what the headless player draws after the
// first `lines` lines by hand.
const showsLines = (page, lines) => expectCanvasOfScript(page, `keys-${lines}`, kByHand.slice(0, lines).join('\n') + '\n');

// Waits until the pointer mark is over the middle of screen pixel (x, y).
async function expectMarkAt(page, x, y) {
  const at = await pagePoint(page, x, y);
  await page.waitForFunction(({x, y}) => {
    const mark = document.getElementById('pointer-mark');
    const box = mark.getBoundingClientRect();
    return !mark.hidden && Math.abs(box.x + box.width / 2 - x) <= 1 && Math.abs(box.y + box.height / 2 - y) <= 1;
  }, at, {timeout: kWaitMs}).catch(async () => {
    const box = await page.locator('#pointer-mark').boundingBox();
    assert.fail(`the mark is at ${JSON.stringify(box)}, not over screen pixel (${x}, ${y})`);
  });
}

test('keys move the pointer, press its buttons and click menu items, with a mark over the canvas', async (t) => {
  const page = await newLessonPage(t);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the canvas has the focus at start');
  // The keys move the pointer from where the mouse left it: screen pixel (200, 200).
  const from = await pagePoint(page, 200, 200);
  await page.mouse.move(from.x, from.y);

  await page.keyboard.press('4');  // lines and circles
  for (const key of [...Array(5).fill('Shift+ArrowRight'), 'ArrowRight', 'ArrowRight', 'ArrowRight',
                     'Shift+ArrowDown', 'Shift+ArrowDown', 'Shift+ArrowDown', 'ArrowUp']) {
    await page.keyboard.press(key);
  }
  await expectMarkAt(page, 253, 229);  // the mark shows where the keys put the pointer

  await page.keyboard.press('Space');  // a probe point
  await showsLines(page, 7);
  await page.keyboard.down('Space');
  // A held button shows on the mark.
  await page.waitForFunction(() => document.getElementById('pointer-mark').dataset.buttons === '1');
  // A trail, one step at a time, each drawn before the next.
  for (let lines = 9; lines <= 13; ++lines) {
    await page.keyboard.press('ArrowRight');
    await showsLines(page, lines);
  }
  await page.keyboard.up('Space');
  await page.keyboard.press('Backspace');  // erases the last point of the trail
  await showsLines(page, 16);
  await page.keyboard.press('5');  // the outline
  await showsLines(page, kByHand.length);

  await page.mouse.move(from.x + 5, from.y + 5);
  await page.locator('#pointer-mark').waitFor({state: 'hidden'});
});

test('the saved session plays back in the headless player to the screen on the page', async (t) => {
  const page = await newLessonPage(t);
  // Each step taken by the lesson before the next.
  const click = async (x, y, button = 'left') => {
    await received(page, x, button === 'left' ? 1 : 2, () => clickScreen(page, x, y, button));
  };
  const moveTo = async (x, y) => {
    const to = await pagePoint(page, x, y);
    await page.mouse.move(to.x, to.y);
  };
  await click(168, 5);  // lines and circles
  await click(200, 200);  // a probe point
  await moveTo(150, 250);
  await received(page, 150, 1, () => page.mouse.down());
  for (const x of [160, 175, 190, 205, 220]) await received(page, x, 1, () => moveTo(x, x + 100));  // a drag
  await received(page, 220, 0, () => page.mouse.up());
  await click(220, 320, 'right');  // erases the last point
  const shown = await settledCanvasPixels(page);

  const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#save-session').click()]);
  assert.match(download.suggestedFilename(), new RegExp(`^equidistant-\\d{4}-\\d\\d-\\d\\d-\\d{6}-${kPupil}\\.txt$`));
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
  assert.match(await notice.innerText(), /bad\.txt:2: 時刻 50 が前の行の 100 より前です/);
});
