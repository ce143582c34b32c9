// The page for everyone, in Chromium: the canvas's name and description,
// controls that Tab reaches and that show their focus, axe-core with nothing
// to report, the hint for the input in use, the visible beep and its
// setting, full screen, and a phone held upright.
// Usage: node access_test.js NATIVE_EQUIDISTANT WEB_DIR
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {test} = require('node:test');
const {default: AxeBuilder} = require('@axe-core/playwright');

const {makeReport} = require('./class_report_page.js');
const {item, kCentre, kWaitMs, expectCanvas, keepPicture, newPage, newLessonPage, scratch} = require('./lesson_harness.js');
const {clickScreen, pagePoint, canvasPixels} = require('./lesson_page.js');
const {PNG} = require('pngjs');

const kTask = '３点Ａ，Ｂ，Ｃから等しい距離にある点をさがそう！';
const kPhoneUpright = {viewport: {width: 390, height: 844}, isMobile: true, hasTouch: true};
const kFullHd = {viewport: {width: 1920, height: 1080}, screen: {width: 1920, height: 1080}};

// The page's own text comes in the frame after the lesson's first.
async function openedPage(t, options) {
  const page = await newLessonPage(t, options);
  await page.waitForFunction(() => !document.documentElement.classList.contains('before-first-frame'));
  return page;
}

async function expectNoAxeViolations(page, state) {
  const {violations} = await new AxeBuilder({page}).analyze();
  const found = violations.map((v) => `${v.id}: ${v.help} at ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  assert.deepEqual(found, [], `axe-core on ${state}`);
}

async function enterFullscreen(page) {
  await page.locator('#fullscreen').click();
  await page.waitForFunction(() => document.fullscreenElement && document.getElementById('lesson').classList.contains('fullscreen'));
}

async function tap(page, cdp, x, y) {
  const point = await pagePoint(page, x, y);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{id: 1, ...point}]});
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}

test('the canvas has the lesson as its name and the task as its description', async (t) => {
  const page = await openedPage(t);
  const cdp = await page.context().newCDPSession(page);
  const {nodes} = await cdp.send('Accessibility.getFullAXTree');
  const images = nodes.filter((node) => node.role?.value === 'image');
  assert.deepEqual(images.map((node) => [node.name?.value, node.description?.value]), [['レッスンの画面', kTask]]);
});

test('every control is a button that Tab reaches and whose focus shows', async (t) => {
  const page = await openedPage(t);
  const focused = [];
  for (let i = 0; i < 20; ++i) {
    await page.keyboard.press('Tab');
    const control = await page.evaluate(() => {
      const element = document.activeElement;
      const box = element.getBoundingClientRect();
      return {id: element.id, tag: element.tagName, box: {x: box.x - 8, y: box.y - 8, width: box.width + 16, height: box.height + 16}};
    });
    // Past the last control, Tab leaves the page (or comes round again).
    if (control.tag === 'BODY' || (focused.length > 0 && control.id === focused[0].id)) break;
    control.picture = await page.screenshot({clip: control.box});
    focused.push(control);
  }
  const shownButtons = await page.evaluate(() =>
    [...document.querySelectorAll('button')].filter((button) => button.checkVisibility()).map((button) => button.id));
  const reached = focused.filter((control) => control.tag === 'BUTTON').map((control) => control.id);
  assert.deepEqual([...reached].sort(), [...shownButtons].sort(), 'Tab reaches every button shown, once each');
  // Besides the buttons, only the lesson's picture may take the keys.
  for (const control of focused) {
    assert.ok(control.tag === 'BUTTON' || control.id === 'screen', `${control.id} is a ${control.tag}`);
  }

  await page.evaluate(() => document.activeElement.blur());
  for (const control of focused) {
    const unfocused = await page.screenshot({clip: control.box});
    assert.ok(!unfocused.equals(control.picture), `focus on ${control.id} does not show`);
  }
});

const kAxeStates = [
  {state: 'the start', reach: async () => {}},
  {
    state: 'the end screen',
    reach: async (page) => {
      await clickScreen(page, item(10).x, item(10).y);
      await page.locator('#message').waitFor({state: 'visible'});
      // The way on is the message's button, where the keys go as it shows.
      await page.waitForFunction(() => document.activeElement.id === 'restart', null, {timeout: kWaitMs})
        .catch(async () => assert.fail(`the focus is on #${await page.evaluate(() => document.activeElement.id)}`));
    },
  },
  {
    state: 'an error shown',
    reach: (page) => page.evaluate(() => lessonPage.showError('続行不可能なエラーが発生しました MAIN [12行]')),
  },
  {state: 'a phone held upright', options: kPhoneUpright, reach: async () => {}},
  {state: 'the form that changes the name', reach: (page) => page.locator('#pupil-button').click()},
  {
    state: 'the list of kept sessions',
    reach: async (page) => {
      await clickScreen(page, 200, 200);
      await page.locator('#records-list li').waitFor();
    },
  },
  {state: 'full screen', options: kFullHd, reach: enterFullscreen},
  {
    state: 'the class report',
    reach: async (page) => {
      const recording = path.join(scratch, 'axe-pupil.txt');
      fs.writeFileSync(recording, '500 300 311 1\n600 300 311 0\n2000 close\n');
      await makeReport(page, [recording]);
    },
  },
];

