// The class report made on the page in headless Chromium: every recording
// in RECORDINGS_DIR chosen at once in the report's view, ROUNDS times in a
// fresh page each; prints the time from the files chosen to the report
// shown, as the page itself measures it, and its median.
// Run by bench/page_class_report.sh. Usage: node page_class_report.js WEB_DIR RECORDINGS_DIR [ROUNDS]
'use strict';

const fs = require('fs');
const path = require('path');

const {serve} = require('../web/serve.js');
const {launchChromium} = require('../tests/web/chromium.js');
const {makeReport} = require('../tests/web/class_report_page.js');
const {kViewport} = require('../tests/web/lesson_page.js');
const {openLessonAsPupil} = require('./pupil_name.js');

const kTimeoutMs = 10 * 60 * 1000;

// Marks when the files are chosen (before the view hears of it) and when the
// report's buttons show.
function markTimes() {
  window.benchTimes = {};
  document.addEventListener('change', () => { benchTimes.chosen = performance.now(); }, {capture: true, once: true});
  const actions = document.getElementById('report-actions');
  new MutationObserver(() => {
    if (!actions.hidden) benchTimes.shown ??= performance.now();
  }).observe(actions, {attributes: true});
}

async function main() {
  const [webDir, recordingsDir, rounds = '3'] = process.argv.slice(2);
  if (!webDir || !recordingsDir) {
    console.error('usage: node page_class_report.js WEB_DIR RECORDINGS_DIR [ROUNDS]');
    process.exit(2);
  }
  const files = fs.readdirSync(recordingsDir).filter((name) => name.endsWith('.txt'))
    .map((name) => path.join(recordingsDir, name));
  const server = await serve(webDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const seconds = [];
  try {
    for (let round = 0; round < Number(rounds); ++round) {
      const browser = await launchChromium();
      try {
        const page = await browser.newPage({viewport: kViewport});
        await openLessonAsPupil(page, url);
        await page.evaluate(markTimes);
        await makeReport(page, files, kTimeoutMs);
        const {chosen, shown} = await page.evaluate(() => benchTimes);
        const cores = await page.evaluate(() => navigator.hardwareConcurrency);
        seconds.push((shown - chosen) / 1000);
        console.log(`round ${round + 1}: ${files.length} recordings in ${seconds.at(-1).toFixed(2)} s ` +
                    `(${Math.min(cores, files.length)} workers)`);
      } finally {
        await browser.close();
      }
    }
  } finally {
    server.close();
  }
  const sorted = [...seconds].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  const median = sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  console.log(`the page's class report: median ${median.toFixed(2)} s, ` +
              `range ${sorted[0].toFixed(2)} to ${sorted.at(-1).toFixed(2)} s`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
