// The lesson's page as the tests and the benchmark drive it: pointer input at
// screen pixels, and the canvas read back.
'use strict';

const {kCanvasBase64} = require('./canvas_read.js');

const kWidth = 640;
const kHeight = 400;
// 1280 x 800 for the canvas and 32 px for the bar under it (#bar), wide
// enough for the bar on one line: the page shows the screen at exactly twice
// its size.
const kViewport = {width: 1440, height: 832};

// The page point in the middle of screen pixel (x, y), with the canvas
// scrolled into view as a pupil would see it (the page below it may have
// scrolled).
async function pagePoint(page, x, y) {
  await page.evaluate(() => document.getElementById('screen').scrollIntoView({block: 'nearest'}));
  const box = await page.locator('#screen').boundingBox();
  return {x: box.x + (x + 0.5) * box.width / kWidth, y: box.y + (y + 0.5) * box.height / kHeight};
}

// A click at screen pixel (x, y), button 'left' or 'right': press and release
// at once, as quick as a click can be.
async function clickScreen(page, x, y, button = 'left') {
  const point = await pagePoint(page, x, y);
  await page.mouse.click(point.x, point.y, {button});
}

async function openLesson(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.lessonPage && window.lessonPage.frames > 0);
}

// In the page: how many pointer states at screen x `x` with the button bits
// `buttons` the lesson has taken so far, as its session (web/session.js)
// holds them, "MS X Y BUTTONS".
function statesAt(x, buttons) {
  return lessonSession.text().split('\n').filter((line) => {
    const [time, atX, , bits] = line.split(' ');
    return /^[\d.]+$/.test(time) && Number(atX) === x && Number(bits) === buttons;
  }).length;
}

// Does `act`, then waits until the lesson has taken one more such state.
async function received(page, x, buttons, act) {
  const taken = `(${statesAt})(${x}, ${buttons})`;
  const before = await page.evaluate(taken);
  await act();
  await page.waitForFunction(`${taken} > ${before}`);
}

// The canvas as RGBA bytes.
async function canvasPixels(page) {
  return Buffer.from(await page.evaluate(kCanvasBase64), 'base64');
}

// Waits until the lesson has done all that the input it took asks for: it
// fell quiet, its last frame shown, later on its clock than the last pointer
// state it took. The canvas then shows what the session so far plays to,
// whichever pass drew what. A wait that ended before an input has an earlier
// clock than that input's state, so it never counts.
async function settle(page) {
  await page.waitForFunction(() => {
    const states = lessonSession.text().split('\n').filter((line) => /^[\d.]+ -?\d+ -?\d+ \d+$/.test(line));
    const lastMs = states.length ? Number(states[states.length - 1].split(' ')[0]) : -1;
    return lessonPage.lessonQuiet && lessonPage.lessonClock / 1000 > lastMs;
  });
}

// The canvas once the lesson has settled.
async function settledCanvasPixels(page) {
  await settle(page);
  return canvasPixels(page);
}

// Waits until the page's service worker has cached the page and controls it.
async function waitUntilOffline(page) {
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
    }
  });
}

module.exports = {
  kViewport, pagePoint, clickScreen, openLesson, received, canvasPixels, settle, settledCanvasPixels, waitUntilOffline,
};