// The message of a page that cannot start comes without any frame of the
// lesson before it (and with the details in the console).
test('axe-core finds no violations on a page that cannot start', async (t) => {
  const {page, url} = await newPage(t, {pageBroken: true});
  await page.addInitScript('delete window.WebAssembly;');
  await page.goto(url);
  await page.locator('#message').waitFor({state: 'visible'});
  await expectNoAxeViolations(page, 'a page that cannot start');
});

for (const {state, options, reach} of kAxeStates) {
  test(`axe-core finds no violations on ${state}`, async (t) => {
    const page = await openedPage(t, options);
    await reach(page);
    await expectNoAxeViolations(page, state);
  });
}

const visibleHint = (page) => page.evaluate(() =>
  [...document.querySelectorAll('#hint [data-input]')].filter((hint) => !hint.hidden).map((hint) => hint.dataset.input));

test('the hint speaks of the input in use', async (t) => {
  const mousePage = await openedPage(t);
  assert.deepEqual(await visibleHint(mousePage), ['mouse']);

  const page = await openedPage(t, {hasTouch: true});
  assert.deepEqual(await visibleHint(page), ['touch'], 'a touch screen at the start');
  const cdp = await page.context().newCDPSession(page);
  const hint = await page.locator('#hint').boundingBox();
  const steps = [
    {input: 'mouse', use: () => page.mouse.click(hint.x + 2, hint.y + 2)},
    {input: 'keys', use: () => page.keyboard.press('ArrowRight')},
    {input: 'touch', use: () => tap(page, cdp, 200, 200)},
    {input: 'keys', use: () => page.keyboard.press('Tab')},
  ];
  for (const {input, use} of steps) {
    await use();
    assert.deepEqual(await visibleHint(page), [input], `after the ${input}`);
  }
});

// Counts what screen readers would announce (text added to the sign's live
// region) and how often the sign lights.
function watchBeepSign() {
  const sign = document.getElementById('beep-sign');
  window.signSeen = {announced: 0, lit: 0, wasLit: false};
  new MutationObserver((changes) => {
    for (const change of changes) {
      if (change.type === 'childList' && change.target.textContent !== '') ++signSeen.announced;
    }
    const lit = sign.classList.contains('lit');
    if (lit && !signSeen.wasLit) ++signSeen.lit;
    signSeen.wasLit = lit;
  }).observe(sign, {subtree: true, childList: true, attributes: true, attributeFilter: ['class']});
}

// Holds the left button on the point that makes the lesson beep, until it
// has beeped `beeps` times.
async function holdOnCentre(page, beeps) {
  const point = await pagePoint(page, kCentre.x, kCentre.y);
  await page.mouse.move(point.x, point.y);
  await page.mouse.down();
  await page.waitForFunction((count) => lessonPage.beeps >= count, beeps);
}

test('a beep lights the sign beside the canvas and is announced once, however often it is renewed', async (t) => {
  const page = await openedPage(t);
  await page.evaluate(watchBeepSign);
  const sign = page.locator('#beep-sign');
  const dark = await sign.screenshot();

  await holdOnCentre(page, 50);
  assert.equal(await page.evaluate(() => document.getElementById('beep-sign').classList.contains('lit')), true);
  const lit = await sign.screenshot();
  assert.ok(!lit.equals(dark), 'the lit sign looks like the dark one');
  await page.mouse.up();
  await page.waitForFunction(() => !document.getElementById('beep-sign').classList.contains('lit'));

  const {announced, lit: lightings} = await page.evaluate(() => signSeen);
  const beeps = await page.evaluate(() => lessonPage.beeps);
  assert.ok(lightings >= 1 && lightings * 10 <= beeps, `lit ${lightings} times for ${beeps} beeps`);
  assert.equal(announced, lightings, 'announced once each time it lit');
  assert.equal(await page.locator('#beep-sign .visually-hidden').textContent(), '', 'a dark sign still speaks');
  await expectCanvas(page, 'beep-sign', [kCentre]);  // the picture stays the lesson's
});

