// The page keeps every session whole, whatever happens beside it: a second
// tab sees the first one's session as running and cannot delete it, a full
// store is told on screen with the file offered instead, and a reload while
// A moves keeps the session to that very moment.
// Usage: node keeping_test.js NATIVE_EQUIDISTANT WEB_DIR
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const {test} = require('node:test');
const {PNG} = require('pngjs');

const {item, differingPixels, headlessScreenOfScript, keepPicture, newLessonPage} = require('./lesson_harness.js');
const {clickScreen, openLesson} = require('./lesson_page.js');
const {waitUntilKept} = require('./kept_sessions.js');

const rows = (page) => page.locator('#records-list li');
// A kept session's lines but its close line, which moves on as the lesson goes.
const beforeClose = (text) => text.slice(0, text.lastIndexOf('\n', text.length - 2) + 1);

// Fails unless the headless player, given `text`, ends on the picture of `pngDataUrl`.
function expectPlaysTo(name, text, pngDataUrl) {
  const {png, image} = headlessScreenOfScript(name, text);
  const shownPng = Buffer.from(pngDataUrl.split(',')[1], 'base64');
  const differing = differingPixels(PNG.sync.read(shownPng).data, image);
  if (differing) {
    assert.fail(`${name}: ${differing} pixels differ (${keepPicture(`${name}-page.png`, shownPng)} vs ${png})`);
  }
}

// Waits until the lesson, A moving, is 1.5 s past the keeping soon after
// the pupil's last click, and before the next one of a moving lesson, which
// would have the end a few seconds late. Returns the lesson's clock (ms) at
// that keeping.
async function movedPastKeeping(page) {
  await waitUntilKept(page);
  const keptMs = await page.evaluate(() => lessonPage.lessonClock / 1000);
  await page.waitForFunction((ms) => lessonPage.lessonClock / 1000 > ms + 1500, keptMs);
  return keptMs;
}

// A page with no Web Locks (over plain http from a LAN address) asks the other tabs instead.
const kWaysOfKnowing = [
  {how: 'Web Locks'},
  {how: 'a BroadcastChannel', initScript: () => { delete Navigator.prototype.locks; }},
];

