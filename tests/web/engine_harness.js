// What the page tests of every engine share: the engine named by
// EQUIDISTANT_ENGINE (chromium, webkit or firefox; chromium if unset)
// launched before a node:test file's tests and closed after, the built page
// served from a copy that carries the tests' own script, and the canvas
// compared with what the native headless player draws for the same clicks.
// A page's console errors and warnings, and its uncaught errors, fail the
// test that opened it: as the engine reports them where it can, and as the
// tests' script in the page catches them in every engine.
//   EQUIDISTANT_ENGINE=webkit node TEST.js NATIVE_EQUIDISTANT WEB_DIR
// One page at a time is open, with the engine's own page (engine_*.js):
//   {messages, goto, reload, evaluate, mouseClick, setFiles, setViewport, screenshot, close}
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {after, before} = require('node:test');

const {serve} = require('../../web/serve.js');
const {
  kWaitMs, headlessScript, headlessScreenOfScript, differingPixels, keepPicture, nativeBinary, webDir, scratch,
  removeScratch,
} = require('./headless_player.js');
const {canvasPixels, openLesson, sleep} = require('./engine_page.js');

const kEngines = {
  chromium: './engine_chromium.js',
  webkit: './engine_webkit.js',
  firefox: './engine_firefox.js',
};
const engineName = process.env.EQUIDISTANT_ENGINE || 'chromium';
assert.ok(kEngines[engineName], `no engine ${engineName}: one of ${Object.keys(kEngines).join(', ')}`);
// 'classic' or 'overlay' (EQUIDISTANT_SCROLLBARS), or the engine's own.
const scrollbars = process.env.EQUIDISTANT_SCROLLBARS || undefined;

const kViewport = {width: 1280, height: 832};
const kPupil = 'テスト';

// Runs before the page's scripts: the pupil's name, so that the lesson starts
// at once; the tones counted; the page's messages kept.
function testScript(pupil) {
  window.testMessages = [];
  for (const kind of ['error', 'warn']) {
    const original = console[kind];
    console[kind] = function (...args) {
      testMessages.push(`${kind}: ${args.join(' ')}`);
      return original.apply(this, args);
    };
  }
  addEventListener('error', (event) => testMessages.push(`error: ${event.message || event.target.outerHTML}`), true);
  addEventListener('unhandledrejection', (event) => testMessages.push(`unhandled: ${event.reason}`));
  window.tonesStarted = 0;
  const start = AudioScheduledSourceNode.prototype.start;
  AudioScheduledSourceNode.prototype.start = function (...args) {
    ++window.tonesStarted;
    return start.apply(this, args);
  };
  try {
    if (!localStorage.getItem('equidistant.pupil')) localStorage.setItem('equidistant.pupil', pupil);
  } catch {
    // a page from a file may have no storage
  }
}

// A copy of the built page in the scratch folder whose pages carry the
// tests' script first in their head.
function pageCopy(name) {
  const dir = path.join(scratch, name);
  fs.cpSync(webDir, dir, {recursive: true});
  const script = `<script>(${testScript})(${JSON.stringify(kPupil)});</script>`;
  for (const page of ['index.html', 'equidistant.html']) {
    const file = path.join(dir, page);
    fs.writeFileSync(file, fs.readFileSync(file, 'utf8').replace('<head>', `<head>\n${script}`));
  }
  return dir;
}

// The copy served on a server of its own, which `stop()` stops; `missing`
// lists what the browser asked it for in vain.
async function servedCopy(name) {
  const dir = pageCopy(name);
  const server = await serve(dir);
  const missing = [];
  server.on('request', (request, response) => response.on('finish', () => {
    if (response.statusCode === 404) missing.push(request.url);
  }));
  const stop = () => {
    server.close();
    server.closeAllConnections();
  };
  return {dir, url: `http://127.0.0.1:${server.address().port}/`, stop, missing};
}

let engine;
let served;

before(async () => {
  assert.ok(fs.existsSync(nativeBinary), `no native equidistant at ${nativeBinary}`);
  assert.ok(fs.existsSync(path.join(webDir, 'index.html')), `no built page in ${webDir}`);
  served = await servedCopy('served');
  engine = await require(kEngines[engineName]).launch({scrollbars});
});

after(async () => {
  await engine?.close();
  served?.stop();
  removeScratch();
});

// A fresh page, not opened yet, whose messages fail the test (but those that
// `expected` matches), as does a request for a file the served copy lacks;
// closed after it.
async function newPage(t, {viewport = kViewport, expected = /^$/} = {}) {
  const page = await engine.newPage({viewport});
  t.after(async () => {
    let inPage = [];
    try {
      inPage = await page.evaluate('window.testMessages || []');
    } catch {
      // the page has gone
    }
    await page.close();
    const messages = [...page.messages, ...inPage].filter((message) => !expected.test(message));
    assert.deepEqual(messages, [], 'the page reported errors or warnings');
    assert.deepEqual(served.missing.splice(0), [], 'the browser asked for files that are not there');
  });
  return page;
}

// A fresh page with the lesson started, at `at` (the served copy's address
// if not given).
async function newLessonPage(t, {at = served.url, ...options} = {}) {
  const page = await newPage(t, options);
  await openLesson(page, at);
  return page;
}

// Waits until the canvas shows what the headless player drew after `clicks`
// (or `script`); on failure leaves both pictures in the scratch folder.
async function expectCanvas(page, name, clicks, script = headlessScript(clicks)) {
  const expected = headlessScreenOfScript(`${engineName}-${name}`, script);
  const deadline = Date.now() + kWaitMs;
  let differing;
  for (;;) {
    differing = differingPixels(await canvasPixels(page), expected.image);
    if (differing === 0 || Date.now() > deadline) break;
    await sleep(50);
  }
  if (differing !== 0) {
    const dataUrl = await page.evaluate("document.getElementById('screen').toDataURL()");
    const shown = keepPicture(`${engineName}-${name}-canvas.png`, Buffer.from(dataUrl.split(',')[1], 'base64'));
    assert.fail(`${name}: ${differing} pixels differ from the headless player's (${shown} vs ${expected.png})`);
  }
}

const servedUrl = () => served.url;

module.exports = {engineName, newPage, newLessonPage, expectCanvas, pageCopy, servedCopy, servedUrl};
