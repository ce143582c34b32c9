// The class report for paper and the projector, on the page and as the file
// `equidistant --class` writes: the pupils in the order of their names
// (numbers by value, full-width digits too), the table sorted by any of its
// headings, by mouse and by keyboard; 「名前を隠す」 putting numbers in every
// place of a name, on the screen and on paper; and the page printed while
// the report shows (Ctrl+P, not only its button) as the report alone on A4
// landscape, a row a pupil on one line, 様子 whole.
// Usage: node report_print_test.js NATIVE_EQUIDISTANT WEB_DIR
// With EQUIDISTANT_REPORT_SHOTS set, the printed report is kept as PDF and
// PNG in the scratch folder, its path printed.
'use strict';

const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const {test} = require('node:test');

const {keepPicture, nativeBinary, newLessonPage, newPage, scratch} = require('./lesson_harness.js');
const {makeReport} = require('./class_report_page.js');

// A4 landscape inside the report's 10 mm margins, in CSS pixels.
const kPaper = {width: Math.floor(277 / 25.4 * 96), height: Math.floor(190 / 25.4 * 96)};

// Four pupils: 青木 finds the centre with one press, 速水 comes near with
// two, 乱田 and 諦野 stay far with three and four, 諦野 after trying the
// menu's first four items six times over, a long list for the table.
const kMenu = Array(6).fill([[24, 11], [72, 11], [120, 11], [168, 11]]).flat();
const kPupils = [
  {name: '1組10 諦野', file: 'teino.txt', presses: [...kMenu, [600, 420], [610, 420], [620, 420], [630, 420]]},
  {name: '1組2 乱田', file: 'randa.txt', presses: [[100, 327], [110, 327], [120, 327]]},
  {name: '1組１ 青木', file: 'aoki.txt', presses: [[300, 311]]},
  {name: '1組3 速水', file: 'hayami.txt', presses: [[100, 327], [300, 332]]},
];
const kByName = ['1組１ 青木', '1組2 乱田', '1組3 速水', '1組10 諦野'];

// The pupils' recordings, in a folder `name` of their own.
function recordings(name) {
  const dir = path.join(scratch, name);
  fs.mkdirSync(dir);
  return kPupils.map(({name, file, presses}) => {
    const script = presses.map(([x, y], i) => `${1000 * (i + 1)} ${x} ${y} 1\n${1000 * (i + 1) + 100} ${x} ${y} 0\n`);
    fs.writeFileSync(path.join(dir, `${file}.script`), `${script.join('')}${1000 * (presses.length + 1)} close\n`);
    execFileSync(nativeBinary, ['--headless', '--input', `${file}.script`, '--pupil', name, '--record', file], {cwd: dir});
    return path.join(dir, file);
  });
}

// The names in the table's rows, top to bottom, and each heading's
// aria-sort. The report is the view's shadow root on the lesson's page, the
// page itself as a file.
function table(page) {
  return page.evaluate(() => {
    const root = document.getElementById('report-view')?.shadowRoot || document;
    return {
      names: [...root.querySelectorAll('tbody tr')].map((row) => row.querySelector('.name').textContent),
      sorted: [...root.querySelectorAll('thead th')].map((th) => th.getAttribute('aria-sort')),
    };
  });
}

// What the report shows as text, and how its rows lie: whether each cell
// but the items' stays on one line, and whether the table fits the width.
function shown(page) {
  return page.evaluate(() => {
    const root = document.getElementById('report-view')?.shadowRoot || document;
    const body = root.querySelector('body');
    const lines = (element) => {
      const range = document.createRange();
      range.selectNodeContents(element);
      return new Set([...range.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.top))).size;
    };
    const table = root.querySelector('table');
    return {
      text: body.innerText,
      brokenCells: [...root.querySelectorAll('tbody td:not(.items)')]
          .filter((td) => td.innerText.trim() !== '' && lines(td) > 1)
          .map((td) => td.innerText),
      verdictLines: [...root.querySelectorAll('tbody .found, tbody .near, tbody .help')].map(lines),
      tableFits: table.getBoundingClientRect().right <= body.getBoundingClientRect().right + 1,
    };
  });
}

async function checkSorting(page) {
  assert.deepEqual(await table(page), {names: kByName, sorted: ['ascending', ...Array(10).fill(null)]});
  // A heading's name ends in the arrow of its order, if any.
  const heading = (text) => page.getByRole('button', {name: new RegExp(`^${text}( [▲▼])?$`)});
  // Each case: the heading's button pressed (by the keyboard: focused and
  // Enter), the rows after.
  const cases = [
    {heading: '置いた点', order: ['1組１ 青木', '1組3 速水', '1組2 乱田', '1組10 諦野'], sort: 'ascending'},
    {heading: '置いた点', order: ['1組10 諦野', '1組2 乱田', '1組3 速水', '1組１ 青木'], sort: 'descending'},
    {heading: '様子', order: ['1組１ 青木', '1組3 速水', '1組2 乱田', '1組10 諦野'], sort: 'ascending', keyboard: true},
    // Only 青木's press beeped: the others, without a time, stay last either way, in the names' order.
    {heading: '初めて鳴った時刻', order: kByName, sort: 'ascending'},
    {heading: '初めて鳴った時刻', order: kByName, sort: 'descending', keyboard: true},
    {heading: '中心までの最短距離', order: ['1組１ 青木', '1組3 速水', '1組2 乱田', '1組10 諦野'], sort: 'ascending'},
    {heading: '名前', order: kByName, sort: 'ascending'},
    {heading: '名前', order: [...kByName].reverse(), sort: 'descending'},
    {heading: '名前', order: kByName, sort: 'ascending'},
  ];
  for (const {heading: text, order, sort, keyboard} of cases) {
    if (keyboard) {
      await heading(text).focus();
      await page.keyboard.press('Enter');
    } else {
      await heading(text).click();
    }
    const {names, sorted} = await table(page);
    assert.deepEqual(names, order, `${text} ${sort}`);
    assert.equal(sorted.filter(Boolean).length, 1);
    assert.equal(sorted[sorted.findIndex(Boolean)], sort, text);
  }
}

