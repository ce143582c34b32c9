// What a school's browsers must all do with the page, in the engine that
// EQUIDISTANT_ENGINE names (engine_harness.js): the start screen and clicks
// pixel for pixel as the headless player draws them, the beep, the session
// kept in IndexedDB across a reload, a replay with its controls, the class
// report's class.csv byte for byte as `equidistant --class` writes it, the
// page offline through its service worker, and the page in one file opened
// from the disk; and the teacher's guide, with an icon of its own.
// Usage: EQUIDISTANT_ENGINE=webkit node engines_lesson_test.js NATIVE_EQUIDISTANT WEB_DIR
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {test} = require('node:test');
const {pathToFileURL} = require('node:url');

const {engineName, expectCanvas, newLessonPage, newPage, pageCopy, servedCopy, servedUrl} =
  require('./engine_harness.js');
const {item, kCentre, scratch} = require('./headless_player.js');
const {clickElement, clickScreen, openLesson, waitFor} = require('./engine_page.js');
const {kFound, kFar, kBad, kAgain, recordings, nativeReport} = require('./class_recordings.js');

// Firefox has no sound device in a container: its AudioContext stays
// suspended, so no tone starts there, and the test holds the beep's sign.
const kSounds = engineName !== 'firefox';

test(`${engineName}: the start screen and clicks are the headless player's, and the centre ` +
     (kSounds ? 'beeps one tone' : 'lights the beep sign (no sound device)'), async (t) => {
  const page = await newLessonPage(t);
  assert.ok(await page.evaluate('lessonPage.firstFrameAt') > 0);
  await expectCanvas(page, 'start', []);
  await page.evaluate(`new MutationObserver(() => {
    if (document.getElementById('beep-sign').classList.contains('lit')) window.signLit = true;
  }).observe(document.getElementById('beep-sign'), {attributes: true})`);
  const steps = [
    {name: 'bisectors', click: item(6)},
    {name: 'lines-and-circle', click: item(4)},
    {name: 'probe', click: {x: 200, y: 200}},
    {name: 'centre', click: kCentre},
    {name: 'erase', click: {...kCentre, button: 'right'}},
  ];
  const done = [];
  for (const {name, click} of steps) {
    if (name === 'centre') assert.equal(await page.evaluate('lessonPage.beeps'), 0, 'a beep away from the centre');
    await clickScreen(page, click.x, click.y, click.button);
    done.push(click);
    await expectCanvas(page, `mouse-${name}`, done);
    if (name === 'centre') {
      await waitFor(page, 'lessonPage.beeps > 1 && window.signLit', 'the beep and its sign');
      if (kSounds) assert.equal(await page.evaluate('window.tonesStarted'), 1);
    }
  }
});

test(`${engineName}: the running session is kept in IndexedDB across a reload`, async (t) => {
  const page = await newLessonPage(t);
  const taps = [{x: 200, y: 200}, {x: 420, y: 300}];
  for (const [i, tap] of taps.entries()) {
    await clickScreen(page, tap.x, tap.y);
    await expectCanvas(page, `kept-tap-${i}`, taps.slice(0, i + 1));
  }
  const kept = `lessonPage.savedSessions().then((sessions) => sessions.length === 1 &&
    sessions[0].text.split('\\n').filter((line) => / 1$/.test(line)).length === ${taps.length})`;
  await waitFor(page, kept, 'both taps kept');
  await page.reload();
  await waitFor(page, 'window.lessonPage && lessonPage.frames > 0', 'the first frame after the reload');
  await waitFor(page, kept, 'both taps kept after the reload');
});

// A pupil's clicks, one every 700 ms from 0.5 s, in a recording of 20 s.
const kClickLines = Array.from({length: 12}, (_, i) => {
  const at = 500 + 700 * i;
  const [x, y] = [120 + 37 * i, Math.round((120 + 23 * (i % 5)) * 1.09)];
  return [`${at} ${x} ${y} 1`, `${at + 50} ${x} ${y} 0`];
}).flat();
const cutAt = (ms) => [...kClickLines.filter((line) => Number(line.split(' ')[0]) <= ms), `${ms} close`, ''].join('\n');

test(`${engineName}: a replay pauses, goes four times as fast and jumps to the screen of its recording cut there`,
     async (t) => {
  const recording = path.join(scratch, 'replayed.txt');
  fs.writeFileSync(recording, ['# equidistant recording', '# pupil: 再生', ...kClickLines, '20000 close', ''].join('\n'));
  const page = await newLessonPage(t);
  const status = (pattern) => waitFor(page,
    `new RegExp(${JSON.stringify(pattern)}).test(document.querySelector('#replay-status .state').textContent)`, `the status ${pattern}`);
  await page.setFiles('#replay-file', [recording]);
  await clickElement(page, '#replay-pause');
  await status('^一時停止 ');
  await clickElement(page, '#replay-speeds [data-speed="4"]');
  await status('\\(4倍速\\)$');
  assert.equal(await page.evaluate(`document.querySelector('[data-speed="4"]').getAttribute('aria-pressed')`), 'true');
  await page.evaluate(`(() => {
    const input = document.getElementById('replay-seek');
    input.value = '6000';
    input.dispatchEvent(new Event('change', {bubbles: true}));
  })()`);
  await status('^一時停止 0:06 / 0:20');
  await expectCanvas(page, 'replay-jump', [], cutAt(6000));
});

