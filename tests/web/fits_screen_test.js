// The page on the screens schools have, in the engine that
// EQUIDISTANT_ENGINE names, with the scrollbars that EQUIDISTANT_SCROLLBARS
// names (classic, which take width from the page, or overlay): the canvas
// and every button under it inside the visible area, nothing to scroll
// sideways, the canvas 16:10 and as large as leaves the bar in view; and
// the canvas keeps its size whichever input the hint under it speaks of.
// EQUIDISTANT_SHOTS=DIR keeps a screenshot of each size there.
// Usage: EQUIDISTANT_ENGINE=firefox node fits_screen_test.js NATIVE_EQUIDISTANT WEB_DIR
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const {test} = require('node:test');

const {engineName, newLessonPage} = require('./engine_harness.js');
const {waitFor} = require('./engine_page.js');

// MiniBrowser's window cannot be made narrower than 447 px: WebKit tries
// the phone on its side.
const kNarrowest = engineName === 'webkit' ? [844, 390] : [390, 844];
const kSizes = [[1366, 768], [1280, 800], [1180, 740], [1024, 768], [1024, 640], [810, 1080], kNarrowest];
const kScrollbars = process.env.EQUIDISTANT_SCROLLBARS || 'default';
const kSpareRoom = 40;  // px of the screen's height

// The page's boxes as the viewport shows them, and how wide the scrollbar is.
const kLayout = `(() => {
  const root = document.documentElement;
  const box = (element) => {
    const {left, top, right, bottom, width, height} = element.getBoundingClientRect();
    return {left, top, right, bottom, width, height};
  };
  return {
    viewport: {width: innerWidth, height: innerHeight},
    visible: {width: root.clientWidth, height: root.clientHeight},
    scrollbar: innerWidth - root.clientWidth,
    scrollWidth: root.scrollWidth,
    canvas: box(document.getElementById('screen')),
    bar: box(document.getElementById('bar')),
    buttons: [...document.querySelectorAll('#toolbar button')].filter((b) => b.checkVisibility())
      .map((b) => ({id: b.id, ...box(b)})),
  };
})()`;

const inside = (rect, {width, height}) =>
  rect.left >= 0 && rect.top >= 0 && rect.right <= width + 0.5 && rect.bottom <= height + 0.5;

test(`${engineName}, ${kScrollbars} scrollbars: the lesson and its buttons fit ` +
     `${kSizes.map(([width, height]) => `${width}×${height}`).join(', ')}`, async (t) => {
  const page = await newLessonPage(t, {viewport: {width: kSizes[0][0], height: kSizes[0][1]}});
  for (const [width, height] of kSizes) {
    const size = `${width}×${height}`;
    await page.setViewport({width, height});
    await waitFor(page, `innerWidth === ${width} && innerHeight === ${height}`, `the viewport at ${size}`);
    await page.reload();
    await waitFor(page, `window.lessonPage && lessonPage.frames > 0 &&
      !document.documentElement.classList.contains('before-first-frame')`, `the page at ${size}`);
    const layout = await page.evaluate(kLayout);
    const {visible, canvas, bar} = layout;
    if (kScrollbars === 'classic') assert.ok(layout.scrollbar > 0, `${size}: no classic scrollbar`);
    if (kScrollbars === 'overlay') assert.equal(layout.scrollbar, 0, `${size}: the scrollbar takes width`);
    assert.ok(layout.scrollWidth <= visible.width, `${size}: the page scrolls sideways (${layout.scrollWidth} px)`);
    assert.ok(inside(canvas, visible), `${size}: the canvas ${JSON.stringify(canvas)} is not all in view`);
    for (const button of layout.buttons) {
      assert.ok(inside(button, visible), `${size}: #${button.id} ${JSON.stringify(button)} is not all in view`);
    }
    assert.ok(Math.abs(canvas.width * 10 - canvas.height * 16) <= 16, `${size}: the canvas is not 16:10`);
    // As large as it can be: as wide as the page, or as tall as leaves the
    // bar in view. The room kept for the bar follows the page's width, not
    // the bar's lines, so some of it may stay unused: at most kSpareRoom.
    const unused = visible.height - canvas.height - bar.height;
    assert.ok(canvas.width >= visible.width - 1 || unused <= kSpareRoom,
              `${size}: the canvas ${canvas.width}×${canvas.height} could be larger (${unused} px unused)`);
    if (process.env.EQUIDISTANT_SHOTS) {
      await page.screenshot(path.join(process.env.EQUIDISTANT_SHOTS, `${engineName}-${kScrollbars}-${size}.png`));
    }
    // The hint as the keys or a touch leave it (web/input_hint.js): the
    // canvas stays as it is, and the buttons stay in view.
    for (const input of ['keys', 'touch']) {
      const shown = await page.evaluate(`(() => {
        for (const hint of document.querySelectorAll('#bar [data-input]')) {
          hint.hidden = !hint.dataset.input.split(' ').includes('${input}');
        }
        return ${kLayout};
      })()`);
      assert.deepEqual(shown.canvas, canvas, `${size}: the canvas changed with the hint for ${input}`);
      for (const button of shown.buttons) {
        assert.ok(inside(button, visible), `${size}, ${input}: #${button.id} ${JSON.stringify(button)} is not all in view`);
      }
    }
  }
});
