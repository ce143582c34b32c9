// The page opened straight from a file cannot load the lesson beside it: it
// offers what helps, the page in one file (or a web server), never a reload,
// and its button opens the page in one file, where the lesson runs.
// Usage: node file_page_test.js NATIVE_EQUIDISTANT WEB_DIR
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const {test} = require('node:test');
const {pathToFileURL} = require('node:url');

const {newPage, webDir} = require('./lesson_harness.js');

test('a page opened from a file offers the page in one file, which runs the lesson', async (t) => {
  const {page} = await newPage(t);
  await page.goto(pathToFileURL(path.join(webDir, 'index.html')).href);
  const message = page.locator('#message');
  await message.waitFor({state: 'visible'});
  const text = await message.innerText();
  assert.match(text, /ウェブサーバーから開くか、1つのファイルにまとめた版（equidistant\.html）を開いてください/);
  assert.doesNotMatch(text, /再読み込み|もう一度読み込んで/);

  await page.locator('#restart').click();
  await page.waitForURL(/\/equidistant\.html$/);
  await page.waitForFunction(() => window.lessonPage && window.lessonPage.frames > 0);
  assert.equal(await message.isVisible(), false, 'the page in one file cannot run the lesson either');
});
