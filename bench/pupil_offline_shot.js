// A picture of a pupil's page in a live class with the teacher's laptop out
// of reach: the real `equidistant --live` on 127.0.0.1, the page in headless
// Chromium with a pupil's name, a few clicks while it is connected, then the
// browser offline and a click more, recorded on the page alone, as the page
// tells it under the lesson. Not a test.
// Run by bench/pupil_offline_shot.sh. Usage: node pupil_offline_shot.js PROGRAM WEB_DIR OUT.png
'use strict';

const {spawn} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const readline = require('node:readline');

const {launchChromium} = require('../tests/web/chromium.js');
const {kViewport, clickScreen, openLesson, received} = require('../tests/web/lesson_page.js');

const kWaitMs = 30000;
const [program, webDir, out] = process.argv.slice(2).map((arg) => path.resolve(arg));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'equidistant-pupil-shot-'));

// `equidistant --live` once it told the pupils' address, taken on the loopback.
async function startServer() {
  const server = spawn(program, ['--live', '--port', '0', '--no-browser', '--data', path.join(work, 'data'),
                                 '--page', webDir], {stdio: ['ignore', 'pipe', 'inherit']});
  const lines = readline.createInterface({input: server.stdout});
  const pupils = await new Promise((resolve, reject) => {
    const late = setTimeout(() => reject(new Error('the server told no address in time')), kWaitMs);
    lines.on('line', (line) => {
      const found = line.match(/^pupils (\S+)$/);
      if (!found) return;
      clearTimeout(late);
      resolve(new URL(found[1]));
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
  return {server, url: `http://127.0.0.1:${pupils.port}/?class=${pupils.searchParams.get('class')}`};
}

const shown = (page, state) => page.waitForFunction(
  (state) => document.getElementById('live-status').dataset.state === state, state, {timeout: kWaitMs});

async function main() {
  const {server, url} = await startServer();
  const browser = await launchChromium();
  try {
    const context = await browser.newContext({viewport: kViewport});
    await context.addInitScript(() => localStorage.setItem('equidistant.pupil', '1組07 速水'));
    const page = await context.newPage();
    await openLesson(page, url);
    await shown(page, 'connected');
    const click = (x, y) => received(page, x, 1, () => clickScreen(page, x, y));
    await click(200, 250);
    await click(420, 300);
    await context.setOffline(true);
    await shown(page, 'offline');
    await click(300, 285);
    await page.screenshot({path: out, fullPage: true});
    console.log(out);
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(work, {recursive: true, force: true});
  }
}

main().catch((error) => {
  console.error(`pupil_offline_shot: ${error.message}`);
  process.exit(1);
});
