// The page as a pupil of a live class, in Chromium, against the real class
// server on 127.0.0.1: it joins with the class code of its address, says
// whether it reaches the teacher, goes offline and back on with its lesson
// going on, and the server's copy of its session is byte for byte the one the
// page keeps. Over a WebSocket, and over POST where WebSockets cannot open.
// A session recorded offline and left by a reload is sent by the next page;
// one whose last keeping on the device was lost stays as the server has it.
// A reloaded page is the same pupil on the teacher's grid.
// Without ?class the page does none of it.
// Usage: node live_pupil_test.js NATIVE_EQUIDISTANT WEB_DIR
'use strict';

const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const {test} = require('node:test');

const {item, kWaitMs, nativeBinary, newLessonPage, scratch} = require('./lesson_harness.js');
const {clickScreen, received, waitUntilOffline} = require('./lesson_page.js');
const {startClass} = require('./live_class.js');

// Every session the server stored, as --live-export writes them.
function exported(data, name) {
  const out = path.join(scratch, `${name}-export`);
  fs.rmSync(out, {recursive: true, force: true});
  execFileSync(nativeBinary, ['--live-export', data, out]);
  return fs.readdirSync(out, {recursive: true}).map((file) => path.join(out, file))
    .filter((file) => fs.statSync(file).isFile()).map((file) => fs.readFileSync(file, 'utf8')).sort();
}

const expectState = (page, state) => page.waitForFunction(
  (state) => document.getElementById('live-status').dataset.state === state, state, {timeout: kWaitMs});

// Waits until the server has stored the whole of the session the page ended
// and of any other it sends, and returns the page's own kept copies.
async function endAndStore(page) {
  await clickScreen(page, item(10).x, item(10).y);  // the lesson's end
  await page.locator('#restart').waitFor({timeout: kWaitMs});
  await page.waitForFunction(() => lessonSession.runningId() === null && Object.keys(liveLink.stored()).length === 0,
                             null, {timeout: kWaitMs});
  return (await page.evaluate(() => lessonPage.savedSessions())).map((kept) => kept.text).sort();
}

// Goes offline, and waits until the page knows.
async function goOffline(page) {
  await page.context().setOffline(true);
  await expectState(page, 'offline');
  assert.equal(await page.locator('#live-status').innerText(), 'つながっていません。記録はこの端末に残っています');
}

// Waits until `check(arg)`, run in the page (it may be async), gives true.
async function until(page, what, check, arg) {
  const deadline = Date.now() + kWaitMs;
  while (!(await page.evaluate(check, arg))) {
    assert.ok(Date.now() < deadline, `${what}: not by the deadline`);
    await page.waitForTimeout(50);
  }
}

// Clicks at (x, y) and waits until the page's store keeps the click.
async function keptClick(page, x, y) {
  await received(page, x, 1, () => clickScreen(page, x, y));
  await until(page, `the click at ${x} kept`, async (x) => (await lessonPage.savedSessions()).some(
    (session) => new RegExp(`^[\\d.]+ ${x} `, 'm').test(session.text)), x);
}

// The ids of the sessions kept for class `code` that the server lacks.
const unstored = (code) => liveSessions.kept(code, new Set()).then((kept) => kept.map(({meta}) => meta.id));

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
    await goOffline(page);
    // The lesson goes on, recorded on the page alone.
    await received(page, 120, 1, () => clickScreen(page, 120, 200));
    await received(page, 500, 1, () => clickScreen(page, 500, 90));
    const [offline] = Object.values(await page.evaluate(() => liveLink.stored()));
    assert.ok(offline.acked < offline.length, 'the server acknowledged what the page recorded offline');
    await page.context().setOffline(false);
    await expectState(page, 'connected');

    const kept = await endAndStore(page);
    assert.deepEqual(exported(data, name), kept);
  });
}

test('a session recorded offline and left by a reload is sent by the next page, and the server has it as kept',
     async (t) => {
  const {url, data} = await startClass(t, 'live-reload');
  const page = await newLessonPage(t, {at: url, offlineRequests: true});
  await expectState(page, 'connected');
  await waitUntilOffline(page);  // the page reloads from its service worker
  await keptClick(page, 300, 285);
  await goOffline(page);
  await keptClick(page, 120, 200);
  await page.reload();
  await page.waitForFunction(() => lessonPage.frames > 0, null, {timeout: kWaitMs});
  await expectState(page, 'offline');
  await page.context().setOffline(false);
  await expectState(page, 'connected');
  // The reload's session and the one before it, each as the page keeps it.
  const kept = await endAndStore(page);
  assert.equal(kept.length, 2);
  assert.deepEqual(exported(data, 'live-reload'), kept);
  // Stored whole, neither is sent again.
  assert.deepEqual(await page.evaluate(unstored, new URL(url).searchParams.get('class')), []);
});

// The device loses the last line it kept of session `id`: its chunks become
// one, its recording without that line (as if that keeping never committed).
const loseLastKeptLine = (id) => new Promise((resolve, reject) => {
  const request = indexedDB.open('equidistant-sessions');
  request.onerror = () => reject(request.error);
  request.onsuccess = () => {
    const running = request.result.transaction('chunks', 'readwrite');
    const chunks = running.objectStore('chunks');
    const range = IDBKeyRange.bound([id, 0], [id, Infinity]);
    chunks.getAll(range).onsuccess = (event) => {
      const text = event.target.result.map((chunk) => chunk.text).join('');
      chunks.delete(range);
      chunks.put({session: id, seq: 0, text: text.replace(/[^\n]*\n$/, '')});
    };
    running.oncomplete = () => resolve();
    running.onerror = running.onabort = () => reject(running.error);
  };
});

