// What the page tests of every engine share apart from the browser: the
// native headless player and the built page given on the command line, a
// scratch folder, and the player's screen for the clicks a test makes.
//   node TEST.js NATIVE_EQUIDISTANT WEB_DIR
//   (or EQUIDISTANT_NATIVE and EQUIDISTANT_WEB_DIR in the environment)
'use strict';

const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {PNG} = require('pngjs');

const nativeBinary = path.resolve(process.argv[2] || process.env.EQUIDISTANT_NATIVE || '');
const webDir = path.resolve(process.argv[3] || process.env.EQUIDISTANT_WEB_DIR || '');
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'equidistant-web-test-'));
let keepScratch = false;  // it holds the pictures of a failure

// How long a test waits for any one change it looks for: far longer than
// the page needs, even on a busy machine, so that only a change that never
// comes fails the test.
const kWaitMs = 30000;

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

// The picture the headless player saves after `scriptText` with `option`
// (--screenshot, --print-picture): its file and its pixels.
function headlessPicture(name, scriptText, option) {
  const script = path.join(scratch, `${name}.script`);
  const png = path.join(scratch, `${name}.png`);
  fs.writeFileSync(script, scriptText);
  execFileSync(nativeBinary, ['--headless', '--input', script, option, png]);
  return {png, image: PNG.sync.read(fs.readFileSync(png))};
}

// What the headless player shows after `scriptText`.
const headlessScreenOfScript = (name, scriptText) => headlessPicture(name, scriptText, '--screenshot');

// What the headless player shows after `clicks`.
function headlessScreen(name, clicks) {
  return headlessScreenOfScript(name, headlessScript(clicks));
}

// pngjs gives RGBA, as the canvas does; the alpha is opaque in both.
function differingPixels(rgba, image) {
  let count = 0;
  for (let i = 0; i < rgba.length; i += 4) {
    if (rgba[i] !== image.data[i] || rgba[i + 1] !== image.data[i + 1] || rgba[i + 2] !== image.data[i + 2]) ++count;
  }
  return count;
}

// Writes a picture into the scratch folder, which is then kept, and returns
// its path: for the message of a failing test.
function keepPicture(name, png) {
  const file = path.join(scratch, name);
  fs.writeFileSync(file, png);
  keepScratch = true;
  return file;
}

// Removes the scratch folder at the end of a test file, unless it holds the
// pictures of a failure.
function removeScratch() {
  if (!keepScratch) fs.rmSync(scratch, {recursive: true});
}

module.exports = {
  kWaitMs, item, kCentre, headlessScript, headlessPicture, headlessScreen, headlessScreenOfScript, differingPixels,
  keepPicture, nativeBinary, webDir, scratch, removeScratch,
};