// Names off: every name gone from what shows, numbers in their place, the
// lists at the top included; on paper as well as on the screen.
async function checkHiding(page, shotName) {
  await page.getByLabel('名前を隠す').check();
  for (const media of ['screen', 'print']) {
    await page.emulateMedia({media});
    const {text} = await shown(page);
    for (const name of kPupils.map((pupil) => pupil.name.split(' ')[1])) {
      assert.ok(!text.includes(name), `${media}: ${name} shows with the names hidden`);
    }
    assert.match(text, /手助けを（中心から遠いまま）: 2番、4番/);
    assert.match(text, /あと少し（近くまで来た）: 3番/);
    for (const file of kPupils.map((pupil) => pupil.file)) assert.ok(!text.includes(file), `${media}: ${file}`);
  }
  await keepPrinted(page, shotName);
  await page.emulateMedia({media: 'screen'});
  await page.getByLabel('名前を隠す').uncheck();
  assert.ok((await shown(page)).text.includes('1組2 乱田'));
}

// On A4 landscape: every row's cells on one line, 様子 whole, the table
// as wide as the paper at most.
async function checkPaperLayout(page) {
  await page.setViewportSize(kPaper);
  await page.emulateMedia({media: 'print'});
  const layout = await shown(page);
  assert.deepEqual(layout.brokenCells, [], 'cells broken over lines on paper');
  assert.deepEqual(layout.verdictLines, [1, 1, 1, 1]);
  assert.ok(layout.tableFits, 'the table is wider than the paper');
  assert.ok(!layout.text.includes('名前を隠す'), 'the switch prints');
}

async function keepPrinted(page, name) {
  if (!process.env.EQUIDISTANT_REPORT_SHOTS) return;
  await page.emulateMedia({media: 'print'});
  console.log(`# ${keepPicture(`${name}.png`, await page.screenshot({fullPage: true}))}`);
  console.log(`# ${keepPicture(`${name}.pdf`, await page.pdf({preferCSSPageSize: true}))}`);
  await page.emulateMedia({media: 'screen'});
}

test('the report on the page sorts, hides the names and prints whole on A4 landscape', async (t) => {
  const files = recordings('page');
  const page = await newLessonPage(t);
  await makeReport(page, files);
  await checkSorting(page);
  await checkPaperLayout(page);
  await keepPrinted(page, 'report-printed-names');
  await page.emulateMedia({media: 'screen'});
  await checkHiding(page, 'report-printed-hidden');

  // Printed while the view is open, as Ctrl+P prints it: the report alone,
  // white, the view's height no limit to it, on A4 landscape pages.
  await page.emulateMedia({media: 'print'});
  const printed = await page.evaluate(() => {
    const view = document.getElementById('report-view');
    const dialog = document.getElementById('class-report');
    const visible = (selector) => getComputedStyle(document.querySelector(selector)).display !== 'none';
    return {
      lesson: visible('main') || visible('#records'),
      buttons: [...dialog.children].filter((child) => child !== view && getComputedStyle(child).display !== 'none'),
      background: getComputedStyle(document.body).backgroundColor,
      whole: view.scrollHeight <= view.clientHeight + 1 && dialog.scrollHeight <= dialog.clientHeight + 1,
    };
  });
  assert.deepEqual(printed, {lesson: false, buttons: [], background: 'rgb(255, 255, 255)', whole: true});
  const pdf = (await page.pdf({preferCSSPageSize: true})).toString('latin1');
  const [, width, height] = pdf.match(/\/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\]/);
  assert.deepEqual([Math.round(width / 72 * 25.4), Math.round(height / 72 * 25.4)], [297, 210]);

  // Folders dropped with no recording in them: the report says so, and names them.
  const empty = await page.evaluate(async () => (await classReportBuilder.build([], {
    signal: new AbortController().signal, onProgress: () => {}, sources: ['1組の記録', 'USB'],
  })).text);
  assert.match(empty, /記録が見つかりませんでした（読んだ場所: 1組の記録、USB）。/);
});

test('the report written by equidistant --class sorts and hides the names as well', async (t) => {
  const files = recordings('file').map((file) => path.basename(file));
  const dir = path.join(scratch, 'file');
  execFileSync(nativeBinary, ['--class', 'native', ...files], {cwd: dir});
  const {page} = await newPage(t);
  await page.goto(`file://${path.join(dir, 'native', 'index.html')}`);
  await checkSorting(page);
  await checkPaperLayout(page);
  await page.emulateMedia({media: 'screen'});
  await checkHiding(page, 'report-file-hidden');
});
