// Figures of the browser build in headless Chromium: the page's files, the
// time from navigation to the first frame, from a click to the frame that
// shows it, and the CPU an idle lesson costs. Run by bench/web_page.sh.
// Usage: node web_page.js WEB_DIR
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const {serve} = require('../web/serve.js');
const {launchChromium} = require('../tests/web/chromium.js');
const {kViewport, clickScreen, openLesson} = require('../tests/web/lesson_page.js');

const kLoadRuns = 5;
const kClicks = 10;  // after the first, which also starts the sound
const kIdleSeconds = 10;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(1)} ms`;
const summary = (values) =>
  `median ${ms(median(values))} (${ms(Math.min(...values))} to ${ms(Math.max(...values))}, ${values.length} times)`;

function pageFiles(dir) {
  let raw = 0;
  let gzipped = 0;
  for (const name of fs.readdirSync(dir).sort()) {
    const body = fs.readFileSync(path.join(dir, name));
    const packed = zlib.gzipSync(body, {level: 9}).length;
    raw += body.length;
    gzipped += packed;
    console.log(`  ${name.padEnd(18)} ${String(body.length).padStart(7)} B, gzipped ${String(packed).padStart(6)} B`);
  }
  console.log(`  ${'all'.padEnd(18)} ${String(raw).padStart(7)} B, gzipped ${String(gzipped).padStart(6)} B` +
              ` (${(gzipped / 1024).toFixed(1)} KiB)`);
}

// A page in a browser of its own; url null: an empty page.
async function withPage(url, use) {
  const browser = await launchChromium();
  try {
    const page = await browser.newPage({viewport: kViewport});
    if (url) await openLesson(page, url);
    return await use(page);
  } finally {
    await browser.close();
  }
}

// Each run a first visit.
async function startTimes(url) {
  const first = [];
  const complete = [];
  for (let run = 0; run < kLoadRuns; ++run) {
    await withPage(url, async (page) => {
      await page.waitForTimeout(1000);  // the start screen is drawn and the lesson idles
      const times = await page.evaluate(() => [lessonPage.firstFrameAt, lessonPage.lastFrameAt]);
      first.push(times[0]);
      complete.push(times[1]);
    });
  }
  console.log(`  first frame:           ${summary(first)}`);
  console.log(`  start screen complete: ${summary(complete)}`);
}

// From the press (the event's own time stamp) to the first frame after it,
// and to the animation frame that paints that frame.
async function clickTimes(url) {
  await withPage(url, async (page) => {
    await page.evaluate(() => {
      window.clickTimes = [];
      let pressedAt = null;
      document.getElementById('screen').addEventListener('pointerdown', (event) => { pressedAt = event.timeStamp; });
      const present = lessonPage.present;
      lessonPage.present = (rgba) => {
        present(rgba);
        if (pressedAt === null) return;
        const since = pressedAt;
        const presentedAt = performance.now();
        pressedAt = null;
        requestAnimationFrame((frameAt) => clickTimes.push([presentedAt - since, Math.max(frameAt, presentedAt) - since]));
      };
    });
    for (let i = 0; i <= kClicks; ++i) {
      await clickScreen(page, 48 * (1 + (i % 2)) + 24, 10);  // items 2 and 3 in turn: the menu changes
      await page.waitForTimeout(300);
    }
    const [first, ...times] = await page.evaluate(() => clickTimes);
    console.log(`  first click, which starts the sound: ${ms(first[0])} to the frame, ${ms(first[1])} to painting it`);
    console.log(`  click to frame:        ${summary(times.map((t) => t[0]))}`);
    console.log(`  click to painting it:  ${summary(times.map((t) => t[1]))}`);
  });
}

// User and system CPU ticks of this process's descendants (the browser's).
function browserTicks() {
  const parents = new Map();
  const ticks = new Map();
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${pid}/stat`, 'latin1');
    } catch {
      continue;  // gone meanwhile
    }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parents.set(Number(pid), Number(fields[1]));
    ticks.set(Number(pid), Number(fields[11]) + Number(fields[12]));
  }
  const descends = (pid) => {
    for (let p = parents.get(pid); p; p = parents.get(p)) if (p === process.pid) return true;
    return false;
  };
  return [...ticks].filter(([pid]) => descends(pid)).reduce((sum, [, t]) => sum + t, 0);
}

async function idleCpu(url, label) {
  await withPage(url, async (page) => {
    await page.waitForTimeout(1000);
    const before = browserTicks();
    await page.waitForTimeout(kIdleSeconds * 1000);
    const used = browserTicks() - before;
    const ticksPerSecond = 100;  // USER_HZ on Linux
    console.log(`  ${label}${(100 * used / ticksPerSecond / kIdleSeconds).toFixed(1)} % of a core over ${kIdleSeconds} s`);
  });
}

async function main() {
  const dir = path.resolve(process.argv[2]);
  console.log(`The page (${dir}):`);
  pageFiles(dir);
  const server = await serve(dir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  try {
    console.log('Times from navigation, in a fresh browser each:');
    await startTimes(url);
    console.log('Clicks on the menu:');
    await clickTimes(url);
    console.log('CPU of all browser processes:');
    await idleCpu(url, 'idle lesson:    ');
    await idleCpu(null, 'an empty page:  ');
  } finally {
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
