// Figures of the lesson's page beside a bare canvas page (bench/reference),
// in headless Chromium: the page's files, navigation to the first frame and
// to the complete start screen, the CPU and the wake-ups of all browser
// processes and the page's own timer and frame callbacks while the page
// idles, and a click to the frame that shows it (the first click apart);
// and the bytes a first visit takes over the wire, counted at the server,
// beside those of the page and its module, which the first frame needs.
// The two pages take turns, each round in a fresh browser each.
// Run by bench/web_page.sh. Usage: node web_page.js WEB_DIR [ROUNDS]
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const {countSentBytes} = require('./sent_bytes.js');
const {serve} = require('../web/serve.js');
const {launchChromium} = require('../tests/web/chromium.js');
const {kViewport, pagePoint} = require('../tests/web/lesson_page.js');

const kIdleSeconds = 10;
const kClicks = 10;  // after the first, which also starts the sound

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

// The CPU time (ns) and the context switches (each one a wake-up) of every
// thread of the browser's processes: this process's descendants, and those
// that carry the visit's `token` in their environment (Chromium's crash
// handlers leave the tree for init).
function browserUsage(token) {
  const parents = new Map();
  const ours = new Set();
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name)).map(Number)) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'latin1');
      parents.set(pid, Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
      if (fs.readFileSync(`/proc/${pid}/environ`, 'latin1').includes(`\0${token}\0`)) ours.add(pid);
    } catch {
      // gone meanwhile, or not ours to read
    }
  }
  const descends = (pid) => {
    for (let p = parents.get(pid); p; p = parents.get(p)) if (p === process.pid) return true;
    return false;
  };
  let nanos = 0;
  let switches = 0;
  for (const pid of parents.keys()) {
    if (!ours.has(pid) && !descends(pid)) continue;
    let tasks;
    try {
      tasks = fs.readdirSync(`/proc/${pid}/task`);
    } catch {
      continue;
    }
    for (const tid of tasks) {
      try {
        nanos += Number(fs.readFileSync(`/proc/${pid}/task/${tid}/schedstat`, 'latin1').split(' ')[0]);
        const status = fs.readFileSync(`/proc/${pid}/task/${tid}/status`, 'latin1');
        for (const match of status.matchAll(/^(?:non)?voluntary_ctxt_switches:\s+(\d+)/gm)) switches += Number(match[1]);
      } catch {
        // the thread ended meanwhile
      }
    }
  }
  return {nanos, switches};
}

// Before the page's own scripts: counts the callbacks of its timers and
// animation frames (each one a wake-up of the page's main thread), and times
// the first frame drawn on the canvas and the end of the main thread's work
// on the frame that paints it, the way watchClicks() times a click.
const kWatchPage = `(() => {
  window.benchPage = {callbacks: 0, firstPaintAt: null};
  // A name the page knows, so the lesson starts without asking for one.
  try {
    localStorage.setItem('equidistant.pupil', 'bench');
  } catch {
    // a page without storage
  }
  for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame']) {
    const original = window[name];
    window[name] = function (callback, ...rest) {
      const counted = typeof callback !== 'function' ? callback : function (...args) {
        ++benchPage.callbacks;
        return callback.apply(this, args);
      };
      return original.call(this, counted, ...rest);
    };
  }
  const pageFrame = window.requestAnimationFrame;
  const putImageData = CanvasRenderingContext2D.prototype.putImageData;
  let drawn = false;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    putImageData.apply(this, args);
    if (drawn) return;
    drawn = true;
    const afterFrame = new MessageChannel();
    afterFrame.port1.onmessage = () => { benchPage.firstPaintAt = performance.now(); };
    pageFrame(() => afterFrame.port2.postMessage(null));
  };
})();`;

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

// What the first frame needs of a visit's responses: the page and its
// module, once each.
function firstFrameBytes(responses) {
  const needed = new Map();
  for (const {path: name, bytes} of responses) {
    const file = name === '/' ? '/index.html' : name;
    if (['/index.html', '/equidistant.wasm'].includes(file) && !needed.has(file)) needed.set(file, bytes);
  }
  return [...needed.values()].reduce((sum, bytes) => sum + bytes, 0);
}

