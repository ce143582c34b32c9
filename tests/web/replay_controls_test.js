// A replay's controls on the page, in Chromium: the pause, the speeds and
// the slider work by mouse and by keys, a jump forward or back lands on the
// screen the headless player draws for the recording cut at that moment,
// axe-core finds nothing to report, a touch screen is told what to tap, not keys, and the
// controls leave the whole canvas on the screen at the sizes of two laptops
// (one in full screen too), a tablet and a phone held upright.
// Usage: node replay_controls_test.js NATIVE_EQUIDISTANT WEB_DIR
'use strict';

const assert = require('node:assert/strict');
const {test} = require('node:test');
const {default: AxeBuilder} = require('@axe-core/playwright');

const {expectCanvasOfScript, newLessonPage} = require('./lesson_harness.js');

// A pupil's clicks, one every 700 ms from 0.5 s, in a recording of 20 s.
const kClickLines = Array.from({length: 12}, (_, i) => {
  const at = 500 + 700 * i;
  const [x, y] = [120 + 37 * i, Math.round((120 + 23 * (i % 5)) * 1.09)];
  return [`${at} ${x} ${y} 1`, `${at + 50} ${x} ${y} 0`];
}).flat();
const kRecording = ['# equidistant recording', '# pupil: 再生の操作', ...kClickLines, '20000 close', ''].join('\n');

// The recording cut at `ms`: what a replay watched up to then shows.
const cutAt = (ms) => [...kClickLines.filter((line) => Number(line.split(' ')[0]) <= ms), `${ms} close`, ''].join('\n');

const statusText = (page) => page.locator('#replay-status .state').innerText();

async function startReplay(page) {
  await page.setInputFiles('#replay-file', {name: 'r.txt', mimeType: 'text/plain', buffer: Buffer.from(kRecording)});
  await page.locator('#replay-controls').waitFor({state: 'visible'});
}

async function waitForStatus(page, pattern) {
  await page.waitForFunction((source) => new RegExp(source).test(
    document.querySelector('#replay-status .state').textContent), pattern.source);
}

test('the controls pause, set the speed and jump, and each jump lands on the screen of the recording cut there',
     async (t) => {
  const page = await newLessonPage(t);
  await startReplay(page);
  const pause = page.getByRole('button', {name: '一時停止'});
  await pause.click();
  await waitForStatus(page, /^一時停止 /);
  await page.getByRole('button', {name: '再開'}).waitFor();

  await page.getByRole('button', {name: '４倍速'}).click();
  await waitForStatus(page, /\(4倍速\)$/);
  assert.equal(await page.getByRole('button', {name: '４倍速'}).getAttribute('aria-pressed'), 'true');
  assert.equal(await page.getByRole('button', {name: '１倍速'}).getAttribute('aria-pressed'), 'false');

  // Forward, then back, while paused, as a drag leaves the slider: each
  // stays where it landed.
  const slider = page.getByRole('slider', {name: '再生する位置'});
  for (const ms of [6000, 3000]) {
    await slider.evaluate((input, value) => {
      input.value = String(value);
      input.dispatchEvent(new Event('change', {bubbles: true}));
    }, ms);
    await waitForStatus(page, new RegExp(`^一時停止 0:0${ms / 1000} / 0:20 \\(4倍速\\)$`));
    await expectCanvasOfScript(page, `jump-${ms}`, cutAt(ms));
  }
  // A click on the slider's track, as a mouse does: it jumps to where it
  // points, a whole second.
  const track = await slider.boundingBox();
  await page.mouse.click(track.x + track.width * 0.55, track.y + track.height / 2);
  await page.waitForFunction(() => document.getElementById('replay-seek').value !== '3000');
  const clicked = Number(await slider.inputValue());
  assert.ok(clicked >= 9000 && clicked <= 13000, `the click on the track went to ${clicked} ms`);
  await waitForStatus(page, new RegExp(`^一時停止 0:${String(clicked / 1000).padStart(2, '0')} `));
  await expectCanvasOfScript(page, 'track-click', cutAt(clicked));

  const {violations} = await new AxeBuilder({page}).analyze();
  assert.deepEqual(violations.map((v) => `${v.id} at ${v.nodes.map((n) => n.target).join(', ')}`), [], 'axe-core');

  // The keys on the canvas: → 5 s on, Home to the start.
  await page.locator('#screen').focus();
  await page.keyboard.press('ArrowRight');
  const fromClick = clicked + 5000;
  await waitForStatus(page, new RegExp(`^一時停止 0:${fromClick / 1000} `));
  await expectCanvasOfScript(page, 'right-from-click', cutAt(fromClick));
  await page.keyboard.press('Home');
  await waitForStatus(page, /^一時停止 0:00 /);
  assert.equal(await slider.inputValue(), '0');

  // Tab from the canvas reaches every control; the slider's own keys step a
  // second, and Space on the focused button resumes.
  const reached = [];
  for (let i = 0; i < 8; ++i) {
    await page.keyboard.press('Tab');
    reached.push(await page.evaluate(() => document.activeElement.id || document.activeElement.textContent));
  }
  for (const control of ['replay-pause', '１倍速', '２倍速', '４倍速', 'replay-seek'])
    assert.ok(reached.includes(control), `Tab does not reach ${control}: ${reached.join(', ')}`);
  await slider.focus();
  await page.keyboard.press('ArrowRight');
  await waitForStatus(page, /^一時停止 0:01 /);
  await expectCanvasOfScript(page, 'slider-key', cutAt(1000));
  await page.getByRole('button', {name: '再開'}).focus();
  await page.keyboard.press('Space');
  await waitForStatus(page, /^再生中 /);
});

