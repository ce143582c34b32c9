// The page on touch screens, in Chromium with touch emulated: a pupil types
// a name on the tablet's keyboard, taps はじめる and then the lesson, and
// nothing moves, neither the canvas nor the bar under it (whose toolbar only
// gains the button with the name); the hint speaks of touch throughout. A
// key pressed on the canvas brings the keys' hint, in the same place. Phone
// upright and tablet on its side.
// Usage: node touch_layout_test.js NATIVE_EQUIDISTANT WEB_DIR
'use strict';

const assert = require('node:assert/strict');
const {test} = require('node:test');

const {kCentre, newLessonPage} = require('./lesson_harness.js');
const {pagePoint} = require('./lesson_page.js');

const kSizes = [[390, 844], [1180, 820]];

const layout = (page) => page.evaluate(() => {
  const box = (id) => {
    const {x, y, width, height} = document.getElementById(id).getBoundingClientRect();
    return {x, y, width, height};
  };
  return {
    canvas: box('screen'), bar: box('bar'),
    hint: [...document.querySelectorAll('#hint [data-input]')].filter((hint) => !hint.hidden)
      .map((hint) => hint.dataset.input).join(' '),
  };
});

async function tapScreen(page, cdp, x, y) {
  const point = await pagePoint(page, x, y);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{id: 1, ...point}]});
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}

for (const [width, height] of kSizes) {
  test(`${width}×${height}, touch: nothing moves from the name typed to the first tap and a key`, async (t) => {
    const page = await newLessonPage(t, {viewport: {width, height}, hasTouch: true, isMobile: true, pupil: null});
    const cdp = await page.context().newCDPSession(page);
    const form = page.locator('#pupil-form');
    await form.waitFor();
    await page.waitForFunction(() => !document.documentElement.classList.contains('before-first-frame'));
    const start = await layout(page);
    assert.equal(start.hint, 'touch', 'the hint at the start');

    const steps = [
      {step: 'the name typed', hint: 'touch', act: async () => {
        await page.locator('#pupil-name').tap();
        await page.keyboard.type('さくら');
        await page.keyboard.press('Backspace');
      }},
      {step: 'はじめる tapped', hint: 'touch', act: async () => {
        await form.locator('button[type=submit]').tap();
        await form.waitFor({state: 'hidden'});
      }},
      {step: 'the first tap on the lesson', hint: 'touch', act: async () => {
        const taken = await page.evaluate(() => lessonSession.text().split('\n').length);
        await tapScreen(page, cdp, kCentre.x, kCentre.y);
        await page.waitForFunction((before) => lessonSession.text().split('\n').length > before, taken);
      }},
      {step: 'a key on the canvas', hint: 'keys', act: () => page.keyboard.press('ArrowRight')},
    ];
    for (const {step, hint, act} of steps) {
      await act();
      const now = await layout(page);
      assert.equal(now.hint, hint, `the hint after ${step}`);
      assert.deepEqual(now.canvas, start.canvas, `the canvas moved after ${step}`);
      assert.deepEqual(now.bar, start.bar, `the bar under it changed after ${step}`);
    }
  });
}
