// 記録を保存 saves a session only once there is one: before the pupil's
// first move the button is off (for screen readers too) and says why, and a
// click downloads nothing;
// after it, the button saves the session. A new run starts empty again.
// Usage: node save_button_test.js NATIVE_EQUIDISTANT WEB_DIR
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const {test} = require('node:test');

const {newLessonPage} = require('./lesson_harness.js');
const {clickScreen, received} = require('./lesson_page.js');

test('記録を保存 downloads nothing before the lesson took any input, and the session after', async (t) => {
  const page = await newLessonPage(t);
  const downloads = [];
  page.on('download', (download) => downloads.push(download.suggestedFilename()));
  const save = page.locator('#save-session');
  const off = async () => await save.getAttribute('aria-disabled') === 'true';
  assert.equal(await off(), true, 'the button is on before any input');
  assert.match(await save.getAttribute('title'), /まだ何も操作していない/);
  await save.focus();
  await page.keyboard.press('Enter');

  await received(page, 200, 1, () => clickScreen(page, 200, 200));
  assert.equal(await off(), false, 'the button stays off after an input');
  assert.equal(await save.getAttribute('title'), '');
  const [download] = await Promise.all([page.waitForEvent('download'), save.click()]);
  assert.match(fs.readFileSync(await download.path(), 'utf8'), / 200 \d+ 1\n/);
  assert.deepEqual(downloads, [download.suggestedFilename()], 'a click on the button that was off downloaded');

  // Item 10 ends the run; the next one has nothing to save yet.
  await clickScreen(page, 456, 10);
  await page.locator('#restart').click();
  await page.waitForFunction(() => document.getElementById('save-session').getAttribute('aria-disabled') === 'true');
});
