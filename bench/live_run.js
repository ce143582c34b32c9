// What the live class's browser benchmarks share, on 127.0.0.1 only: the
// real `equidistant --live` on a data folder of its own, simulated pupils on
// the scripts of bench/live_class.py, and a Chromium pupil who gives the name
// in the page's own form, as a pupil does.
'use strict';

const {execFileSync, spawn} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const readline = require('node:readline');

const kStartMs = 30000;  // for the server to tell its addresses, a page to open, the class to gather
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Checks `check()` until it gives something true, for at most `ms`.
async function until(what, check, ms = kStartMs) {
  const deadline = Date.now() + ms;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`waited in vain for ${what}`);
    await sleep(100);
  }
}

// The class in folder `work`: `children` collects what it starts, for the
// caller to end should it fail.
function liveClass(program, webDir, work, children) {
  // `equidistant --live` once it told its two addresses: {process,
  // pupilsUrl (on the loopback), teacherUrl}.
  async function startServer() {
    const log = fs.openSync(path.join(work, 'server.log'), 'w');
    const server = spawn(program, ['--live', '--port', '0', '--no-browser', '--data', path.join(work, 'data'),
                                   '--page', webDir],
                         // A data folder of the bench's: no school CA of the user's makes it https.
                         {stdio: ['ignore', 'pipe', log], env: {...process.env, XDG_DATA_HOME: work}});
    children.push(server);
    const urls = {};
    const lines = readline.createInterface({input: server.stdout});
    await new Promise((resolve, reject) => {
      const late = setTimeout(() => reject(new Error('the server told no addresses in time')), kStartMs);
      lines.on('line', (line) => {
        const found = line.match(/^(pupils|teacher) (\S+)$/);
        if (found) urls[found[1]] = found[2];
        if (urls.pupils && urls.teacher) {
          clearTimeout(late);
          resolve();
        }
      });
      server.on('exit', (code) => reject(new Error(`the server ended (${code}); see ${work}/server.log`)));
    });
    const told = new URL(urls.pupils);
    return {process: server, pupilsUrl: `http://127.0.0.1:${told.port}/?class=${told.searchParams.get('class')}`,
            teacherUrl: urls.teacher};
  }

  // `count` simulated pupils on `seconds` of script each, pupil n named
  // nameOf(n); their recordings' paths, processes and ends.
  function startPupils(url, count, seconds, nameOf) {
    execFileSync('python3', ['-c', `import sys; sys.path.insert(0, ${JSON.stringify(__dirname)}); import live_class
for n in range(1, ${count} + 1):
    open(f"${work}/script-{n:02d}.txt", "w").write(live_class.pupil_script(n, ${seconds}))`]);
    const started = [];
    for (let n = 1; n <= count; ++n) {
      const id = String(n).padStart(2, '0');
      const record = path.join(work, `record-${id}.txt`);
      const log = fs.openSync(path.join(work, `pupil-${id}.log`), 'w');
      const child = spawn(program, ['--headless', '--input', path.join(work, `script-${id}.txt`), '--join', url,
                                    '--pupil', nameOf(n), '--record', record], {stdio: ['ignore', log, log]});
      children.push(child);
      started.push({record, child, ended: new Promise((resolve) => child.on('exit', resolve))});
    }
    return started;
  }

  return {startServer, startPupils};
}

// The lesson's page at `url` in `page`, the name `name` typed into the form
// the page asks with and sent, once it is connected to the class.
async function joinAsPupil(page, url, name) {
  await page.goto(url);
  await page.locator('#pupil-name').fill(name);
  await page.locator('#pupil-name').press('Enter');
  await page.waitForFunction(() => window.lessonPage && window.lessonPage.frames > 0, null, {timeout: kStartMs});
  await page.waitForFunction(() => document.getElementById('live-status').dataset.state === 'connected',
                             null, {timeout: kStartMs});
}

module.exports = {kStartMs, sleep, until, liveClass, joinAsPupil};
