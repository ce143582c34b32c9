// Figures of the lesson's page beside a bare canvas page (bench/reference),
// in headless Chromium: the page's files, navigation to the first frame and
// to the complete start screen, the CPU and the wake-ups of all browser
// processes while the page idles, and a click to the frame that shows it.
// The two pages take turns, each round in a fresh browser each.
// Run by bench/web_page.sh. Usage: node web_page.js WEB_DIR [ROUNDS]
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const {serve} = require('../web/serve.js');
const {launchChromium} = require('../tests/web/chromium.js');
const {kViewport, clickScreen, openLesson} = require('../tests/web/lesson_page.js');

const kIdleSeconds = 10;
const kClicks = 10;  // after the first, which also starts the sound
const kTicksPerSecond = 100;  // USER_HZ on Linux

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// What a first visit loads before the first frame: the page and its module
// (the manifest, the icons and the service worker come after it, and
// equidistant.html is the same page again in one file).
function pageSize(dir) {
  let raw = 0;
  let gzipped = 0;
  for (const name of ['index.html', 'equidistant.wasm']) {
    if (!fs.existsSync(path.join(dir, name))) continue;
    const body = fs.readFileSync(path.join(dir, name));
    raw += body.length;
    gzipped += zlib.gzipSync(body, {level: 9}).length;
  }
  return {raw, gzipped};
}

// CPU ticks and context switches (each one a wake-up) of this process's
// descendants: the browser's processes.
function browserUsage() {
  const parents = new Map();
  const usage = new Map();
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    let stat, status;
    try {
      stat = fs.readFileSync(`/proc/${pid}/stat`, 'latin1');
      status = fs.readFileSync(`/proc/${pid}/status`, 'latin1');
    } catch {
      continue;  // gone meanwhile
    }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const switches = [...status.matchAll(/^(?:non)?voluntary_ctxt_switches:\s+(\d+)/gm)]
      .reduce((sum, match) => sum + Number(match[1]), 0);
    parents.set(Number(pid), Number(fields[1]));
    usage.set(Number(pid), {ticks: Number(fields[11]) + Number(fields[12]), switches});
  }
  const descends = (pid) => {
    for (let p = parents.get(pid); p; p = parents.get(p)) if (p === process.pid) return true;
    return false;
  };
  let ticks = 0;
  let switches = 0;
  for (const [pid, use] of usage) {
    if (!descends(pid)) continue;
    ticks += use.ticks;
    switches += use.switches;
  }
  return {ticks, switches};
}

// Times each press (the event's own time stamp) to the end of the main
// thread's work on the frame that paints what the page presented after it.
// A page may present inside an animation frame callback (painted in that
// frame) or in an event handler (painted in the next one); a message posted
// in a frame is handled right after the frame's rendering, in either case.
function watchClicks() {
  window.clickTimes = [];
  let pressedAt = null;
  let presented = null;  // the press whose frame went out and is not painted yet
  let inFrame = false;
  const afterFrame = new MessageChannel();
  afterFrame.port1.onmessage = () => {
    inFrame = false;
    if (presented === null) return;
    clickTimes.push(performance.now() - presented);
    presented = null;
  };
  const openFrame = () => {
    if (inFrame) return;
    inFrame = true;
    afterFrame.port2.postMessage(null);
  };
  const pageFrame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => pageFrame((at) => {
    openFrame();
    callback(at);
  });
  // Capturing at the window: before the page's own handler, which may draw.
  window.addEventListener('pointerdown', (event) => { pressedAt = event.timeStamp; }, {capture: true});
  const present = lessonPage.present;
  lessonPage.present = function (rgba) {
    present.call(this, rgba);
    if (pressedAt === null) return;
    presented = pressedAt;
    pressedAt = null;
    if (!inFrame) pageFrame(openFrame);
  };
}

// One visit: start, idle, clicks. Adds its figures to `into`.
async function visit(url, into) {
  const browser = await launchChromium();
  try {
    const page = await browser.newPage({viewport: kViewport});
    await openLesson(page, url);
    await page.waitForTimeout(1000);  // the start screen is drawn and the page idles
    const [first, complete] = await page.evaluate(() => [lessonPage.firstFrameAt, lessonPage.lastFrameAt]);
    into.firstFrame.push(first);
    into.startScreen.push(complete);

    const before = browserUsage();
    await page.waitForTimeout(kIdleSeconds * 1000);
    const after = browserUsage();
    into.idleCpu.push(100 * (after.ticks - before.ticks) / kTicksPerSecond / kIdleSeconds);
    into.wakeUps.push((after.switches - before.switches) / kIdleSeconds);

    await page.evaluate(watchClicks);
    for (let i = 0; i <= kClicks; ++i) {
      await clickScreen(page, 48 * (1 + (i % 2)) + 24, 10);  // items 2 and 3 in turn: the menu changes
      await page.waitForTimeout(300);
    }
    const [firstClick, ...clicks] = await page.evaluate(() => clickTimes);
    if (process.env.DEBUG_CLICKS) console.log(url, [firstClick, ...clicks].map((t) => t.toFixed(1)).join(" "));
    into.firstClick.push(firstClick);
    into.laterClicks.push(...clicks);
  } finally {
    await browser.close();
  }
}

const kFigures = [
  ['firstFrame', 'navigation to first frame', 'ms'],
  ['startScreen', 'navigation to last start frame', 'ms'],
  ['idleCpu', 'idle CPU, all processes', '% core'],
  ['wakeUps', 'idle context switches', '/s'],
  ['firstClick', 'first click to painted frame', 'ms'],
  ['laterClicks', 'later clicks to painted frame', 'ms'],
];

function report(ours, reference) {
  const cell = (values) => `${median(values).toFixed(2)} (${Math.min(...values).toFixed(2)}..${Math.max(...values).toFixed(2)})`;
  console.log(`${'figure'.padEnd(32)} ${'lesson page'.padEnd(26)} ${'bare canvas page'.padEnd(26)} ratio`);
  for (const [key, label, unit] of kFigures) {
    const ratio = median(ours[key]) / median(reference[key]);
    console.log(`${`${label}, ${unit}`.padEnd(32)} ${cell(ours[key]).padEnd(26)} ${cell(reference[key]).padEnd(26)} ` +
                `${Number.isFinite(ratio) ? ratio.toFixed(2) : '-'}`);
  }
  console.log('(medians, ranges in brackets; the difference is what the lesson adds to a bare canvas)');
}

async function main() {
  const dirs = {ours: path.resolve(process.argv[2]), reference: path.join(__dirname, 'reference')};
  const rounds = Number(process.argv[3] || 3);
  const figures = {};
  const urls = {};
  const servers = [];
  for (const [name, dir] of Object.entries(dirs)) {
    const size = pageSize(dir);
    console.log(`${name === 'ours' ? 'lesson page' : 'bare canvas page'} (${dir}): ` +
                `${size.raw} B, gzipped ${size.gzipped} B (${(size.gzipped / 1024).toFixed(1)} KiB)`);
    const server = await serve(dir);
    servers.push(server);
    urls[name] = `http://127.0.0.1:${server.address().port}/`;
    figures[name] = Object.fromEntries(kFigures.map(([key]) => [key, []]));
  }
  try {
    for (let round = 0; round < rounds; ++round) {
      const order = round % 2 ? ['reference', 'ours'] : ['ours', 'reference'];
      for (const name of order) await visit(urls[name], figures[name]);
      console.log(`round ${round + 1} of ${rounds} done`);
    }
  } finally {
    for (const server of servers) server.close();
  }
  report(figures.ours, figures.reference);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
