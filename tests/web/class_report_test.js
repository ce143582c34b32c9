// The class report made on the page, in Chromium: the recordings of a pupil
// who finds the centre, one who stays far from it, a file that is no
// recording, and a pupil with two sessions, the second still open and cut
// in the middle of a line, chosen at once, in any order, give the report that
// `equidistant --class` writes for them: class.csv byte for byte, index.html
// but for its date and how its pictures are packed as PNG, and the class
// picture and every thumbnail pixel for pixel; the bad file is listed with
// its reason, and the print button prints the report. The CSV says how
// each pupil's search went and the items by their labels.
// Usage: node class_report_test.js NATIVE_EQUIDISTANT WEB_DIR
'use strict';

const assert = require('node:assert/strict');
const {execFileSync, spawnSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const {test} = require('node:test');
const {PNG} = require('pngjs');

const {nativeBinary, newLessonPage, scratch} = require('./lesson_harness.js');
const {makeReport, savedBytes} = require('./class_report_page.js');

const kFound = 'a-hanako.txt';
const kFar = 'b-taro.txt';
const kBad = 'c-メモ.txt';
const kAgain = ['d-hayami-1.txt', 'd-hayami-2.txt.partial'];

// The recordings, as the window writes them (with their header), in a
// folder of their own.
function recordings() {
  const dir = path.join(scratch, 'class');
  fs.mkdirSync(dir);
  const record = (name, pupil, script) => {
    fs.writeFileSync(path.join(dir, `${name}.script`), script);
    execFileSync(nativeBinary, ['--headless', '--input', `${name}.script`, '--pupil', pupil, '--record', name],
                 {cwd: dir});
  };
  // On the centre (300, 285), where it beeps; far from it; the triangle.
  record(kFound, '花子', '1000 300 311 1\n1100 300 311 0\n2000 100 327 1\n2100 100 327 0\n4000 200 5 1\n4100 200 5 0\n' +
                       '6000 close\n');
  record(kFar, '太郎', '500 600 420 1\n600 600 420 0\n3000 close\n');
  fs.writeFileSync(path.join(dir, kBad), '# これは記録ではありません\nこんにちは\n');
  record(kAgain[0], '速水', '1000 300 311 1\n1100 300 311 0\n3000 close\n');
  // Still open when it was copied: no close line, the last line cut short.
  record('open.txt', '速水', '1000 100 327 1\n1100 100 327 0\n2000 200 5 1\n2100 200 5 0\n3000 close\n');
  const open = fs.readFileSync(path.join(dir, 'open.txt'), 'utf8');
  fs.writeFileSync(path.join(dir, kAgain[1]), `${open.slice(0, open.lastIndexOf('3000 close'))}2500 310 3`);
  return dir;
}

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
  const dir = recordings();
  // The page speaks Japanese: so does the native report, under a Japanese
  // locale generated for the test (machines often lack it).
  execFileSync('localedef', ['-i', 'ja_JP', '-f', 'UTF-8', path.join(dir, 'ja_JP.UTF-8')]);
  const japanese = {...process.env, LOCPATH: dir, LC_ALL: 'ja_JP.UTF-8', LANGUAGE: ''};
  const native = spawnSync(nativeBinary, ['--class', 'native', kFound, kFar, kBad, ...kAgain],
                           {cwd: dir, encoding: 'utf8', env: japanese});
  assert.equal(native.status, 1, `equidistant --class: ${native.stderr}`);
  const nativeFile = (name) => fs.readFileSync(path.join(dir, 'native', name));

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

  // 印刷 prints the page, which on paper is the report alone (report_print_test.js).
  await page.evaluate(() => {
    window.print = () => { window.reportPrinted = true; };
  });
  await page.locator('#report-print').click();
  assert.equal(await page.evaluate(() => window.reportPrinted), true);
});