test('a session the server holds more of than the device kept is left as the server has it', async (t) => {
  const {url, data} = await startClass(t, 'live-lost-tail');
  const code = new URL(url).searchParams.get('class');
  const page = await newLessonPage(t, {at: url});
  await expectState(page, 'connected');
  await keptClick(page, 300, 285);
  await keptClick(page, 120, 200);
  await until(page, 'every line stored', () => Object.values(liveLink.stored()).every((s) => s.acked === s.length));
  const [served] = exported(data, 'live-lost-tail');
  const id = await page.evaluate(() => lessonSession.runningId());
  await page.evaluate(loseLastKeptLine, id);
  await page.reload();
  await page.waitForFunction(() => lessonPage.frames > 0, null, {timeout: kWaitMs});
  // The kept session is not sent (its close line cannot follow what the
  // server has) and is forgotten: the server's copy is as it was.
  await until(page, 'the kept session forgotten', ({code, id}) => liveSessions.kept(code, new Set()).then(
    (kept) => !kept.some(({meta}) => meta.id === id)), {code, id});
  const kept = await endAndStore(page);
  const stored = exported(data, 'live-lost-tail');
  assert.equal(stored.length, 2);
  assert.ok(stored.includes(served), 'the server\'s copy changed');
  // The reload's own session is stored as the page keeps it.
  assert.ok(kept.includes(stored.find((text) => text !== served)));
});

test('a kept session of another version is refused alone, and one of another class is not sent', async (t) => {
  const {url, data} = await startClass(t, 'live-foreign');
  const code = new URL(url).searchParams.get('class');
  const page = await newLessonPage(t, {at: url});
  await expectState(page, 'connected');
  // Sessions an earlier page kept: one of the class from another build, and
  // one of another class.
  await page.evaluate(async (code) => {
    const header = lessonSession.text().replace(/^[^#].*\n/gm, '');
    const kept = [['old-build', code, header.replace(/^# fingerprint: .*$/m, '# fingerprint: 0123456789abcdef')],
                  ['other-class', 'ELSE', header]];
    for (const [id, ofClass, text] of kept) {
      await sessionStore.keep({id, pupil: 'x', startedAt: Date.now() - 60000, closeLine: '900 close', lessonMs: 900,
                               closed: true}, [{offset: 0, text: `${text}500 300 311 1\n`}]);
      await liveSessions.note(id, ofClass, '');
    }
  }, code);
  await page.reload();
  await page.waitForFunction(() => lessonPage.frames > 0, null, {timeout: kWaitMs});
  await until(page, 'the refused session forgotten',
              async (code) => !(await liveSessions.kept(code, new Set())).some(({meta}) => meta.id === 'old-build'),
              code);
  await expectState(page, 'connected');
  await endAndStore(page);
  // The server has this page's session (and the header of the page before),
  // and neither kept one.
  const stored = exported(data, 'live-foreign');
  assert.ok(stored.includes(await page.evaluate(() => lessonSession.text())));
  assert.deepEqual(stored.filter((text) => text.endsWith('500 300 311 1\n900 close\n')), []);
  assert.deepEqual(await page.evaluate(unstored, 'ELSE'), ['other-class']);
});

test('a reloaded page is the same pupil to the teacher, with joining closed too', async (t) => {
  const {url, teacher, teacherUrl} = await startClass(t, 'live-same-pupil');
  const grid = () => fetch(new URL('pupils.json', teacherUrl)).then((answer) => answer.json());
  const page = await newLessonPage(t, {pupil: '1組07 速水', at: url});
  await expectState(page, 'connected');
  await keptClick(page, 300, 285);
  await teacher('close-joining');
  for (const x of [120, 500]) {
    await page.reload();
    await page.waitForFunction(() => lessonPage.frames > 0, null, {timeout: kWaitMs});
    await expectState(page, 'connected');
    await keptClick(page, x, 200);
  }
  await endAndStore(page);
  const {pupils} = await grid();
  assert.deepEqual(pupils.map((pupil) => pupil.name), ['1組07 速水']);
});

test('a kept token the server does not know is let go, and the page joins as a new pupil', async (t) => {
  const {url, data} = await startClass(t, 'live-stale-token');
  const code = new URL(url).searchParams.get('class');
  const page = await newLessonPage(t, {at: url});
  await expectState(page, 'connected');
  await page.evaluate((code) => localStorage.setItem(`equidistant-live-token ${code}`, 'not-this-class'), code);
  await page.reload();
  await page.waitForFunction(() => lessonPage.frames > 0, null, {timeout: kWaitMs});
  await expectState(page, 'connected');
  await endAndStore(page);
  assert.ok(exported(data, 'live-stale-token').includes(await page.evaluate(() => lessonSession.text())));
  assert.notEqual(await page.evaluate((code) => localStorage.getItem(`equidistant-live-token ${code}`), code),
                  'not-this-class');
});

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