test(`${engineName}: the class report's class.csv is the one equidistant --class writes`, async (t) => {
  const dir = recordings(scratch);
  const nativeFile = nativeReport(dir);
  const page = await newLessonPage(t);
  await clickElement(page, '#report-open');
  await page.setFiles('#report-files', [kAgain[1], kBad, kFound, kFar, kAgain[0]].map((name) => path.join(dir, name)));
  await waitFor(page, `document.getElementById('report-actions').checkVisibility()`, 'the report');
  // The saved file as the page hands it to the browser, whose downloads
  // differ between engines.
  await page.evaluate(`(() => {
    const blobs = new Map();
    const createObjectURL = URL.createObjectURL;
    URL.createObjectURL = (blob) => {
      const url = createObjectURL(blob);
      blobs.set(url, blob);
      return url;
    };
    HTMLAnchorElement.prototype.click = function () {
      blobs.get(this.href).arrayBuffer().then((bytes) => {
        window.saved = {name: this.download, bytes: Array.from(new Uint8Array(bytes))};
      });
    };
  })()`);
  await clickElement(page, '#report-save-csv');
  await waitFor(page, 'window.saved', 'class.csv saved');
  const {name, bytes} = await page.evaluate('window.saved');
  assert.equal(name, 'class.csv');
  const csv = Buffer.from(bytes);
  assert.ok(csv.equals(nativeFile('class.csv')), `class.csv differs:\n${csv}\n${nativeFile('class.csv')}`);
});

test(`${engineName}: after one visit the lesson starts from the service worker with the server gone`, async (t) => {
  const {url, stop} = await servedCopy('offline');
  const page = await newPage(t);
  await openLesson(page, url);
  await waitFor(page, 'navigator.serviceWorker.controller', 'the service worker');
  await waitFor(page, `caches.keys().then((names) => names.length > 0)`, 'the cache');
  stop();
  await page.reload();
  await waitFor(page, 'window.lessonPage && lessonPage.frames > 0', 'the first frame offline');
  await expectCanvas(page, 'offline-start', []);
  await clickScreen(page, item(6).x, item(6).y);
  await expectCanvas(page, 'offline-bisectors', [item(6)]);
});

// The page opened straight from a file: where the engine lets it load the
// lesson beside it (Firefox) the lesson runs; elsewhere it says why in the
// console, and offers the page in one file, never a reload, whose button
// opens that, where the lesson runs.
test(`${engineName}: the page opened from a file runs the lesson, or offers the page in one file, which runs it`,
     async (t) => {
  // The failed load of the .wasm, as the page and the engine report it.
  const failedLoad = /^error: (equidistant: .*file:\/\/|Access to fetch at 'file:.*\.wasm' |Failed to load resource: net::ERR_FAILED$)/;
  const page = await newPage(t, {expected: failedLoad});
  await page.goto(pathToFileURL(path.join(pageCopy('file'), 'index.html')).href);
  const message = `document.getElementById('message').checkVisibility()`;
  await waitFor(page, `${message} || window.lessonPage && lessonPage.frames > 0`, 'the lesson or the message');
  if (await page.evaluate(message)) {
    const text = await page.evaluate(`document.getElementById('message').innerText`);
    assert.match(text, /ウェブサーバーから開くか、1つのファイルにまとめた版（equidistant\.html）を開いてください/);
    assert.doesNotMatch(text, /再読み込み|もう一度読み込んで/);
    await clickElement(page, '#restart');
    const started = `location.pathname.endsWith('/equidistant.html') && window.lessonPage && lessonPage.frames > 0`;
    await waitFor(page, started, 'the page in one file');
    assert.equal(await page.evaluate(message), false, 'the page in one file cannot run the lesson either');
  }
  await expectCanvas(page, 'file-start', []);
  await clickScreen(page, item(6).x, item(6).y);
  await expectCanvas(page, 'file-bisectors', [item(6)]);
});

test(`${engineName}: the teacher's guide opens with an icon of its own`, async (t) => {
  const page = await newPage(t);
  await page.goto(`${servedUrl()}guide.html`);
  await waitFor(page, `document.readyState === 'complete' && document.querySelector('link[rel=icon]')`, 'the guide');
});