for (const {how, initScript} of kWaysOfKnowing) {
  test(`a second tab sees the running session, cannot delete it, and the kept copy stays whole (${how})`, async (t) => {
    const first = await newLessonPage(t, {initScript});
    await clickScreen(first, 200, 200);
    const [running] = await waitUntilKept(first);
    const id = await first.evaluate(() => lessonSession.runningId());

    const second = await first.context().newPage();
    if (initScript) await second.addInitScript(initScript);
    await openLesson(second, first.url());
    const row = rows(second).first();
    await row.waitFor();
    assert.equal(await rows(second).count(), 1);
    assert.equal(await row.getByText('記録中').isVisible(), true);
    assert.equal(await row.getByRole('button', {name: /^削除：/}).isVisible(), false);
    const deleted = await second.evaluate((id) => sessionTabs.unlessRunning(id, () => sessionStore.remove(id)), id);
    assert.equal(deleted, false, 'the second tab deleted the running session');
    const [stillKept] = await second.evaluate(() => lessonPage.savedSessions());
    assert.equal(beforeClose(stillKept.text), beforeClose(running.text));

    // Should the store lose it anyway (a page of an older version deletes it),
    // the first tab's next keeping writes it whole again, from its header on.
    await second.evaluate((id) => sessionStore.remove(id), id);
    await clickScreen(first, 420, 300);
    const [kept] = await waitUntilKept(first);
    assert.match(kept.text, /^# equidistant recording\n/);
    assert.ok(kept.text.startsWith(beforeClose(running.text)));

    // Once the first tab is closed while A moves, its session is kept to its end, and may be deleted.
    await clickScreen(first, item(8).x, item(8).y);
    await movedPastKeeping(first);
    await first.evaluate(() => addEventListener('pagehide', () => {
      localStorage.setItem('test.closedWith', lessonSession.text());
    }));
    await first.close();
    await second.waitForFunction(async (id) => !(await sessionTabs.othersRecording()).has(id), id);
    await second.reload();
    await second.waitForFunction(() => lessonPage.frames > 0);
    await rows(second).first().waitFor();
    const [closed] = await second.evaluate(() => lessonPage.savedSessions());
    assert.equal(closed.text, await second.evaluate(() => localStorage.getItem('test.closedWith')));
    assert.equal(await rows(second).first().getByText('記録中').isVisible(), false);
    await rows(second).first().getByRole('button', {name: /^削除：/}).click();
    await rows(second).first().getByRole('button', {name: '削除する'}).click();
    await second.waitForFunction(() => document.querySelectorAll('#records-list li').length === 0);
  });
}

test('a full store is told on screen, the file is offered instead, and the session is kept once there is room',
     async (t) => {
  const page = await newLessonPage(t, {expectedMessages: [/the session could not be kept: QuotaExceededError/]});
  const warnings = [];
  page.on('console', (message) => { if (message.type() === 'warning') warnings.push(message.text()); });
  // The service worker's copies of the page's files count against the quota
  // too: they are all in place before the quota is cut.
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  // The browser's own quota for the page's origin, down to what it uses already.
  const cdp = await page.context().newCDPSession(page);
  const origin = new URL(page.url()).origin;
  const {usage} = await page.evaluate(() => navigator.storage.estimate());
  await cdp.send('Storage.overrideQuotaForOrigin', {origin, quotaSize: usage});

  await clickScreen(page, 200, 200);
  const notice = page.locator('#keep-failed');
  await notice.waitFor({state: 'visible'});
  assert.equal(await notice.locator('.text').innerText(), '記録をこの端末に残せません（空きがありません）');
  assert.deepEqual(await page.evaluate(() => lessonPage.savedSessions()), []);
  assert.ok(warnings.some((text) => /could not be kept: QuotaExceededError: \S/.test(text)), warnings.join('\n'));

  const [download] = await Promise.all([page.waitForEvent('download'), notice.getByRole('button').click()]);
  assert.equal(fs.readFileSync(await download.path(), 'utf8'), await page.evaluate(() => lessonSession.text()));

  await cdp.send('Storage.overrideQuotaForOrigin', {origin});
  await clickScreen(page, 420, 300);
  const [kept] = await waitUntilKept(page);
  assert.match(kept.text, /^# equidistant recording\n/);
  await notice.waitFor({state: 'hidden'});
});

test('a reload while A moves keeps the session to the reload, exactly as the lesson recorded it', async (t) => {
  const page = await newLessonPage(t);
  await clickScreen(page, item(8).x, item(8).y);
  const keptMs = await movedPastKeeping(page);
  // What the lesson had recorded and showed as the page went.
  await page.evaluate(() => addEventListener('pagehide', () => {
    sessionStorage.setItem('test.recorded', lessonSession.text());
    sessionStorage.setItem('test.shown', document.getElementById('screen').toDataURL());
  }));
  await page.reload();
  await page.waitForFunction(() => lessonPage.frames > 0);
  const recorded = await page.evaluate(() => sessionStorage.getItem('test.recorded'));
  const sessions = await page.evaluate(() => lessonPage.savedSessions());
  assert.equal(sessions.length, 1);
  assert.equal(sessions[0].text, recorded);
  const closeMs = Number(recorded.trimEnd().split('\n').pop().split(' ')[0]);
  assert.ok(closeMs > keptMs + 1500, `the kept session ends at ${closeMs} ms, before the reload`);
  expectPlaysTo('reload-while-moving', recorded, await page.evaluate(() => sessionStorage.getItem('test.shown')));
  assert.deepEqual(await page.evaluate(() => Object.keys(localStorage).filter((key) => key.includes('tail'))), [],
                   'the end written at the reload stays after it was kept');
});
