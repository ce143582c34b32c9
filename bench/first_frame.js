// The lesson's first frame beside a bare canvas page's (bench/reference) in
// one engine (chromium, webkit or firefox, through the page tests' own
// drivers, tests/web/engine_*.js): from navigation to the first frame drawn
// on the canvas, and to the end of the main thread's work on the frame that
// paints it; and for the lesson's page when it was read, its module
// compiled and instantiated. Each visit is a fresh page (a new browser
// context, or for WebKit a new MiniBrowser); the two pages take turns, so
// that a load on the machine weighs on both alike. Not a test: it asserts
// nothing.
// Run by bench/first_frame.sh. Usage: node first_frame.js ENGINE WEB_DIR [ROUNDS]
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');

const {serve} = require('../web/serve.js');
const {kWatchPage} = require('./page_watch.js');

const kEngines = {
  chromium: '../tests/web/engine_chromium.js',
  webkit: '../tests/web/engine_webkit.js',
  firefox: '../tests/web/engine_firefox.js',
};
const kViewport = {width: 1280, height: 832};
const kWaitMs = 30000;
const kQuietMs = 1000;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// Where the lesson's page spends the time before its first frame: when the
// page has been read (DOMContentLoaded), its module compiled (the promise of
// web/module_start.js) and instantiated.
const kWatchPhases = `(() => {
  const at = window.benchPhases = {};
  document.addEventListener('DOMContentLoaded', () => { at.read = performance.now(); });
  let compiled;
  Object.defineProperty(window, 'lessonModule', {configurable: true, get: () => compiled, set(promise) {
    compiled = promise;
    promise.then(() => { at.compiled = performance.now(); }, () => {});
  }});
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = (...args) => instantiate.apply(WebAssembly, args).then((result) => {
    at.instantiated = performance.now();
    return result;
  });
})();`;
const kPhases = [['page read', 'read'], ['module compiled', 'compiled'], ['instantiated', 'instantiated']];

// A copy of the page whose head starts with the bench's watch
// (bench/page_watch.js): the engines' drivers cannot all run a script
// before the page's own.
function watchedCopy(dir, into) {
  fs.cpSync(dir, into, {recursive: true});
  const file = path.join(into, 'index.html');
  const watch = `<head>\n<script>${kWatchPage}${kWatchPhases}</script>`;
  fs.writeFileSync(file, fs.readFileSync(file, 'utf8').replace('<head>', watch));
  return into;
}

// Navigation to the first frame drawn and to it painted, in ms. The page is
// left alone for kQuietMs after its load: a driver's first call into a page
// puts the driver's own script there (Playwright's takes the main thread for
// some 7 to 10 ms), which would hold up a frame still to come.
async function visit(engine, url) {
  const page = await engine.newPage({viewport: kViewport});
  try {
    await page.goto(url);
    await new Promise((resolve) => setTimeout(resolve, kQuietMs));
    const deadline = Date.now() + kWaitMs;
    for (;;) {
      const times = await page.evaluate('[window.lessonPage?.firstFrameAt ?? null, window.benchPage?.firstPaintAt ?? null]');
      if (!times.includes(null)) return [...times, await page.evaluate('window.benchPhases')];
      if (Date.now() > deadline) throw new Error(`${url}: no frame painted in ${kWaitMs} ms`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  } finally {
    await page.close();
  }
}

async function main() {
  const [engineName, webDir, roundsArg] = process.argv.slice(2);
  if (!kEngines[engineName] || !webDir) throw new Error('usage: node first_frame.js chromium|webkit|firefox WEB_DIR [ROUNDS]');
  const rounds = Number(roundsArg || 9);
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'equidistant-first-frame-'));
  const servers = [];
  const engine = await require(kEngines[engineName]).launch();
  try {
    const pages = {};
    for (const [name, dir] of [['lesson page', path.resolve(webDir)], ['bare canvas page', path.join(__dirname, 'reference')]]) {
      const server = await serve(watchedCopy(dir, path.join(scratch, String(servers.length))));
      servers.push(server);
      pages[name] = {url: `http://127.0.0.1:${server.address().port}/`, drawn: [], painted: [], phases: []};
    }
    for (let round = 0; round < rounds; ++round) {
      const names = Object.keys(pages);
      for (const name of round % 2 ? names.reverse() : names) {
        const [drawn, painted, phases] = await visit(engine, pages[name].url);
        pages[name].drawn.push(drawn);
        pages[name].painted.push(painted);
        pages[name].phases.push(phases);
      }
    }
    const cell = (values) => `${median(values).toFixed(1)} (${Math.min(...values).toFixed(1)}..${Math.max(...values).toFixed(1)})`;
    const [ours, bare] = Object.values(pages);
    console.log(`${engineName}, ${rounds} visits of each page, ms from navigation (median, range):`);
    for (const [label, key] of [['first frame drawn', 'drawn'], ['first frame painted', 'painted']]) {
      console.log(`  ${label.padEnd(20)} lesson ${cell(ours[key]).padEnd(22)} bare ${cell(bare[key]).padEnd(22)} ` +
                  `ratio ${(median(ours[key]) / median(bare[key])).toFixed(2)}`);
    }
    const phases = kPhases.filter(([, key]) => ours.phases.every((at) => at?.[key] !== undefined))
      .map(([label, key]) => `${label} ${median(ours.phases.map((at) => at[key])).toFixed(1)}`);
    if (phases.length) console.log(`  lesson's median      ${phases.join(', ')}`);
  } finally {
    await engine.close();
    for (const server of servers) server.close();
    fs.rmSync(scratch, {recursive: true});
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