// One visit, the browser's first: start, the service worker in place, idle,
// clicks. Adds its figures to `into`, and the responses the server sent for
// it to `into.responses`.
async function visit(url, into, sent) {
  sent.taken();
  const token = `EQUIDISTANT_BENCH_VISIT=${process.pid}-${Date.now()}`;
  const [name, value] = token.split('=');
  const browser = await launchChromium({env: {...process.env, [name]: value}});
  try {
    const page = await browser.newPage({viewport: kViewport});
    await page.addInitScript(kWatchPage);
    // Nothing of Playwright's runs in the page while it starts: its own
    // script would hold up the frame after the page's load event.
    await page.goto(url, {waitUntil: 'commit'});
    await page.waitForTimeout(1000);  // the start screen is drawn and the page idles
    const start = await page.evaluate(() => [lessonPage.firstFrameAt, benchPage.firstPaintAt, lessonPage.lastFrameAt]);
    if (start.includes(null)) throw new Error(`${url}: no frame painted within a second`);
    into.firstFrame.push(start[0]);
    into.firstPaint.push(start[1]);
    into.startScreen.push(start[2]);
    // The first visit ends when the service worker has kept the page's files.
    await page.evaluate(async () => {
      if ('serviceWorker' in navigator && await navigator.serviceWorker.getRegistration()) {
        await navigator.serviceWorker.ready;
      }
    });
    const responses = sent.taken();
    into.firstVisitBytes.push(responses.reduce((sum, {bytes}) => sum + bytes, 0));
    into.firstFrameBytes.push(firstFrameBytes(responses));
    into.responses.push(responses);

    const callbacksBefore = await page.evaluate(() => benchPage.callbacks);
    const before = browserUsage(token);
    const from = process.hrtime.bigint();
    await page.waitForTimeout(kIdleSeconds * 1000);
    const after = browserUsage(token);
    const seconds = Number(process.hrtime.bigint() - from) / 1e9;
    const callbacks = await page.evaluate(() => benchPage.callbacks) - callbacksBefore;
    into.idleCpu.push(100 * (after.nanos - before.nanos) / 1e9 / seconds);
    into.wakeUps.push((after.switches - before.switches) / seconds);
    into.callbacks.push(callbacks / seconds);

    await page.evaluate(watchClicks);
    // Items 2 and 3 in turn, so that the menu changes at every click.
    const items = [await pagePoint(page, 48 + 24, 10), await pagePoint(page, 96 + 24, 10)];
    for (let i = 0; i <= kClicks; ++i) {
      await page.mouse.click(items[i % 2].x, items[i % 2].y);
      await page.waitForTimeout(300);
    }
    const [firstClick, ...clicks] = await page.evaluate(() => clickTimes);
    into.firstClick.push(firstClick);
    into.laterClicks.push(...clicks);
  } finally {
    await browser.close();
  }
}

const kFigures = [
  ['firstFrame', 'navigation to first frame', 'ms'],
  ['firstPaint', 'navigation to it painted', 'ms'],
  ['startScreen', 'navigation to last start frame', 'ms'],
  ['firstVisitBytes', 'first visit over the wire', 'B'],
  ['firstFrameBytes', 'of it what the first frame needs', 'B'],
  ['idleCpu', 'idle CPU, all processes', '% core'],
  ['wakeUps', 'idle context switches, all threads', '/s'],
  ['callbacks', 'idle timer and frame callbacks', '/s'],
  ['firstClick', 'first click to painted frame', 'ms'],
  ['laterClicks', 'later clicks to painted frame', 'ms'],
];

function report(ours, reference) {
  const cell = (values, digits) =>
    `${median(values).toFixed(digits)} (${Math.min(...values).toFixed(digits)}..${Math.max(...values).toFixed(digits)})`;
  console.log(`${'figure'.padEnd(40)} ${'lesson page'.padEnd(24)} ${'bare canvas page'.padEnd(24)} ` +
              `${'difference'.padEnd(10)} ${'ratio'.padEnd(6)} n`);
  for (const [key, label, unit] of kFigures) {
    const digits = unit === 'B' ? 0 : 2;
    const difference = median(ours[key]) - median(reference[key]);
    const signed = `${difference >= 0 ? '+' : ''}${difference.toFixed(digits)}`;
    const ratio = median(ours[key]) / median(reference[key]);
    console.log(`${`${label}, ${unit}`.padEnd(40)} ${cell(ours[key], digits).padEnd(24)} ` +
                `${cell(reference[key], digits).padEnd(24)} ${signed.padEnd(10)} ` +
                `${(Number.isFinite(ratio) ? ratio.toFixed(2) : '-').padEnd(6)} ${ours[key].length}`);
  }
  console.log('(medians, ranges in brackets, n values each; the difference is what the lesson adds to a bare canvas)');
  console.log(`first visit / what the first frame needs: lesson page ` +
              `${(median(ours.firstVisitBytes) / median(ours.firstFrameBytes)).toFixed(2)}, bare canvas page ` +
              `${(median(reference.firstVisitBytes) / median(reference.firstFrameBytes)).toFixed(2)}`);
  console.log("the lesson page's first visit, response by response (path, status, bytes):");
  for (const {path: name, status, bytes} of ours.responses[0]) console.log(`  ${name} ${status} ${bytes}`);
}

async function main() {
  const dirs = {ours: path.resolve(process.argv[2]), reference: path.join(__dirname, 'reference')};
  const rounds = Number(process.argv[3] || 3);
  const figures = {};
  const urls = {};
  const sent = {};
  const servers = [];
  for (const [name, dir] of Object.entries(dirs)) {
    const size = pageSize(dir);
    console.log(`${name === 'ours' ? 'lesson page' : 'bare canvas page'} (${dir}): ` +
                `${size.raw} B, gzipped ${size.gzipped} B (${(size.gzipped / 1024).toFixed(1)} KiB)`);
    const server = await serve(dir);
    servers.push(server);
    sent[name] = countSentBytes(server);
    urls[name] = `http://127.0.0.1:${server.address().port}/`;
    figures[name] = {...Object.fromEntries(kFigures.map(([key]) => [key, []])), responses: []};
  }
  try {
    for (let round = 0; round < rounds; ++round) {
      const order = round % 2 ? ['reference', 'ours'] : ['ours', 'reference'];
      for (const name of order) await visit(urls[name], figures[name], sent[name]);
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
