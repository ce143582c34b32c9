// Figures of the teacher's view of a live class, on 127.0.0.1 only: the real
// `equidistant --live`, PUPILS simulated pupils at a pupil's pace (the
// scripts of bench/live_class.py), one pupil's page (the name typed into its
// form, as a pupil gives it) and the teacher's view in
// headless Chromium. PRESSES presses on the page's canvas, a pupil's pace
// apart, each timed from the press (the page's pointerdown) to the change on
// the pupil's own canvas, on the teacher's large view of that pupil
// (canvas#pupil-screen) and on the grid's small picture of that pupil, each
// seen in its page by polling every frame; the teacher's program's CPU over
// the presses and its peak memory; then the floor of bench/live_floor.py (the
// acknowledgement round trip on loopback, the replay's own cost).
// Not a test: it asserts nothing about times.
// Run by bench/live_teacher.sh. Usage: node live_teacher.js PROGRAM WEB_DIR [PUPILS] [PRESSES] [SECONDS]
'use strict';

const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const {launchChromium} = require('../tests/web/chromium.js');
const {kViewport, clickScreen} = require('../tests/web/lesson_page.js');
const {sleep, until, liveClass, joinAsPupil} = require('./live_run.js');

const kSeenMs = 5000;  // for one press to show everywhere; later, it counts as not seen
const kEndGraceMs = 90000;  // past the scripts' end for every simulated pupil to finish
const kFloorTries = 30;  // round trips timed for the floor, at most
const kPupilName = 'ベンチ 画面';  // the page's pupil

const program = path.resolve(process.argv[2] || '');
const webDir = path.resolve(process.argv[3] || '');
const pupils = Number(process.argv[4] || 40);
const presses = Number(process.argv[5] || 30);
const seconds = Number(process.argv[6] || 90);
const here = __dirname;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'equidistant-live-teacher-'));
const children = [];  // ended by the bench, should it fail
const {startServer, startPupils} = liveClass(program, webDir, work, children);

// In a page: `benchWatch.arm(targets)` keeps what each target shows now and
// watches it every frame, for at most `ms`; `benchWatch.seen` then resolves
// to the time (ms since the epoch) each first showed something else, or null.
// A target is a canvas (its pixels) or an image (its address, once loaded).
function installWatch(page) {
  return page.evaluate(() => {
    const now = () => performance.timeOrigin + performance.now();
    const shown = (element) => {
      if (element instanceof HTMLImageElement) return element.complete ? element.src : null;
      const {width, height} = element;
      return new Uint32Array(element.getContext('2d').getImageData(0, 0, width, height).data.buffer);
    };
    const differs = (a, b) => {
      if (a === null || typeof a === 'string') return b !== null && a !== b;
      for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return true;
      return false;
    };
    window.benchWatch = {
      arm(selectors, ms) {
        const targets = Object.entries(selectors).map(([name, selector]) => {
          const element = document.querySelector(selector);
          return {name, element, before: shown(element), at: null};
        });
        const deadline = now() + ms;
        benchWatch.seen = new Promise((resolve) => {
          const look = () => {
            for (const target of targets) {
              if (target.at === null && differs(target.before, shown(target.element))) target.at = now();
            }
            if (targets.every((target) => target.at !== null) || now() > deadline) {
              resolve(Object.fromEntries(targets.map(({name, at}) => [name, at])));
            } else {
              requestAnimationFrame(look);
            }
          };
          requestAnimationFrame(look);
        });
      },
    };
    // The press's own time, as the page's input saw it.
    addEventListener('pointerdown', (event) => { benchWatch.pressedAt = performance.timeOrigin + event.timeStamp; },
                     {capture: true});
  });
}

// The teacher's program's CPU seconds so far and its peak resident kB.
function usage(pid) {
  const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(')').pop().trim().split(/\s+/);
  const peak = fs.readFileSync(`/proc/${pid}/status`, 'utf8').match(/^VmHWM:\s+(\d+)/m)[1];
  const tick = Number(execFileSync('getconf', ['CLK_TCK'], {encoding: 'utf8'}));
  return {cpu: (Number(fields[11]) + Number(fields[12])) / tick, peakKb: Number(peak)};
}

// A press's place: on the canvas below the menu, away from the edges, and
// the pause after it, 1 to 2.5 s, from a seeded generator.
function* pressPlan(seed) {
  let state = seed;
  const next = (n) => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state % n;
  };
  for (;;) yield {x: 40 + next(560), y: 60 + next(320), pauseMs: 1000 + next(1500)};
}

// The presses, timed: for each, the ms from the press to the change on the
// pupil's canvas, the large view and the grid's picture (null: not seen).
async function timePresses(pupilPage, teacherPage, key, deadline) {
  const times = [];
  const plan = pressPlan(7);
  const thumb = `button.pupil[data-key="${key}"] img.thumb`;
  for (let n = 0; n < presses && Date.now() < deadline; ++n) {
    const {x, y, pauseMs} = plan.next().value;
    const began = Date.now();
    await teacherPage.evaluate(({thumb, ms}) => benchWatch.arm({large: '#pupil-screen', grid: thumb}, ms),
                               {thumb, ms: kSeenMs});
    await pupilPage.evaluate((ms) => benchWatch.arm({own: '#screen'}, ms), kSeenMs);
    await clickScreen(pupilPage, x, y);
    const [{own, pressedAt}, {large, grid}] = await Promise.all([
      pupilPage.evaluate(async () => ({...await benchWatch.seen, pressedAt: benchWatch.pressedAt})),
      teacherPage.evaluate(() => benchWatch.seen),
    ]);
    const since = (at) => (at === null || pressedAt === undefined ? null : at - pressedAt);
    times.push({own: since(own), large: since(large), grid: since(grid)});
    await sleep(Math.max(0, pauseMs - (Date.now() - began)));
  }
  return times;
}

