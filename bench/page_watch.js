// What bench/web_page.js watches in a visit: the CPU and wake-ups of the
// browser's processes, and in the page, before its own scripts, its timer
// and frame callbacks, its first frame painted, each click to the frame that
// shows it, and a click to the tone it makes.
'use strict';

const fs = require('fs');

const {pagePoint} = require('../tests/web/lesson_page.js');

const kIdleSeconds = 10;
// The point that makes the lesson beep, in screen pixels.
const kCentre = {x: 300, y: 285};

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
  // When the sound starts running, after a press resumed it.
  benchPage.soundRunningAt = [];
  const Audio = window.AudioContext;
  if (Audio) {
    window.AudioContext = class extends Audio {
      constructor(...args) {
        super(...args);
        benchPage.audio = this;
        this.addEventListener('statechange', () => {
          if (this.state === 'running') benchPage.soundRunningAt.push(performance.now());
        });
      }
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

// The CPU of all the browser's processes (% of a core), their wake-ups and
// the page's callbacks (per second) over kIdleSeconds of a page left alone.
async function idleFigures(page, token) {
  const callbacksBefore = await page.evaluate(() => benchPage.callbacks);
  const before = browserUsage(token);
  const from = process.hrtime.bigint();
  await page.waitForTimeout(kIdleSeconds * 1000);
  const after = browserUsage(token);
  const seconds = Number(process.hrtime.bigint() - from) / 1e9;
  const callbacks = await page.evaluate(() => benchPage.callbacks) - callbacksBefore;
  return {
    cpu: 100 * (after.nanos - before.nanos) / 1e9 / seconds,
    wakeUps: (after.switches - before.switches) / seconds,
    callbacks: callbacks / seconds,
  };
}

// A click on the beeping point while the sound rests, `moveMs` after the
// pointer came there (0: a tap, with no move before it): the tone starts
// once both the lesson has beeped and the resumed sound runs; its
// first sample comes out the output's latency later (32 ms in headless
// Chromium), the same for every tone. Null for a page that does not beep.
async function toneAfterRest(page, moveMs) {
  if (!await page.evaluate(() => window.lessonBeep !== undefined)) return null;
  await page.evaluate(() => {
    window.toneWatch = {pressedAt: null, beepAt: null};
    if (window.toneWatched) return;
    window.toneWatched = true;
    addEventListener('pointerdown', (event) => { toneWatch.pressedAt ??= event.timeStamp; }, {capture: true});
    const play = lessonBeep.play;
    lessonBeep.play = (...args) => {
      if (toneWatch.beepAt === null) {
        toneWatch.beepAt = performance.now();
        toneWatch.runningAtBeep = benchPage.audio.state === 'running';
      }
      play(...args);
    };
  });
  const point = await pagePoint(page, kCentre.x, kCentre.y);
  if (moveMs) {
    await page.mouse.move(point.x - 40, point.y);
    await page.mouse.move(point.x, point.y, {steps: 4});
    await page.waitForTimeout(moveMs);
  }
  await page.mouse.click(point.x, point.y);
  const handle = await page.waitForFunction(() => {
    const {pressedAt, beepAt, runningAtBeep} = toneWatch;
    if (beepAt === null) return null;
    const runningAt = runningAtBeep ? beepAt : benchPage.soundRunningAt.find((at) => at >= beepAt);
    if (runningAt === undefined) return null;
    return runningAt - pressedAt;
  }, null, {timeout: 5000});
  return handle.jsonValue();
}

module.exports = {kWatchPage, watchClicks, idleFigures, toneAfterRest};
