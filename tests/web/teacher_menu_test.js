// The teacher's tools on the pupil's page, in Chromium: one 「先生用」
// button among the pupil's own, a disclosure that opens and closes with the
// mouse and the keys (Escape closes it, the focus back on its button), a
// click elsewhere or Tab past the last tool closes it, and the tools it
// shows work: the guide opens beside the page, and the class report's view,
// once closed, hands the focus back to 「先生用」.
// Usage: node teacher_menu_test.js NATIVE_EQUIDISTANT WEB_DIR
'use strict';

const assert = require('node:assert/strict');
const {test} = require('node:test');

const {kWaitMs, newLessonPage} = require('./lesson_harness.js');

const state = (page) => page.evaluate(() => ({
  expanded: document.getElementById('teacher-open').getAttribute('aria-expanded'),
  shown: [...document.querySelectorAll('#toolbar button')].filter((b) => b.checkVisibility()).map((b) => b.id),
  focused: document.activeElement.id,
}));

async function expectState(page, expected, when) {
  const now = await state(page);
  for (const [key, value] of Object.entries(expected)) {
    if (key === 'tools') {
      const shown = ['guide', 'report-open'].filter((id) => now.shown.includes(id));
      assert.deepEqual(shown, value ? ['guide', 'report-open'] : [], `the tools shown ${when}`);
    } else {
      assert.equal(now[key], value, `${key} ${when}`);
    }
  }
}

test('the tools open and close from the mouse and the keys', async (t) => {
  const page = await newLessonPage(t);
  const shown = (await state(page)).shown;
  assert.ok(shown.includes('teacher-open') && shown.includes('save-session'), `the toolbar shows ${shown}`);
  await expectState(page, {expanded: 'false', tools: false}, 'at the start');

  const open = page.locator('#teacher-open');
  const steps = [
    {when: 'after Enter on 先生用', act: async () => {
      await open.focus();
      await page.keyboard.press('Enter');
    }, expected: {expanded: 'true', tools: true, focused: 'guide'}},
    {when: 'after Tab', act: () => page.keyboard.press('Tab'), expected: {tools: true, focused: 'report-open'}},
    {when: 'after Escape', act: () => page.keyboard.press('Escape'),
     expected: {expanded: 'false', tools: false, focused: 'teacher-open'}},
    {when: 'after Space', act: () => page.keyboard.press('Space'), expected: {expanded: 'true', tools: true}},
    {when: 'after Tab past the last tool', act: async () => {
      await page.keyboard.press('Tab');
      await page.keyboard.press('Tab');
    }, expected: {expanded: 'false', tools: false}},
    {when: 'after a click on 先生用', act: () => open.click(), expected: {expanded: 'true', tools: true}},
    {when: 'after a second click', act: () => open.click(), expected: {expanded: 'false', tools: false}},
    {when: 'after a click on the canvas', act: async () => {
      await open.click();
      await page.locator('#screen').click({position: {x: 5, y: 5}});
    }, expected: {expanded: 'false', tools: false}},
  ];
  for (const {when, act, expected} of steps) {
    await act();
    await expectState(page, expected, when);
  }
});

test('the guide opens beside the page, and the report hands the focus back to 先生用', async (t) => {
  const page = await newLessonPage(t);
  await page.locator('#teacher-open').click();
  const [guide] = await Promise.all([page.context().waitForEvent('page', {timeout: kWaitMs}),
                                     page.locator('#guide').click()]);
  await guide.waitForURL(/\/guide\.html/, {timeout: kWaitMs});
  await guide.close();
  await expectState(page, {expanded: 'false', tools: false, focused: 'teacher-open'}, 'after the guide');

  await page.keyboard.press('Enter');
  await page.locator('#report-open').click();
  await page.locator('#class-report[open]').waitFor({timeout: kWaitMs});
  await page.keyboard.press('Escape');
  await page.locator('#class-report').waitFor({state: 'hidden', timeout: kWaitMs});
  await expectState(page, {expanded: 'false', tools: false, focused: 'teacher-open'}, 'after the report');
});
