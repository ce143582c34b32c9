// The teacher's view of a live class, in Chromium, against the real class
// server on 127.0.0.1 with simulated pupils and one pupil's page: the grid
// with every pupil's name and how the search goes, a pupil's screen large and
// pixel for pixel the pupil's own, the pause reaching a pupil's page, the
// names hidden everywhere, the keyboard, the projector's and the laptop's
// screens, and the end with the class report shown.
// With EQUIDISTANT_TEACHER_SHOTS set, leaves pictures of the view with the
// names shown and hidden in the scratch folder.
// Usage: node teacher_view_test.js NATIVE_EQUIDISTANT WEB_DIR
'use strict';

const assert = require('node:assert/strict');
const {execFileSync, spawn} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const {test} = require('node:test');
const {default: AxeBuilder} = require('@axe-core/playwright');
const {PNG} = require('pngjs');

const {differingPixels, headlessScript, kWaitMs, keepPicture, nativeBinary, newLessonPage, newPage, scratch} =
  require('./lesson_harness.js');
const {startClass} = require('./live_class.js');

const kProjector = {width: 1280, height: 720};
const kLaptop = {width: 1366, height: 768};
const kStatusTexts = {found: '見つけた', near: 'あと少し', help: '手助けを', offline: 'つながっていない'};

// Checks `check()` until it gives something true, which it returns.
async function until(what, check) {
  const deadline = Date.now() + kWaitMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) assert.fail(`waited in vain for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

let pupilsStarted = 0;

// A simulated pupil playing `clicks` at a pupil's pace into the class at
// `url`, its lesson closing at `closeMs`; the file it records into.
function startPupil(t, url, name, clicks, closeMs) {
  const file = path.join(scratch, `pupil-${++pupilsStarted}`);
  const script = `${file}.script`;
  const record = `${file}.rec`;
  fs.writeFileSync(script, `${headlessScript(clicks)}${closeMs} close\n`);
  const pupil = spawn(nativeBinary, ['--headless', '--input', script, '--join', url, '--pupil', name,
                                     '--record', record], {stdio: ['ignore', 'inherit', 'inherit']});
  const ended = new Promise((resolve) => pupil.on('exit', resolve));
  t.after(async () => {
    pupil.kill();
    await ended;
  });
  return record;
}

// What the pupil recorded so far: the finished file, or the one it is writing.
function recorded(record) {
  return fs.readFileSync(fs.existsSync(record) ? record : `${record}.partial`, 'utf8');
}

// The headless player's screen after the recording `text`.
function screenOfRecording(text) {
  const file = path.join(scratch, 'settled.rec');
  const png = path.join(scratch, 'settled.png');
  fs.writeFileSync(file, text);
  execFileSync(nativeBinary, ['--headless', '--input', file, '--screenshot', png]);
  return {png, image: PNG.sync.read(fs.readFileSync(png))};
}

async function largeScreenPixels(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById('pupil-screen');
    const bytes = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

// Waits until the large view shows what the pupil's own recording plays to.
async function expectLargeScreen(page, record) {
  let expected;
  let differing;
  try {
    await until('the large view to show the pupil\'s own screen', async () => {
      expected = screenOfRecording(recorded(record));
      differing = differingPixels(await largeScreenPixels(page), expected.image);
      return differing === 0;
    });
  } catch (error) {
    const dataUrl = await page.evaluate(() => document.getElementById('pupil-screen').toDataURL());
    const shown = keepPicture('large-view.png', Buffer.from(dataUrl.split(',')[1], 'base64'));
    assert.fail(`${differing} pixels differ from the headless player's (${shown} vs ${expected?.png})`);
  }
}

// Every name, label and text alternative the view shows.
const shownText = (page) => page.evaluate(() => [
  document.title, document.body.innerText,
  ...[...document.querySelectorAll('[aria-label], [title], [alt]')].flatMap(
    (element) => ['aria-label', 'title', 'alt'].map((name) => element.getAttribute(name) || '')),
].join('\n'));

