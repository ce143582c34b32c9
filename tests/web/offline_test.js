// The page offline and in one file: after one visit it starts and restarts
// with its server gone, and makes the class report, a new build replaces the
// old one at the next visit, and equidistant.html runs opened straight from
// the disk.
// Usage: node offline_test.js NATIVE_EQUIDISTANT WEB_DIR
'use strict';

const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const {test} = require('node:test');
const {pathToFileURL} = require('node:url');

const {makeReport} = require('./class_report_page.js');
const {kWaitMs, item, expectCanvas, newPage, scratch, servedCopy, webDir} = require('./lesson_harness.js');
const {clickScreen, openLesson, waitUntilOffline} = require('./lesson_page.js');

const kPageFiles = ['index.html', 'equidistant.wasm', 'manifest.webmanifest', 'icon-128.png', 'icon-256.png'];

const cacheNames = (page) => page.evaluate(() => caches.keys());

// A page visited once, then opened again with its server gone.
async function pageWithServerGone(t, name) {
  const {url, stop} = await servedCopy(name);
  const {page} = await newPage(t);
  await openLesson(page, url);
  await waitUntilOffline(page);
  stop();
  await page.reload();
  await page.waitForFunction(() => lessonPage.frames > 0);
  return page;
}

test('after one visit the lesson starts, and starts again, with the server gone', async (t) => {
  const page = await pageWithServerGone(t, 'offline');
  await expectCanvas(page, 'offline-start', []);
  await clickScreen(page, item(10).x, item(10).y);
  await page.locator('#restart').click();
  await expectCanvas(page, 'offline-restarted', []);
});

test('after one visit the class report is made with the server gone', async (t) => {
  const page = await pageWithServerGone(t, 'offline-report');
  const recording = path.join(scratch, 'offline-pupil.txt');
  fs.writeFileSync(recording, '500 300 311 1\n600 300 311 0\n2000 close\n');  // on the centre
  await makeReport(page, [recording]);
  const shown = await page.locator('#report-view').locator('body').innerText();
  assert.ok(shown.includes('offline-pupil.txt') && shown.includes('見つけた'), shown);
});

test('a new build replaces the cached one at the next visit', async (t) => {
  const {dir, url, stop} = await servedCopy('update');
  t.after(stop);
  const {page} = await newPage(t);
  await openLesson(page, url);
  await waitUntilOffline(page);
  const [oldCache] = await cacheNames(page);
  assert.ok(oldCache, 'the first visit cached nothing');

  // The next build: another title, and the service worker stamped anew.
  const index = path.join(dir, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace(/<title>[^<]*/, '<title>next build'));
  execFileSync('python3', [path.join(__dirname, '../../web/stamp_service_worker.py'),
                           path.join(__dirname, '../../web/service-worker.js'), path.join(dir, 'service-worker.js'),
                           ...kPageFiles.map((name) => path.join(dir, name))]);

  // This visit finds the new worker, which takes over; the one after shows the new page.
  await page.reload();
  const deadline = Date.now() + kWaitMs;
  let names;
  do {
    await page.waitForTimeout(50);
    names = await cacheNames(page);
  } while ((names.length !== 1 || names[0] === oldCache) && Date.now() < deadline);
  assert.ok(names.length === 1 && names[0] !== oldCache, `the caches after the next visit: ${names}`);
  await page.reload();
  await page.waitForFunction(() => lessonPage.frames > 0);
  assert.equal(await page.title(), 'next build');
});

test('the single-file page runs opened from the disk', async (t) => {
  const {page} = await newPage(t);
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  await openLesson(page, pathToFileURL(path.join(webDir, 'equidistant.html')).href);
  await expectCanvas(page, 'single-file', []);
  assert.deepEqual(errors, []);
});
