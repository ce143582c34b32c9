// Figures of the lesson's page beside a bare canvas page (bench/reference),
// in headless Chromium: the page's files, navigation to the first frame and
// to the complete start screen, the CPU and the wake-ups of all browser
// processes and the page's own timer and frame callbacks while the page
// idles, before any click and once the sound has rested after clicks, a
// click to the frame that shows it (the first click apart), and a click on
// the beeping point, after the sound rested, to the tone's first sample;
// and the bytes a first visit takes over the wire, counted at the server,
// beside those of the page and its module, which the first frame needs.
// The two pages take turns, each round in a fresh browser each.
// Run by bench/web_page.sh. Usage: node web_page.js WEB_DIR [ROUNDS]
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const {serve} = require('../web/serve.js');
const {launchChromium} = require('../tests/web/chromium.js');
const {kViewport, pagePoint} = require('../tests/web/lesson_page.js');
const {countSentBytes} = require('./sent_bytes.js');
const {kWatchPage, watchClicks, idleFigures, toneAfterRest} = require('./page_watch.js');

const kClicks = 10;  // after the first, which also starts the sound
// The page's sound rests 3 s after the last press or tone.
const kSoundRestMs = 3000;
// A click comes this long after the pointer's move to its place.
const kMoveBeforeClickMs = 100;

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
// clicks, sound, A moving. Adds its figures to `into`, and the responses the
// server sent for it to `into.responses`.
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

    const idle = await idleFigures(page, token);
    into.idleCpu.push(idle.cpu);
    into.wakeUps.push(idle.wakeUps);
    into.callbacks.push(idle.callbacks);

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

    await page.waitForTimeout(kSoundRestMs + 1000);
    const rested = await idleFigures(page, token);
    into.idleCpuAfterClicks.push(rested.cpu);
    into.wakeUpsAfterClicks.push(rested.wakeUps);
    const tap = await toneAfterRest(page, 0);
    if (tap !== null) into.tapAfterRest.push(tap);
    await page.waitForTimeout(kSoundRestMs + 1000);
    const click = await toneAfterRest(page, kMoveBeforeClickMs);
    if (click !== null) into.clickAfterRest.push(click);

    // Item 7: vertex A moves, and everything with it, until the next click;
    // measured once the press's sound has rested.
    if (tap !== null) {
      const moveItem = await pagePoint(page, 6 * 48 + 24, 10);
      await page.mouse.click(moveItem.x, moveItem.y);
      await page.waitForTimeout(kSoundRestMs + 1000);
      into.movingCpu.push((await idleFigures(page, token)).cpu);
    }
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
  ['idleCpuAfterClicks', 'idle CPU after clicks, sound rested', '% core'],
  ['wakeUpsAfterClicks', 'idle context switches after clicks', '/s'],
  ['tapAfterRest', 'tap after sound rested, to tone', 'ms'],
  ['clickAfterRest', 'click after rest and move, to tone', 'ms'],
  ['movingCpu', 'CPU while A moves, all processes', '% core'],
];

function report(ours, reference) {
  const cell = (values, digits) => !values.length ? '-' :
    `${median(values).toFixed(digits)} (${Math.min(...values).toFixed(digits)}..${Math.max(...values).toFixed(digits)})`;
  console.log(`${'figure'.padEnd(40)} ${'lesson page'.padEnd(24)} ${'bare canvas page'.padEnd(24)} ` +
              `${'difference'.padEnd(10)} ${'ratio'.padEnd(6)} n`);
  for (const [key, label, unit] of kFigures) {
    const digits = unit === 'B' ? 0 : 2;
    const difference = median(ours[key]) - median(reference[key]);
    const signed = !Number.isFinite(difference) ? '-' : `${difference >= 0 ? '+' : ''}${difference.toFixed(digits)}`;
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
  const servers = [];
  const sent = {};
  for (const [name, dir] of Object.entries(dirs)) {
    const size = pageSize(dir);
    console.log(`${name === 'ours' ? 'lesson page' : 'bare canvas page'} (${dir}): ` +
                `${size.raw} B, gzipped ${size.gzipped} B (${(size.gzipped / 1024).toFixed(1)} KiB)`);
    const server = await serve(dir);
    servers.push(server);
    urls[name] = `http://127.0.0.1:${server.address().port}/`;
    sent[name] = countSentBytes(server);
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