const kSizes = [
  {name: 'a laptop', viewport: {width: 1366, height: 768}, screen: {width: 1366, height: 768}, fullscreen: true},
  {name: 'a small laptop', viewport: {width: 1024, height: 768}},
  {name: 'a tablet upright', viewport: {width: 810, height: 1080}, hasTouch: true, isMobile: true},
  {name: 'a phone upright', viewport: {width: 390, height: 844}, hasTouch: true, isMobile: true},
];

for (const {name, fullscreen, ...options} of kSizes) {
  test(`on ${name} (${options.viewport.width}×${options.viewport.height}) the controls leave the whole canvas on the screen`,
       async (t) => {
    const page = await newLessonPage(t, options);
    await startReplay(page);
    // The last control focused, as Tab would: the page scrolls to it if it must.
    await page.locator('#replay-seek').focus();
    const box = await page.locator('#screen').boundingBox();
    const {width, height} = options.viewport;
    assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= width + 0.5 && box.y + box.height <= height + 0.5,
              `the canvas at ${JSON.stringify(box)} is not inside ${width}×${height}`);
    const controls = await page.locator('#replay-controls').boundingBox();
    assert.ok(controls.y + controls.height <= height + 0.5, `the controls at ${JSON.stringify(controls)} are off the screen`);
    if (fullscreen) {
      await page.locator('#fullscreen').click();
      await page.waitForFunction(() => document.getElementById('lesson').classList.contains('fullscreen'));
      const shown = await page.locator('#screen').boundingBox();
      const below = await page.locator('#replay-controls').boundingBox();
      assert.ok(shown.y >= 0 && below.y >= shown.y + shown.height - 0.5 && below.y + below.height <= height + 0.5,
                `in full screen the canvas at ${JSON.stringify(shown)} and the controls at ${JSON.stringify(below)}`);
    }
    if (options.hasTouch) {
      assert.equal(await page.getByText('Space＝一時停止・再開', {exact: false}).isVisible(), false,
                   'a touch screen is told of keys');
      assert.ok(await page.getByText('ボタンをタップ＝', {exact: false}).isVisible(), 'a touch screen is not told what to tap');
    }
  });
}
