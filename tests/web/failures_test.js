// When the page cannot run the lesson, it says why on the page, in Japanese,
// with a button to load it again, and gives the details in the console.
// Usage: node failures_test.js NATIVE_EQUIDISTANT WEB_DIR
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {after, before, test} = require('node:test');
const {pathToFileURL} = require('node:url');

const {serve} = require('../../web/serve.js');
const {launchChromium} = require('./chromium.js');

const webDir = path.resolve(process.argv[3] || process.env.EQUIDISTANT_WEB_DIR || '');
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'equidistant-failures-'));

// A copy of the built page, changed by `change(dir)`.
function brokenPage(name, change) {
  const dir = path.join(scratch, name);
  fs.cpSync(webDir, dir, {recursive: true});
  change(dir);
  return dir;
}

const wasm = (dir) => path.join(dir, 'equidistant.wasm');
const kCases = [
  {name: 'no WebAssembly', words: /WebAssembly に対応していません/, details: /no WebAssembly/,
   init: 'delete window.WebAssembly;'},
  {name: 'the .wasm missing', words: /サーバーにありません/, details: /HTTP 404/,
   dir: () => brokenPage('missing', (dir) => fs.rmSync(wasm(dir)))},
  {name: 'the .wasm cut short', words: /壊れているか、途中で切れています/, details: /does not compile/,
   dir: () => brokenPage('cut', (dir) => fs.truncateSync(wasm(dir), fs.statSync(wasm(dir)).size >> 1))},
  {name: 'the page opened from a file', words: /ファイルから直接開いた/, details: /file:\/\//, fromFile: true},
];

let browser;
before(async () => { browser = await launchChromium(); });
after(async () => {
  await browser?.close();
  fs.rmSync(scratch, {recursive: true});
});

for (const {name, words, details, init, dir, fromFile} of kCases) {
  test(`${name}: the page says why it cannot start`, async (t) => {
    const served = dir ? dir() : webDir;
    let server = null;
    let url = pathToFileURL(path.join(served, 'index.html')).href;
    if (!fromFile) {
      server = await serve(served);
      url = `http://127.0.0.1:${server.address().port}/`;
    }
    const context = await browser.newContext();
    t.after(async () => {
      await context.close();
      server?.close();
    });
    const page = await context.newPage();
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
    assert.equal(await page.locator('#restart').innerText(), '再読み込み');
    assert.ok(consoleErrors.some((line) => details.test(line)), `no details in the console: ${consoleErrors}`);
  });
}
