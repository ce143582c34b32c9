// The lesson's page as the tests and the benchmark drive it: pointer input at
// screen pixels, and the canvas read back.
'use strict';

const kWidth = 640;
const kHeight = 400;
// 1280 x 800 for the canvas and 32 px for the bar under it (#bar): the page
// shows the screen at exactly twice its size.
const kViewport = {width: 1280, height: 832};

// The page coordinates of the middle of a screen pixel.
async function pagePoint(page, x, y) {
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

// The canvas as RGBA bytes.
async function canvasPixels(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const bytes = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

module.exports = {kViewport, pagePoint, clickScreen, openLesson, canvasPixels};
