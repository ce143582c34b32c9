// What the page tests share: the built page served and opened in Chromium,
// and the canvas compared with what the native headless player draws for the
// same clicks. Requiring it from a node:test file starts the server and the
// browser before that file's tests and stops them after.
//   node TEST.js NATIVE_EQUIDISTANT WEB_DIR
//   (or EQUIDISTANT_NATIVE and EQUIDISTANT_WEB_DIR in the environment)
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {after, before} = require('node:test');

const {serve} = require('../../web/serve.js');
const {launchChromium} = require('./chromium.js');
const {kViewport, openLesson, canvasPixels} = require('./lesson_page.js');
const {
  kWaitMs, item, kCentre, headlessScript, headlessScreen, headlessScreenOfScript, differingPixels, keepPicture,
  nativeBinary, webDir, scratch, removeScratch,
} = require('./headless_player.js');

// Waits until the canvas shows what the headless player drew after `clicks`;
// on failure leaves both pictures in the scratch folder.
async function expectCanvas(page, name, clicks) {
  await expectCanvasOfScript(page, name, headlessScript(clicks));
}

// The same for any script.
async function expectCanvasOfScript(page, name, scriptText) {
  const expected = headlessScreenOfScript(name, scriptText);
  const deadline = Date.now() + kWaitMs;
  let differing;
  for (;;) {
    differing = differingPixels(await canvasPixels(page), expected.image);
    if (differing === 0 || Date.now() > deadline) break;
    await page.waitForTimeout(50);
  }
  if (differing !== 0) {
    const dataUrl = await page.evaluate(() => document.getElementById('screen').toDataURL());
    const shown = keepPicture(`${name}-canvas.png`, Buffer.from(dataUrl.split(',')[1], 'base64'));
    assert.fail(`${name}: ${differing} pixels differ from the headless player's (${shown} vs ${expected.png})`);
  }
}

// Counts the tones the page starts.
function spyOnSound() {
  window.tonesStarted = 0;
  const start = AudioScheduledSourceNode.prototype.start;
  AudioScheduledSourceNode.prototype.start = function (...args) {
    ++window.tonesStarted;
    return start.apply(this, args);
  };
}

let server;
let browser;
let url;

before(async () => {
  assert.ok(fs.existsSync(nativeBinary), `no native equidistant at ${nativeBinary}`);
  assert.ok(fs.existsSync(path.join(webDir, 'index.html')), `no built page in ${webDir}`);
  server = await serve(webDir);
  url = `http://127.0.0.1:${server.address().port}/`;
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  server?.close();
  removeScratch();
});

// A copy of the built page in the scratch folder, changed by `change(dir)`,
// on a server of its own, which `stop()` stops.
async function servedCopy(name, change = () => {}) {
  const dir = path.join(scratch, name);
  fs.cpSync(webDir, dir, {recursive: true});
  change(dir);
  const server = await serve(dir);
  const stop = () => {
    server.close();
    server.closeAllConnections();
  };
  return {dir, url: `http://127.0.0.1:${server.address().port}/`, stop};
}

// The name the page knows at first, so that the lesson starts at once;
// `pupil: null` leaves the page to ask for it.
const kPupil = 'テスト';

// A fresh page in a context of its own (of `browser`, if given, else the
// file's browser), not opened yet, and the lesson's address. Its console
// errors and warnings fail the test, unless the test breaks the page on
// purpose (`pageBroken`); `offlineRequests` and `expectedMessages` as for
// failOnMessages.
async function newPage(t, {pupil = kPupil, browser: from = browser, pageBroken = false, offlineRequests = false,
                           expectedMessages = [], ...options} = {}) {
  const context = await from.newContext({viewport: kViewport, ...options});
  t.after(() => context.close());
  if (pupil) {
    await context.addInitScript((name) => {
      try {
        if (!localStorage.getItem('equidistant.pupil')) localStorage.setItem('equidistant.pupil', name);
      } catch {
        // about:blank has no storage
      }
    }, pupil);
  }
  const page = await context.newPage();
  if (!pageBroken) failOnMessages(t, page, offlineRequests, expectedMessages);
  return {page, url};
}

// Fails the test when the page reports an error or a warning in the console,
// or throws one. `offlineRequests`: the test takes the page offline, and the
// browser's report of a request that found no network is no fault of the
// page's. `expectedMessages`: patterns of the messages the test brings
// about on purpose (a full store's warning).
function failOnMessages(t, page, offlineRequests, expectedMessages = []) {
  const messages = [];
  page.on('pageerror', (error) => messages.push(error.message));
  page.on('console', (message) => {
    if (!['error', 'warning'].includes(message.type())) return;
    if (offlineRequests && /net::ERR_INTERNET_DISCONNECTED/.test(message.text())) return;
    if (expectedMessages.some((pattern) => pattern.test(message.text()))) return;
    messages.push(`${message.type()}: ${message.text()}`);
  });
  t.after(() => assert.deepEqual(messages, [], 'the page reported errors or warnings'));
}

// A fresh page with the lesson started (with `pupil: null`, the page opened
// and asking for the name). `initScript`, if given, runs in the page before
// the page's own scripts; `at`, if given, is the address to open instead of
// the test's server's.
async function newLessonPage(t, {initScript, at = url, ...options} = {}) {
  const {page} = await newPage(t, options);
  await page.addInitScript(spyOnSound);
  if (initScript) await page.addInitScript(initScript);
  if (options.pupil === null) await page.goto(at);
  else await openLesson(page, at);
  return page;
}

module.exports = {
  kWaitMs, item, kCentre, kPupil, headlessScreen, headlessScreenOfScript, differingPixels, expectCanvas,
  headlessScript,
  expectCanvasOfScript, keepPicture, nativeBinary, newPage, newLessonPage, scratch, servedCopy, webDir,
};
