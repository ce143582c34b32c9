// The class report made on the page, in Chromium: the recordings of a pupil
// who finds the centre, one who stays far from it, a file that is no
// recording, and a pupil with two sessions, the second still open and cut
// in the middle of a line, chosen at once, in any order, give the report that
// `equidistant --class` writes for them: class.csv byte for byte, index.html
// but for its date and how its pictures are packed as PNG, and the class
// picture and every thumbnail pixel for pixel; the bad file is listed with
// its reason, and the print button prints the report; it is the same made
// again in the open view and after the view is opened anew. The CSV says how
// each pupil's search went and the items by their labels.
// Usage: node class_report_test.js NATIVE_EQUIDISTANT WEB_DIR
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const {test} = require('node:test');
const {PNG} = require('pngjs');

const {newLessonPage, scratch} = require('./lesson_harness.js');
const {kFound, kFar, kBad, kAgain, recordings, nativeReport} = require('./class_recordings.js');
const {makeReport, savedBytes} = require('./class_report_page.js');

// The report's page without its date, and its pictures as pixels.
function pageParts(html) {
  const pictures = [];
  const text = html.toString('utf8').replace(/data:image\/png;base64,([A-Za-z0-9+/=]+)/g, (_, data) => {
    pictures.push(PNG.sync.read(Buffer.from(data, 'base64')).data);
    return 'data:image/png;base64,';
  });
  return {text: text.replace(/\d{4}-\d\d-\d\d \d\d:\d\d/g, 'DATE'), pictures};
}

test('the page makes the report that equidistant --class writes', async (t) => {
  const dir = recordings(scratch);
  const nativeFile = nativeReport(dir);

  const page = await newLessonPage(t);
  await makeReport(page, [kAgain[1], kBad, kFound, kFar, kAgain[0]].map((name) => path.join(dir, name)));

  const csv = await savedBytes(page, 'report-save-csv');
  assert.equal(csv.name, 'class.csv');
  assert.ok(csv.bytes.equals(nativeFile('class.csv')), `class.csv differs:\n${csv.bytes}\n${nativeFile('class.csv')}`);

  const html = await savedBytes(page, 'report-save-html');
  assert.equal(html.name, 'index.html');
  const made = pageParts(html.bytes);
  const expected = pageParts(nativeFile('index.html'));
  assert.equal(made.text, expected.text);
  assert.equal(made.pictures.length, 4, 'the class picture and a thumbnail a pupil');
  made.pictures.forEach((pixels, i) => assert.ok(pixels.equals(expected.pictures[i]), `picture ${i} differs`));

  const png = await savedBytes(page, 'report-save-png');
  assert.ok(PNG.sync.read(png.bytes).data.equals(PNG.sync.read(nativeFile('class.png')).data), 'class.png differs');

  // The view shows the report itself, the bad file with its reason.
  const shown = await page.locator('#report-view').locator('body').innerText();
  const csvRows = nativeFile('class.csv').toString('utf8').trimEnd().split('\r\n');
  const reason = csvRows.find((row) => row.startsWith(`,${kBad},`)).split(',').slice(12, -2).join(',');
  assert.match(reason, /^c-メモ\.txt:2: /);
  // 速水's two sessions are one row, found, marked as not finished.
  const hayami = csvRows.filter((row) => row.startsWith('速水,'));
  assert.equal(hayami.length, 1);
  assert.match(hayami[0], new RegExp(`^速水,${kAgain.join('; ')},[^,]*,[^,]*,2,0,1,`));
  assert.equal(hayami[0].split(',')[10], '1');
  assert.deepEqual(hayami[0].split(',').slice(13), ['見つけた', '5 三角形']);
  assert.match(hayami[0].split(',')[2], /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/);
  for (const expectedText of ['花子', '見つけた', '太郎', '手助けを', '途中まで', `${kBad}: ${reason}`]) {
    assert.ok(shown.includes(expectedText), `the report shown lacks ${expectedText}`);
  }

  // Made again in the open view by the workers the first left idle, and
  // again after the view was closed (which ends them) and opened anew: the
  // same report each time.
  const chosen = [kFar, kAgain[0], kFound, kBad, kAgain[1]].map((name) => path.join(dir, name));
  await page.evaluate(() => {
    const actions = document.getElementById('report-actions');
    let hidden = false;
    new MutationObserver(() => {
      hidden ||= actions.hidden;
      if (hidden && !actions.hidden) window.reportShownAgain = true;
    }).observe(actions, {attributes: true});
  });
  await page.setInputFiles('#report-files', chosen);
  await page.waitForFunction(() => window.reportShownAgain, null, {timeout: 30000});
  assert.ok((await savedBytes(page, 'report-save-csv')).bytes.equals(nativeFile('class.csv')), 'class.csv made again differs');
  await page.locator('#report-close').click();
  await makeReport(page, chosen);
  assert.ok((await savedBytes(page, 'report-save-csv')).bytes.equals(nativeFile('class.csv')), 'class.csv after reopening differs');

  // 印刷 prints the page, which on paper is the report alone (report_print_test.js).
  await page.evaluate(() => {
    window.print = () => { window.reportPrinted = true; };
  });
  await page.locator('#report-print').click();
  assert.equal(await page.evaluate(() => window.reportPrinted), true);
});
