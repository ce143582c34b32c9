// The browser build end to end, in Chromium: the page starts the lesson, and
// clicks and touches on it leave on the canvas exactly what the native
// headless player draws for the same clicks.
// Usage: node page_test.js NATIVE_EQUIDISTANT WEB_DIR
//   (or EQUIDISTANT_NATIVE and EQUIDISTANT_WEB_DIR in the environment)
'use strict';

const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {after, before, test} = require('node:test');

const {serve} = require('../../web/serve.js');
const {launchChromium} = require('./chromium.js');
const {kViewport, clickScreen, pagePoint, openLesson, canvasPixels} = require('./lesson_page.js');
const {PNG} = require('pngjs');

const nativeBinary = path.resolve(process.argv[2] || process.env.EQUIDISTANT_NATIVE || '');
const webDir = path.resolve(process.argv[3] || process.env.EQUIDISTANT_WEB_DIR || '');
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'equidistant-web-test-'));
let keepScratch = false;  // it holds the pictures of a failure

// The lesson's menu: ten cells of 48 pixels along the top.
const item = (n) => ({x: 48 * (n - 1) + 24, y: 10});
const kCentre = {x: 300, y: 285};  // equally far from A, B and C
const kButtonBits = {left: 1, right: 2};

// Clicks for the headless player: one every 700 ms of lesson clock, each held
// 50 ms, the pointer's y in units of 1/1.09 as the lesson reads it.
function headlessScript(clicks) {
  return clicks.map(({x, y, button = 'left'}, i) => {
    const at = 500 + 700 * i;
    const rawY = Math.round(y * 1.09);
    return `${at} ${x} ${rawY} ${kButtonBits[button]}\n${at + 50} ${x} ${rawY} 0\n`;
  }).join('');
}

function headlessScreen(name, clicks) {
  const script = path.join(scratch, `${name}.script`);
  const png = path.join(scratch, `${name}.png`);
  fs.writeFileSync(script, headlessScript(clicks));
  execFileSync(nativeBinary, ['--headless', '--input', script, '--screenshot', png]);
  return {png, image: PNG.sync.read(fs.readFileSync(png))};
}

// pngjs gives RGBA, as the canvas does; the alpha is opaque in both.
function differingPixels(rgba, image) {
  let count = 0;
  for (let i = 0; i < rgba.length; i += 4) {
    if (rgba[i] !== image.data[i] || rgba[i + 1] !== image.data[i + 1] || rgba[i + 2] !== image.data[i + 2]) ++count;
  }
  return count;
}

// Waits until the canvas shows what the headless player drew after `clicks`;
// on failure leaves both pictures in the scratch folder.
async function expectCanvas(page, name, clicks) {
  const expected = headlessScreen(name, clicks);
  const deadline = Date.now() + 10000;
  let differing;
  for (;;) {
    differing = differingPixels(await canvasPixels(page), expected.image);
    if (differing === 0 || Date.now() > deadline) break;
    await page.waitForTimeout(50);
  }
  if (differing !== 0) {
    const shown = path.join(scratch, `${name}-canvas.png`);
    const dataUrl = await page.evaluate(() => document.getElementById('screen').toDataURL());
    fs.writeFileSync(shown, Buffer.from(dataUrl.split(',')[1], 'base64'));
    keepScratch = true;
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
  if (!keepScratch) fs.rmSync(scratch, {recursive: true});
});

// A fresh page, whose script errors fail the test.
async function newLessonPage(t, options = {}) {
  const context = await browser.newContext({viewport: kViewport, ...options});
  t.after(() => context.close());
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  t.after(() => assert.deepEqual(errors, [], 'the page reported errors'));
  await page.addInitScript(spyOnSound);
  await openLesson(page, url);
  return page;
}

test('the first frame comes, and the start screen is the headless one', async (t) => {
  const page = await newLessonPage(t);
  assert.ok(await page.evaluate(() => lessonPage.firstFrameAt) > 0);
  await expectCanvas(page, 'start', []);
});

test('mouse clicks on the menu and the canvas do what they do in the window', async (t) => {
  const page = await newLessonPage(t);
  const steps = [
    {name: 'bisectors', click: item(6)},
    {name: 'lines-and-circle', click: item(4)},
    {name: 'probe', click: {x: 200, y: 200}},
    {name: 'centre', click: kCentre},
    {name: 'erase', click: {...kCentre, button: 'right'}},
  ];
  const done = [];
  for (const {name, click} of steps) {
    if (name === 'centre') assert.equal(await page.evaluate(() => lessonPage.beeps), 0, 'a beep away from the centre');
    await clickScreen(page, click.x, click.y, click.button);
    done.push(click);
    await expectCanvas(page, `mouse-${name}`, done);
    if (name === 'centre') {
      // The lesson beeps on every pass while the click lasts: one tone.
      await page.waitForFunction(() => lessonPage.beeps > 1);
      assert.equal(await page.evaluate(() => window.tonesStarted), 1);
    }
  }
});

test('touch: a tap is button 0, a two-finger tap is button 1 and places no point', async (t) => {
  const page = await newLessonPage(t, {hasTouch: true});
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {type, touchPoints: points});
  const finger = async (id, {x, y}) => ({id, ...await pagePoint(page, x, y)});

  const tapped = {x: 200, y: 200};
  await touch('touchStart', [await finger(1, tapped)]);
  await touch('touchEnd', []);
  await expectCanvas(page, 'touch-tap', [tapped]);

  // The first finger lands where no point is, so a point placed by it would show.
  const first = await finger(1, {x: 400, y: 300});
  await touch('touchStart', [first]);
  await touch('touchStart', [first, await finger(2, {x: 430, y: 300})]);
  await touch('touchEnd', []);
  await expectCanvas(page, 'touch-two-fingers', [tapped, {x: 400, y: 300, button: 'right'}]);

  const held = {x: 150, y: 250};
  await touch('touchStart', [await finger(1, held)]);
  await page.waitForTimeout(200);  // past the wait for a second finger
  await touch('touchEnd', []);
  await expectCanvas(page, 'touch-held', [tapped, {x: 400, y: 300, button: 'right'}, held]);
});

test('item 10 ends the lesson with a message and a way to start again', async (t) => {
  const page = await newLessonPage(t);
  await clickScreen(page, item(10).x, item(10).y);
  const message = page.locator('#message');
  await message.waitFor({state: 'visible'});
  assert.match(await message.innerText(), /レッスンは終わりました/);
  await expectCanvas(page, 'end', [item(10)]);

  await Promise.all([page.waitForEvent('load'), page.locator('#restart').click()]);
  await page.waitForFunction(() => lessonPage.frames > 0);
  assert.equal(await message.isVisible(), false);
  await expectCanvas(page, 'restarted', []);
});
