// Screenshots of the teacher's view of a live class, on 127.0.0.1 only: the
// real `equidistant --live`, PUPILS simulated pupils with a class's names at
// a pupil's pace, and the teacher's view in headless Chromium on a projector's
// 1280 x 720, taken once every pupil's picture is in and the class has
// searched a while: teacher-names.png with the names shown,
// teacher-numbers.png with them hidden (名前を隠す), into OUT_DIR.
// Run by bench/live_screens.sh. Usage: node live_screens.js PROGRAM WEB_DIR OUT_DIR [PUPILS]
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const {launchChromium} = require('../tests/web/chromium.js');
const {sleep, until, liveClass} = require('./live_run.js');

const kSeconds = 60;  // of each pupil's script; the pictures are taken before its end
const kSearchMs = 20000;  // the class searches this long before the first picture
const kFamilies = ['青木', '石川', '井上', '上田', '遠藤', '大野', '岡田', '加藤', '木村', '小池',
                   '小林', '近藤', '斎藤', '坂本', '佐藤', '清水', '杉山', '鈴木', '高木', '高橋',
                   '田中', '中島', '中村', '西田', '野口', '橋本', '林', '原田', '平野', '藤井',
                   '前田', '松本', '三浦', '村上', '森', '山口', '山田', '山本', '吉田', '渡辺'];

const program = path.resolve(process.argv[2] || '');
const webDir = path.resolve(process.argv[3] || '');
const outDir = path.resolve(process.argv[4] || '');
const pupils = Number(process.argv[5] || 40);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'equidistant-live-screens-'));
const children = [];  // ended at the end, or should it fail
const {startServer, startPupils} = liveClass(program, webDir, work, children);

// Ends the server and the pupils, once they are gone.
function endAll() {
  const gone = children.filter((child) => child.exitCode === null && child.signalCode === null)
                       .map((child) => new Promise((resolve) => child.once('exit', resolve)));
  for (const child of children) child.kill();
  return Promise.all(gone);
}

// "1組07 加藤", as a class list names its pupils.
const nameOf = (n) => `1組${String(n).padStart(2, '0')} ${kFamilies[(n - 1) % kFamilies.length]}`;

async function main() {
  if (!fs.existsSync(path.join(webDir, 'index.html'))) throw new Error(`no built page in ${webDir}`);
  fs.mkdirSync(outDir, {recursive: true});
  const server = await startServer();
  startPupils(server.pupilsUrl, pupils, kSeconds, nameOf);
  const searched = Date.now() + kSearchMs;
  const browser = await launchChromium();
  try {
    const page = await (await browser.newContext({viewport: {width: 1280, height: 720}})).newPage();
    await page.goto(server.teacherUrl);
    await until('every pupil in the teacher\'s view', () => page.evaluate(
      (count) => classLive.pupils().then((list) => list.filter((pupil) => pupil.connected).length >= count), pupils));
    await sleep(Math.max(0, searched - Date.now()));
    const everyPicture = () => page.evaluate(() => {
      const thumbs = [...document.querySelectorAll('#pupil-grid img.thumb')];
      const picture = document.getElementById('class-picture');
      return thumbs.length > 0 && thumbs.every((thumb) => thumb.complete && thumb.naturalWidth === 640) &&
             picture.complete && picture.naturalWidth > 0;
    });
    await until('every pupil\'s picture and the class picture', everyPicture);
    await page.screenshot({path: path.join(outDir, 'teacher-names.png')});
    await page.evaluate(() => classLive.hideNames(true));
    await page.screenshot({path: path.join(outDir, 'teacher-numbers.png')});
  } finally {
    await browser.close();
    await endAll();
  }
  fs.rmSync(work, {recursive: true});
  console.log(`live screens: ${pupils} pupils; teacher-names.png and teacher-numbers.png in ${outDir}`);
}

main().catch((error) => {
  for (const child of children) child.kill();
  console.error(`live_screens: ${error.stack || error}\n(kept: ${work})`);
  process.exit(1);
});
