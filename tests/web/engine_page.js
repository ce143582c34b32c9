// The lesson's page as the tests of every engine drive it, through the
// engines' common page (engine_harness.js): waits, clicks at screen pixels and on
// the page's buttons, and the canvas read back. Expressions run in the page.
'use strict';

const {kCanvasBase64} = require('./canvas_read.js');
const {kWaitMs} = require('./headless_player.js');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits until `expression` is true in the page (its errors count as not yet:
// the page may be between two documents), for as long as `ms`.
async function waitFor(page, expression, what = expression, ms = kWaitMs) {
  const deadline = Date.now() + ms;
  let last;
  for (;;) {
    try {
      if (await page.evaluate(`!!(${expression})`)) return;
    } catch (error) {
      last = error;
    }
    if (Date.now() > deadline) throw new Error(`waited ${ms} ms for ${what}${last ? ` (${last.message})` : ''}`);
    await sleep(50);
  }
}

async function openLesson(page, url) {
  await page.goto(url);
  await waitFor(page, 'window.lessonPage && lessonPage.frames > 0', 'the first frame');
}

// The viewport point in the middle of screen pixel (x, y), with the canvas
// scrolled into view.
function screenPoint(page, x, y) {
  return page.evaluate(`(() => {
    const canvas = document.getElementById('screen');
    canvas.scrollIntoView({block: 'nearest'});
    const box = canvas.getBoundingClientRect();
    return {x: box.x + (${x} + 0.5) * box.width / 640, y: box.y + (${y} + 0.5) * box.height / 400};
  })()`);
}

async function clickScreen(page, x, y, button = 'left') {
  const point = await screenPoint(page, x, y);
  await page.mouseClick(point.x, point.y, button);
}

// A mouse click in the middle of the element, once it shows.
async function clickElement(page, selector) {
  const visible = `document.querySelector(${JSON.stringify(selector)})?.checkVisibility()`;
  await waitFor(page, visible, `${selector} to show`);
  const point = await page.evaluate(`(() => {
    const element = document.querySelector(${JSON.stringify(selector)});
    element.scrollIntoView({block: 'nearest'});
    const box = element.getBoundingClientRect();
    return {x: box.x + box.width / 2, y: box.y + box.height / 2};
  })()`);
  await page.mouseClick(point.x, point.y, 'left');
}

// The canvas as RGBA bytes.
async function canvasPixels(page) {
  return Buffer.from(await page.evaluate(kCanvasBase64), 'base64');
}

module.exports = {sleep, waitFor, openLesson, clickScreen, clickElement, canvasPixels};
