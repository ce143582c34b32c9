// The page as a pupil of a live class, in Chromium, against the real class
// server on 127.0.0.1: it joins with the class code of its address, says
// whether it reaches the teacher, goes offline and back on with its lesson
// going on, and the server's copy of its session is byte for byte the one the
// page keeps. Over a WebSocket, and over POST where WebSockets cannot open.
// Without ?class the page does none of it.
// Usage: node live_pupil_test.js NATIVE_EQUIDISTANT WEB_DIR
'use strict';

const assert = require('node:assert/strict');
const {execFileSync, spawn} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const readline = require('node:readline');
const {test} = require('node:test');

const {item, kWaitMs, nativeBinary, newLessonPage, scratch, webDir} = require('./lesson_harness.js');
const {clickScreen, received} = require('./lesson_page.js');

// `equidistant --live` serving the built page, once it has told its
// addresses; `stop()` ends it.
async function startClass(t, name) {
  const data = path.join(scratch, `${name}-data`);
  const server = spawn(nativeBinary, ['--live', '--port', '0', '--data', data, '--page', webDir, '--no-browser'],
                       {stdio: ['ignore', 'pipe', 'inherit']});
  const lines = readline.createInterface({input: server.stdout});
  const urls = {};
  const told = new Promise((resolve, reject) => {
    lines.on('line', (line) => {
      const found = line.match(/^(pupils|teacher) (\S+)$/);
      if (found) urls[found[1]] = found[2];
      if (urls.pupils && urls.teacher) resolve();
    });
    server.on('exit', (code) => reject(new Error(`the class server ended (${code}) before it told its addresses`)));
  });
  const late = setTimeout(() => server.kill(), kWaitMs);
  await told;
  clearTimeout(late);
  const ended = new Promise((resolve) => server.on('exit', resolve));
  t.after(async () => {
    server.kill();
    await ended;
  });
  // The pupils' address names the laptop on the network: the test takes the
  // loopback instead.
  const pupils = new URL(urls.pupils);
  const teacher = (action) => fetch(new URL(action, urls.teacher), {method: 'POST'}).then((answer) => {
    assert.equal(answer.status, 200, `the teacher's ${action}`);
  });
  return {url: `http://127.0.0.1:${pupils.port}/?class=${pupils.searchParams.get('class')}`, data, teacher};
}

// Every session the server stored, as --live-export writes them.
function exported(data, name) {
  const out = path.join(scratch, `${name}-export`);
  fs.rmSync(out, {recursive: true, force: true});
  execFileSync(nativeBinary, ['--live-export', data, out]);
  return fs.readdirSync(out, {recursive: true}).map((file) => path.join(out, file))
    .filter((file) => fs.statSync(file).isFile()).map((file) => fs.readFileSync(file, 'utf8'));
}

const expectState = (page, state) => page.waitForFunction(
  (state) => document.getElementById('live-status').dataset.state === state, state, {timeout: kWaitMs});

// Waits until the server has stored the whole session the page ended, and
// returns the page's own kept copy.
async function endAndStore(page) {
  await clickScreen(page, item(10).x, item(10).y);  // the lesson's end
  await page.locator('#restart').waitFor({timeout: kWaitMs});
  await page.waitForFunction(() => lessonSession.runningId() === null && Object.keys(liveLink.stored()).length === 0,
                             null, {timeout: kWaitMs});
  const [kept] = await page.evaluate(() => lessonPage.savedSessions());
  return kept.text;
}

// The transports: the WebSocket, and POST where a WebSocket cannot be made.
const kNoSocket = () => {
  window.WebSocket = function () { throw new Error('no WebSockets on this network'); };
};

for (const [transport, initScript] of [['WebSocket', undefined], ['POST', kNoSocket]]) {
  test(`over ${transport}, the page goes offline and back, and the server's copy is the page's session`, async (t) => {
    const name = `live-${transport}`;
    const {url, data} = await startClass(t, name);
    const page = await newLessonPage(t, {pupil: '1組07 速水', initScript, at: url, offlineRequests: true});
    await expectState(page, 'connected');
    assert.equal(await page.locator('#live-status').innerText(), '先生とつながっています');

    await received(page, 300, 1, () => clickScreen(page, 300, 285));
    await page.context().setOffline(true);
    await expectState(page, 'offline');
    assert.equal(await page.locator('#live-status').innerText(), 'つながっていません。記録はこの端末に残っています');
    // The lesson goes on, recorded on the page alone.
    await received(page, 120, 1, () => clickScreen(page, 120, 200));
    await received(page, 500, 1, () => clickScreen(page, 500, 90));
    const [offline] = Object.values(await page.evaluate(() => liveLink.stored()));
    assert.ok(offline.acked < offline.length, 'the server acknowledged what the page recorded offline');
    await page.context().setOffline(false);
    await expectState(page, 'connected');

    const kept = await endAndStore(page);
    assert.deepEqual(exported(data, name), [kept]);
  });
}

test('while the teacher pauses the class the lesson takes no input', async (t) => {
  const {url, teacher} = await startClass(t, 'live-pause');
  const page = await newLessonPage(t, {at: url});
  await expectState(page, 'connected');
  await teacher('pause');
  await expectState(page, 'paused');
  assert.equal(await page.locator('#live-status').innerText(), '先生が止めています');
  await clickScreen(page, 222, 222);
  await teacher('resume');
  await expectState(page, 'connected');
  // Input comes in order: once the click after the pause is taken, the one
  // during it would have been.
  await received(page, 333, 1, () => clickScreen(page, 333, 222));
  const text = await page.evaluate(() => lessonSession.text());
  assert.ok(!/^[\d.]+ 222 /m.test(text), 'the lesson took a click while the class was paused');
});

test('without ?class the page joins no class and shows no link', async (t) => {
  const page = await newLessonPage(t);
  await received(page, 300, 1, () => clickScreen(page, 300, 285));
  assert.equal(await page.evaluate(() => window.liveLink), null);
  assert.equal(await page.locator('#live-status').isHidden(), true);
});
