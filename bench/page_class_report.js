// The class report made on the page in headless Chromium: every recording
// in RECORDINGS_DIR chosen at once in the report's view as soon as it opens,
// then chosen again in the same view, ROUNDS times in a fresh page each;
// prints the time from the files chosen to the report shown, as the page
// itself measures it, and the medians of the first and the second.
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
// report's buttons show after that.
function markTimes() {
  window.benchTimes = {};
  document.addEventListener('change', () => { benchTimes.chosen = performance.now(); }, {capture: true, once: true});
  const actions = document.getElementById('report-actions');
  let hidden = actions.hidden;
  new MutationObserver(() => {
    hidden ||= actions.hidden;
    if (hidden && !actions.hidden) benchTimes.shown ??= performance.now();
  }).observe(actions, {attributes: true});
}

async function secondsTaken(page) {
  await page.waitForFunction(() => window.benchTimes.shown, null, {timeout: kTimeoutMs});
  const {chosen, shown} = await page.evaluate(() => benchTimes);
  return (shown - chosen) / 1000;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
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
  const first = [];
  const again = [];
  try {
    for (let round = 0; round < Number(rounds); ++round) {
      const browser = await launchChromium();
      try {
        const page = await browser.newPage({viewport: kViewport});
        await openLessonAsPupil(page, url);
        await page.evaluate(markTimes);
        await makeReport(page, files, kTimeoutMs);
        first.push(await secondsTaken(page));
        await page.evaluate(markTimes);
        await page.setInputFiles('#report-files', files);
        again.push(await secondsTaken(page));
        const cores = await page.evaluate(() => navigator.hardwareConcurrency);
        console.log(`round ${round + 1}: ${files.length} recordings in ${first.at(-1).toFixed(2)} s, ` +
                    `again in the same view ${again.at(-1).toFixed(2)} s (${Math.min(cores, files.length)} at work)`);
      } finally {
        await browser.close();
      }
    }
  } finally {
    server.close();
  }
  console.log(`the page's class report: median ${median(first).toFixed(2)} s ` +
              `(${Math.min(...first).toFixed(2)} to ${Math.max(...first).toFixed(2)}), made again ` +
              `${median(again).toFixed(2)} s (${Math.min(...again).toFixed(2)} to ${Math.max(...again).toFixed(2)})`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