// The whole view within the window, with no page scroll.
async function expectFits(page, size) {
  await page.setViewportSize(size);
  const fits = await page.evaluate(() => {
    const root = document.documentElement;
    const inside = (element) => {
      const box = element.getBoundingClientRect();
      return box.left >= 0 && box.top >= 0 && box.right <= innerWidth && box.bottom <= innerHeight;
    };
    return root.scrollWidth <= innerWidth && root.scrollHeight <= innerHeight &&
      [...document.querySelectorAll('#controls button, #join-code, #join-qr, #large[open]')].every(inside);
  });
  assert.ok(fits, `the view does not fit ${size.width} x ${size.height}`);
}

async function keepShot(page, name) {
  if (process.env.EQUIDISTANT_TEACHER_SHOTS) console.log(`# ${keepPicture(name, await page.screenshot())}`);
}

test('the teacher sees the class live, pauses it, hides the names and ends it', async (t) => {
  const {url, teacherUrl, data} = await startClass(t, 'teacher-view');
  // One finds the centre and stays; one probes elsewhere and stays; one
  // probes and leaves. Names hold what a page must show as text.
  const simulated = (name, clicks, closeMs) => ({name, record: startPupil(t, url, name, clicks, closeMs)});
  const found = simulated('青木 陽翔', [{x: 300, y: 285}], 600000);
  const stays = simulated('<i>木村</i> & "蒼"', [{x: 120, y: 200}], 600000);
  const leaves = simulated('速水 結衣', [{x: 500, y: 90}], 2000);
  const {page} = await newPage(t, {pupil: null, viewport: kProjector});
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  t.after(() => assert.deepEqual(errors, [], 'the view reported errors'));
  await page.goto(teacherUrl);

  const pupils = await until('the three pupils as they should be', async () => {
    const list = await page.evaluate(() => classLive.pupils());
    const by = Object.fromEntries(list.map((pupil) => [pupil.name, pupil]));
    const ready = list.length === 3 && by[found.name]?.status === 'found' && by[found.name].connected &&
      by[stays.name]?.connected && by[leaves.name]?.status === 'offline';
    return ready && list;
  });
  assert.equal(pupils.find((pupil) => pupil.name === leaves.name).connected, false);
  // The grid shows each pupil by name with how its search goes, its picture drawn.
  await until('the grid to show every pupil', async () => {
    const cells = await page.locator('#pupil-grid .pupil').evaluateAll((buttons) => buttons.map((button) => ({
      name: button.querySelector('.name').textContent, status: button.querySelector('.status').textContent,
      drawn: button.querySelector('.thumb').naturalWidth === 640,
    })));
    const wanted = pupils.map(({name, status}) => ({name, status: kStatusTexts[status], drawn: true}));
    return JSON.stringify(cells) === JSON.stringify(wanted);
  });
  const code = new URL(url).searchParams.get('class');
  assert.equal(await page.locator('#join-code').textContent(), code);
  assert.equal(await page.locator('#join-qr').evaluate((qr) => qr.complete && qr.naturalWidth > 0), true);
  await expectFits(page, kProjector);
  await expectFits(page, kLaptop);
  const {violations} = await new AxeBuilder({page}).analyze();
  assert.deepEqual(violations.map((v) => `${v.id} at ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`), []);
  await keepShot(page, 'teacher-view-names.png');

  // The pupil's screen large: exactly its pixels once it settled, the mark
  // where its pointer rests.
  await page.evaluate((name) => classLive.show(name), found.name);
  await until('the pupil\'s lines all stored', async () => {
    const list = await page.evaluate(() => classLive.pupils());
    return list.find((pupil) => pupil.name === found.name).lines === recorded(found.record).split('\n').length - 1;
  });
  await expectLargeScreen(page, found.record);
  await until('the mark on the pupil\'s pointer', () => page.evaluate(() => {
    const canvas = document.getElementById('pupil-screen').getBoundingClientRect();
    const mark = document.getElementById('pointer-mark').getBoundingClientRect();
    const x = (mark.left + mark.right) / 2 - canvas.left - 300.5 * canvas.width / 640;
    const y = (mark.top + mark.bottom) / 2 - canvas.top - 285.5 * canvas.height / 400;
    return Math.abs(x) <= 1.5 && Math.abs(y) <= 1.5;
  }));
  await expectFits(page, kProjector);
  await page.keyboard.press('Escape');
  await until('the large view closed', () => page.locator('#large').evaluate((dialog) => !dialog.open));

  // With the keyboard alone: Tab reaches a pupil, Enter opens it, Escape
  // closes it and leaves the focus on that pupil.
  await page.evaluate(() => document.activeElement?.blur());
  await until('Tab to reach a pupil', async () => {
    await page.keyboard.press('Tab');
    return page.evaluate(() => document.activeElement?.classList.contains('pupil'));
  });
  await page.keyboard.press('Enter');
  await until('the large view opened', () => page.locator('#large').evaluate((dialog) => dialog.open));
  await page.keyboard.press('Escape');
  await until('the focus back on the pupil', () => page.evaluate(
    () => !document.getElementById('large').open && document.activeElement?.classList.contains('pupil')));

  // The pause reaches a pupil's page, and the resume.
  const pupilPage = await newLessonPage(t, {pupil: '森 凛', at: url});
  const pupilState = (state) => pupilPage.waitForFunction(
    (state) => document.getElementById('live-status').dataset.state === state, state, {timeout: kWaitMs});
  await pupilState('connected');
  await page.evaluate(() => classLive.pause());
  await pupilState('paused');
  assert.equal(await pupilPage.locator('#live-status').innerText(), '先生が止めています');
  assert.equal(await page.locator('#pause').textContent(), '再開');
  await page.evaluate(() => classLive.resume());
  await pupilState('connected');
  assert.equal(await page.locator('#pause').textContent(), '一時停止');

  // Names hidden: numbers in the grid and in the large view, no name anywhere.
  const names = [found.name, stays.name, leaves.name, '森 凛'];
  await until('the fourth pupil in the grid', () => page.locator('.pupil').count().then((count) => count === 4));
  await page.evaluate(() => classLive.hideNames(true));
  await page.evaluate((name) => classLive.show(name), stays.name);
  const hidden = await shownText(page);
  for (const name of names) assert.ok(!hidden.includes(name), `the view shows ${name} with the names hidden`);
  assert.ok(hidden.includes('2番'), 'the pupils go by numbers');
  await page.keyboard.press('Escape');
  await keepShot(page, 'teacher-view-hidden.png');
  await page.evaluate(() => classLive.hideNames(false));
  assert.ok((await shownText(page)).includes(stays.name));

  // Joining closed from its button.
  await page.locator('#close-joining').click();
  await until('joining shown closed', () => page.evaluate(
    () => !document.getElementById('join-closed').hidden && document.getElementById('close-joining').disabled));

  // The end: the class report written into the data folder and shown.
  await page.evaluate(() => classLive.end());
  const [written] = fs.readdirSync(path.join(data, 'reports'));
  assert.ok(fs.existsSync(path.join(data, 'reports', written, 'index.html')));
  const frame = page.frameLocator('#report-frame');
  assert.equal(await frame.locator('h1').textContent(), 'クラスの記録');
  const report = await frame.locator('body').innerText();
  for (const name of [found.name, stays.name]) assert.ok(report.includes(name), `the report lacks ${name}`);
  assert.equal(await page.locator('#end').isDisabled(), true);
  // Closed before the hooks end the class server: the view always has a
  // request waiting on the server, which the browser would report failing.
  await page.close();
});
