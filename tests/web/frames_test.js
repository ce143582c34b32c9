// The page shows whole frames only: its first frame is the complete start
// screen, and a menu item held down shows highlighted from the first frame
// that changes on, never with the labels redrawn halfway.
// Usage: node frames_test.js NATIVE_EQUIDISTANT WEB_DIR
'use strict';

const assert = require('node:assert/strict');
const {test} = require('node:test');

const {item, headlessScreen, expectCanvas, newLessonPage} = require('./lesson_harness.js');
const {pagePoint} = require('./lesson_page.js');

// FNV-1a over the red, green and blue of every pixel of RGBA bytes: in the
// page for each frame it puts on the canvas, here for the headless player's.
function frameHash(rgba) {
  let hash = 0x811c9dc5;
  for (let i = 0; i < rgba.length; ++i) {
    if (i % 4 === 3) continue;
    hash = Math.imul(hash ^ rgba[i], 0x01000193) >>> 0;
  }
  return hash;
}

// Records the hash of every frame the page draws on its canvas.
const kRecordFrames = `${frameHash}
window.frameHashes = [];
const putImageData = CanvasRenderingContext2D.prototype.putImageData;
CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
  frameHashes.push(frameHash(image.data));
  return putImageData.call(this, image, ...rest);
};`;

const headlessHash = (name, clicks) => frameHash(headlessScreen(name, clicks).image.data);

test('the first frame on the page is the whole start screen', async (t) => {
  const page = await newLessonPage(t, {initScript: kRecordFrames});
  const [first] = await page.evaluate(() => frameHashes);
  assert.equal(first, headlessHash('start', []), 'the first frame differs from the start screen');
});

test('a menu item held down shows highlighted in every frame from the first that changes', async (t) => {
  const page = await newLessonPage(t, {initScript: kRecordFrames});
  const start = headlessHash('start', []);
  const chosen = headlessHash('item-3', [item(3)]);
  await expectCanvas(page, 'start', []);
  const point = await pagePoint(page, item(3).x, item(3).y);
  await page.mouse.move(point.x, point.y);
  await page.mouse.down();
  // Held for half a second of lesson clock after the press first showed:
  // many passes of the lesson's menu test, each drawn.
  await page.waitForFunction((start) => frameHashes.length > 0 && frameHashes[frameHashes.length - 1] !== start, start);
  const shownAt = await page.evaluate(() => lessonPage.lessonClock);
  await page.waitForFunction((shownAt) => lessonPage.lessonClock >= shownAt + 500000, shownAt);
  await page.mouse.up();
  await expectCanvas(page, 'item-3', [item(3)]);

  const frames = await page.evaluate(() => frameHashes);
  const shownStart = frames.indexOf(start);
  const firstChanged = frames.findIndex((hash, i) => i > shownStart && hash !== start);
  assert.ok(shownStart >= 0 && firstChanged > shownStart, 'no frame showed the click after the start screen');
  const others = frames.slice(firstChanged).filter((hash) => hash !== chosen);
  assert.deepEqual(others, [], `of ${frames.length - firstChanged} frames after the press, some showed another picture`);
});
