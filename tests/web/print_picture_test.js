// The page's picture for print, in Chromium: the button downloads, for the
// session on show, the very figure `equidistant --print-picture` writes for
// it, pixel for pixel, and the band under it with the pupil's name and the
// day in it (in the browser's font, the command's in the lesson's glyphs).
// Usage: node print_picture_test.js NATIVE_EQUIDISTANT WEB_DIR
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const {test} = require('node:test');
const {PNG} = require('pngjs');

const {item, kCentre, expectCanvas, keepPicture, newLessonPage} = require('./lesson_harness.js');
const {headlessPicture} = require('./headless_player.js');
const {clickScreen} = require('./lesson_page.js');

// The picture the native command writes for a session's text.
const nativePrintPicture = (name, sessionText) => headlessPicture(name, sessionText, '--print-picture');

test('the picture for print: the native figure of the same session, the pupil and the day under it', async (t) => {
  const page = await newLessonPage(t);
  // The bisectors, the outline, lines and circles in white; probe points in cyan.
  const clicks = [item(6), item(5), item(4), {x: 200, y: 200}, kCentre];
  for (let done = 1; done <= clicks.length; ++done) {
    await clickScreen(page, clicks[done - 1].x, clicks[done - 1].y);
    await expectCanvas(page, `print-picture-${done}`, clicks.slice(0, done));
  }

  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#print-picture')]);
  assert.match(download.suggestedFilename(), /^equidistant-print-\d{4}-\d\d-\d\d-\d{6}\.png$/);
  const bytes = fs.readFileSync(await download.path());
  const downloaded = PNG.sync.read(bytes);
  const native = nativePrintPicture('print-picture-native', await page.evaluate(() => lessonSession.text()));
  assert.deepEqual([downloaded.width, downloaded.height], [native.image.width, native.image.height]);
  assert.deepEqual([downloaded.width, downloaded.height], [2560, 1600 + 24 * 4]);
  const figureBytes = 2560 * 1600 * 4;
  let ink = 0;
  for (let i = figureBytes; i < downloaded.data.length; i += 4) ink += downloaded.data[i] < 128 ? 1 : 0;
  assert.ok(ink > 1000, `the band under the figure holds no caption (${ink} dark pixels)`);
  let differing = 0;
  for (let i = 0; i < figureBytes; i += 4) {
    for (let c = 0; c < 3; ++c) {
      if (downloaded.data[i + c] !== native.image.data[i + c]) {
        ++differing;
        break;
      }
    }
  }
  if (differing) {
    const shown = keepPicture('print-picture-page.png', bytes);
    assert.fail(`${differing} pixels of the page's picture for print differ (${shown} vs ${native.png})`);
  }
});