// "p50 P ms  p95 Q ms  max M ms  (seen K of N)" of one column's times, of
// the N presses that changed the pupil's own canvas.
function spread(times, column) {
  const changed = times.filter((time) => time.own !== null);
  const seen = changed.map((time) => time[column]).filter((ms) => ms !== null).sort((a, b) => a - b);
  if (!seen.length) return `not seen in ${changed.length} presses`;
  const at = (q) => seen[Math.max(0, Math.ceil(q * seen.length) - 1)].toFixed(0).padStart(5);
  return `p50 ${at(0.5)} ms   p95 ${at(0.95)} ms   max ${at(1)} ms   (seen ${seen.length} of ${changed.length})`;
}

async function main() {
  if (!fs.existsSync(path.join(webDir, 'index.html'))) throw new Error(`no built page in ${webDir}`);
  const server = await startServer();
  const simulated = startPupils(server.pupilsUrl, pupils, seconds, (n) => `生徒${String(n).padStart(2, '0')}`);
  const scriptsEnd = Date.now() + seconds * 1000;
  const browser = await launchChromium();
  let times;
  let used;
  try {
    const pupilPage = await (await browser.newContext({viewport: kViewport})).newPage();
    await joinAsPupil(pupilPage, server.pupilsUrl, kPupilName);
    const teacherPage = await (await browser.newContext({viewport: {width: 1280, height: 720}})).newPage();
    await teacherPage.goto(server.teacherUrl);
    await until('every pupil in the teacher\'s view', () => teacherPage.evaluate(
      (count) => classLive.pupils().then((list) => list.filter((pupil) => pupil.connected).length >= count),
      pupils + 1));
    const key = await teacherPage.evaluate((name) => teacherView.pupils.find((pupil) => pupil.name === name).key,
                                           kPupilName);
    await teacherPage.evaluate((name) => classLive.show(name), kPupilName);
    await until('the grid\'s picture of the page\'s pupil', () => teacherPage.evaluate(
      (key) => document.querySelector(`button.pupil[data-key="${key}"] img.thumb`)?.naturalWidth === 640, key));
    await Promise.all([installWatch(pupilPage), installWatch(teacherPage)]);

    const before = usage(server.process.pid);
    const began = Date.now();
    times = await timePresses(pupilPage, teacherPage, key, scriptsEnd - 2 * kSeenMs);
    const after = usage(server.process.pid);
    used = {cpu: after.cpu - before.cpu, seconds: (Date.now() - began) / 1000, peakKb: after.peakKb};
  } finally {
    await browser.close();
  }

  const late = setTimeout(() => simulated.forEach(({child}) => child.kill()),
                          Math.max(0, scriptsEnd - Date.now()) + kEndGraceMs);
  await Promise.all(simulated.map(({ended}) => ended));
  clearTimeout(late);
  const whole = usage(server.process.pid);
  server.process.kill();
  const ended = simulated.filter(({child}) => child.exitCode === 0).length;

  console.log(`live teacher's view: ${pupils} simulated pupils and one Chromium pupil, ` +
              `a Chromium teacher's view with that pupil shown large, ${times.length} presses`);
  const still = times.filter((time) => time.own === null).length;
  if (still) console.log(`  (${still} of the presses left the pupil's own canvas as it was: not counted below it)`);
  console.log(`  press to the pupil's own canvas     ${spread(times, 'own')}`);
  console.log(`  press to the teacher's large view   ${spread(times, 'large')}`);
  console.log(`  press to the grid's small picture   ${spread(times, 'grid')}`);
  console.log(`  teacher's program: CPU ${(100 * used.cpu / used.seconds).toFixed(1)} % of a core ` +
              `(${used.cpu.toFixed(2)} s in ${used.seconds.toFixed(1)} s of presses), ` +
              `peak memory ${(whole.peakKb / 1024).toFixed(1)} MB (VmHWM, the whole run)`);
  console.log(`  simulated pupils that ended well: ${ended} of ${pupils}`);

  const records = simulated.map(({record}) => record).filter((record) => fs.existsSync(record));
  fs.mkdirSync(path.join(work, 'page'));
  fs.writeFileSync(path.join(work, 'page', 'index.html'), '<!DOCTYPE html><title>page</title>\n');
  execFileSync('python3', ['-c', `import sys; sys.path.insert(0, ${JSON.stringify(here)}); import live_floor
live_floor.report(sys.argv[1], sys.argv[2], sys.argv[3:], ${kFloorTries})`, program, work, ...records], {stdio: 'inherit'});
  fs.rmSync(work, {recursive: true});
}

main().catch((error) => {
  for (const child of children) child.kill();
  console.error(`live_teacher: ${error.stack || error}\n(kept: ${work})`);
  process.exit(1);
});
