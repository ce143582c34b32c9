// The teacher's guide and the worksheet on paper, printed by Chromium from
// the page's folder: the worksheet on two A4 pages (one sheet, both sides),
// and the guide with no dark picture and no dark background, its lesson
// plan on a page of its own.
// Usage: node guide_print_test.js NATIVE_EQUIDISTANT WEB_DIR
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const {test} = require('node:test');
const {pathToFileURL} = require('node:url');

const {kWaitMs, newPage, webDir} = require('./lesson_harness.js');

const kA4Points = [595, 842];

// A PDF's pages and the size of its first, in points.
function pdfPages(pdf) {
  const text = pdf.toString('latin1');
  const box = text.match(/\/MediaBox\s*\[\s*0 0 ([\d.]+) ([\d.]+)\s*\]/);
  return {count: (text.match(/\/Type\s*\/Page(?![s\w])/g) || []).length, size: box && [+box[1], +box[2]]};
}

async function printed(t, file) {
  const {page} = await newPage(t, {pupil: null});
  await page.goto(pathToFileURL(path.join(webDir, file)).href);
  await page.waitForFunction(() => [...document.images].every((image) => image.complete), null, {timeout: kWaitMs});
  return page;
}

test('the worksheet prints on the two sides of one A4 sheet, portrait', async (t) => {
  const page = await printed(t, 'docs/worksheet.html');
  const {count, size} = pdfPages(await page.pdf({preferCSSPageSize: true}));
  assert.equal(count, 2);
  assert.deepEqual(size.map(Math.round), kA4Points);
});

test('the printed guide shows the paper twins, on white, and starts the lesson plan on a new page', async (t) => {
  const page = await printed(t, 'guide.html');
  await page.emulateMedia({media: 'print'});
  const shown = await page.evaluate(() => [...document.images]
    .filter((image) => image.getClientRects().length > 0)
    .map((image) => ({src: image.getAttribute('src'), screen: image.classList.contains('on-screen'),
                      loaded: image.naturalWidth > 0})));
  assert.ok(shown.some(({src}) => src.endsWith('.paper.png')), 'no paper twin prints');
  assert.deepEqual(shown.filter(({screen}) => screen), [], 'a black screenshot prints as it is');
  assert.deepEqual(shown.filter(({loaded}) => !loaded), []);
  // No element with a background darker than light grey.
  const dark = await page.evaluate(() => [...document.querySelectorAll('*')].filter((element) => {
    const [r, g, b, a = 1] = (getComputedStyle(element).backgroundColor.match(/[\d.]+/g) || []).map(Number);
    return a > 0 && 0.2126 * r + 0.7152 * g + 0.0722 * b < 200;
  }).map((element) => element.tagName));
  assert.deepEqual(dark, []);
  const breakBeforePlan = await page.evaluate(() => {
    const heading = [...document.querySelectorAll('h2')].find((h2) => h2.textContent.startsWith('学習指導案'));
    const before = heading.previousElementSibling;
    return before && getComputedStyle(before).breakBefore;
  });
  assert.equal(breakBeforePlan, 'page');
});