test('the sign can be turned off, and stays off when the page comes again', async (t) => {
  const page = await openedPage(t);
  const setting = page.locator('#beep-sign-setting');
  assert.equal(await setting.getAttribute('aria-pressed'), 'true', 'on at first');
  await setting.click();
  assert.equal(await setting.getAttribute('aria-pressed'), 'false');

  await page.reload();
  await page.waitForFunction(() => window.lessonPage && lessonPage.frames > 0);
  assert.equal(await setting.getAttribute('aria-pressed'), 'false', 'remembered');
  assert.equal(await page.locator('#beep-sign').isVisible(), false);
  await page.evaluate(watchBeepSign);
  await holdOnCentre(page, 10);
  await page.mouse.up();
  assert.deepEqual(await page.evaluate(() => [signSeen.lit, signSeen.announced]), [0, 0]);
});

// Every screen pixel of the canvas has one of the picture's own colours (no
// smoothing), and the screen pixel under the middle of each lesson pixel has
// that pixel's colour (each lesson pixel in its place, at its size).
function crispnessFaults(screenshot, box, canvas) {
  const shot = PNG.sync.read(screenshot);  // RGBA
  const at = (x, y) => {
    const i = (y * shot.width + x) * 4;
    return (shot.data[i] << 16) | (shot.data[i + 1] << 8) | shot.data[i + 2];
  };
  const lesson = (x, y) => {
    const i = (y * 640 + x) * 4;
    return (canvas[i] << 16) | (canvas[i + 1] << 8) | canvas[i + 2];
  };
  const colours = new Set();
  for (let i = 0; i < canvas.length; i += 4) colours.add(lesson((i / 4) % 640, Math.floor(i / 4 / 640)));
  let blended = 0;
  for (let y = box.y; y < box.y + box.height; ++y) {
    for (let x = box.x; x < box.x + box.width; ++x) if (!colours.has(at(x, y))) ++blended;
  }
  let misplaced = 0;
  const scale = box.width / 640;
  for (let y = 0; y < 400; ++y) {
    for (let x = 0; x < 640; ++x) {
      if (at(Math.floor(box.x + (x + 0.5) * scale), Math.floor(box.y + (y + 0.5) * scale)) !== lesson(x, y)) ++misplaced;
    }
  }
  return {blended, misplaced};
}

test('full screen fills a 1920 x 1080 screen at 1728 x 1080, crisp, and clicks land where they did', async (t) => {
  const page = await openedPage(t, kFullHd);
  await enterFullscreen(page);
  assert.equal(await page.locator('#fullscreen').textContent(), '全画面終了');
  assert.deepEqual(await page.locator('#screen').boundingBox(), {x: 96, y: 0, width: 1728, height: 1080});

  const clicks = [];
  for (const click of [item(4), {x: 200, y: 200}, {x: 637, y: 397}]) {
    await clickScreen(page, click.x, click.y);
    clicks.push(click);
    await expectCanvas(page, `fullscreen-click-${clicks.length}`, clicks);
  }
  const screenshot = await page.screenshot();
  const faults = crispnessFaults(screenshot, {x: 96, y: 0, width: 1728, height: 1080}, await canvasPixels(page));
  if (faults.blended || faults.misplaced) {
    const file = keepPicture('fullscreen.png', screenshot);
    assert.fail(`${faults.blended} blended and ${faults.misplaced} misplaced pixels in ${file}`);
  }
  // The beep sign and the way out stay in the margin beside the picture.
  for (const id of ['#beep-sign', '#fullscreen']) {
    const box = await page.locator(id).boundingBox();
    assert.ok(box.x >= 1824, `${id} at x ${box.x} covers the picture`);
  }

  await page.locator('#fullscreen').click();
  await page.waitForFunction(() => !document.fullscreenElement && !document.getElementById('lesson').classList.contains('fullscreen'));
  assert.equal(await page.locator('#fullscreen').textContent(), '全画面');
  const box = await page.locator('#screen').boundingBox();
  assert.ok(box.height <= 1080 - 32, 'the bar is under the canvas again');
});

test('a phone held upright asks to be turned, and works either way', async (t) => {
  const page = await openedPage(t, kPhoneUpright);
  const notice = page.locator('#turn-device');
  const cdp = await page.context().newCDPSession(page);
  assert.equal(await notice.isVisible(), true);
  const taps = [{x: 200, y: 200}];
  await tap(page, cdp, 200, 200);
  await expectCanvas(page, 'upright-tap', taps);

  await page.setViewportSize({width: 844, height: 390});
  assert.equal(await notice.isVisible(), false);
  taps.push({x: 400, y: 300});
  await tap(page, cdp, 400, 300);
  await expectCanvas(page, 'turned-tap', taps);
});
