// When the page cannot run the lesson, it says why on the page, in Japanese,
// with a button for what can help (loading it again, or for a page opened
// from a file the page in one file), and gives the details in the console.
// Usage: node failures_test.js NATIVE_EQUIDISTANT WEB_DIR
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {test} = require('node:test');
const {pathToFileURL} = require('node:url');

const {newPage, servedCopy, webDir} = require('./lesson_harness.js');

const wasm = (dir) => path.join(dir, 'equidistant.wasm');
// `copy`: the name of a copy of the built page, and how it is changed.
const kCases = [
  {name: 'no WebAssembly', words: /WebAssembly に対応していません/, details: /no WebAssembly/,
   init: 'delete window.WebAssembly;'},
  {name: 'the .wasm missing', words: /サーバーにありません/, details: /HTTP 404/,
   copy: ['missing', (dir) => fs.rmSync(wasm(dir))]},
  {name: 'the .wasm cut short', words: /壊れているか、途中で切れています/, details: /does not compile/,
   copy: ['cut', (dir) => fs.truncateSync(wasm(dir), fs.statSync(wasm(dir)).size >> 1)]},
  {name: 'the page opened from a file', words: /ファイルから直接開いた/, details: /file:\/\//, fromFile: true,
   button: '1つのファイルにまとめた版を開く'},
];

for (const {name, words, details, init, copy, fromFile, button = '再読み込み'} of kCases) {
  test(`${name}: the page says why it cannot start`, async (t) => {
    const {page, url: servedUrl} = await newPage(t, {pageBroken: true});
    let url = fromFile ? pathToFileURL(path.join(webDir, 'index.html')).href : servedUrl;
    if (copy) {
      const served = await servedCopy(...copy);
      t.after(served.stop);
      url = served.url;
    }
    const consoleErrors = [];
    page.on('console', (message) => {
      if (message.type() === 'error') consoleErrors.push(message.text());
    });
    if (init) await page.addInitScript(init);
    await page.goto(url);
    const message = page.locator('#message');
    await message.waitFor({state: 'visible'});
    const text = await message.innerText();
    assert.match(text, /このページではレッスンを始められません/);
    assert.match(text, words);
    assert.equal(await page.locator('#restart').innerText(), button);
    assert.ok(consoleErrors.some((line) => details.test(line)), `no details in the console: ${consoleErrors}`);
  });
}
