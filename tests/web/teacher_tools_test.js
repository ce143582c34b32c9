// Recording files from the teacher's view of a live class, in Chromium,
// against the real class server on 127.0.0.1: the class report made from
// two pupils' recordings in the tab the view opens shows both pupils, and
// numbers instead of their names while the view hides names (turned on while
// the tab is open, or before it opens), and a
// recording chosen in the view, with the keyboard alone, plays in the view
// to the screen that the headless player draws for it.
// Usage: node teacher_tools_test.js NATIVE_EQUIDISTANT WEB_DIR
'use strict';

const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const {test} = require('node:test');

const {expectCanvasOfScript, headlessScript, kCentre, kWaitMs, nativeBinary, newPage, scratch} =
  require('./lesson_harness.js');
const {startClass} = require('./live_class.js');

// The recording that the native program makes of `clicks` for `pupil`.
function recording(name, pupil, clicks) {
  const script = path.join(scratch, `${name}.script`);
  const file = path.join(scratch, `${name}.txt`);
  fs.writeFileSync(script, `${headlessScript(clicks)}3000 close\n`);
  execFileSync(nativeBinary, ['--headless', '--input', script, '--pupil', pupil, '--record', file]);
  return file;
}

test('the teacher makes a class report from files', async (t) => {
  const {teacherUrl} = await startClass(t, 'teacher-tools');
  const found = recording('found', '青木 陽翔', [kCentre]);
  const far = recording('far', '速水 結衣', [{x: 500, y: 90}, {x: 120, y: 200}]);
  const {page} = await newPage(t);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  t.after(() => assert.deepEqual(errors, [], 'the view reported errors'));
  await page.goto(teacherUrl);

  // The report: the pupils' own report view, in a tab of its own.
  // The pupils' own report view, in a tab of its own, made from both files.
  const reportTab = async () => {
    const [tab] = await Promise.all([page.context().waitForEvent('page', {timeout: kWaitMs}),
                                     page.locator('#report-from-files').click()]);
    tab.on('pageerror', (error) => errors.push(error.message));
    await tab.locator('#class-report[open]').waitFor({timeout: kWaitMs});
    const [chooser] = await Promise.all([tab.waitForEvent('filechooser', {timeout: kWaitMs}),
                                         tab.locator('#report-choose').click()]);
    await chooser.setFiles([found, far]);
    await tab.locator('#report-actions').waitFor({state: 'visible', timeout: kWaitMs});
    return tab;
  };
  // The report's text as shown, once it holds `expected`.
  const shownText = async (tab, expected) => {
    const body = tab.locator('#report-view').locator('body');
    await body.getByText(expected).first().waitFor({timeout: kWaitMs});
    return body.innerText();
  };
  const names = ['青木 陽翔', '速水 結衣'];
  const expectNumbers = (text) => {
    for (const name of names) assert.ok(!text.includes(name), `the report shows ${name} while names are hidden`);
    for (const number of ['1番', '2番']) assert.ok(text.includes(number), `the report lacks ${number}`);
  };
  const shown = await reportTab();
  const report = await shownText(shown, names[0]);
  for (const expected of [...names, '見つけた']) {
    assert.ok(report.includes(expected), `the report lacks ${expected}`);
  }
  await page.evaluate(() => classLive.hideNames(true));
  expectNumbers(await shownText(shown, '1番'));
  await shown.close();
  const hidden = await reportTab();
  expectNumbers(await shownText(hidden, '1番'));
  await page.evaluate(() => classLive.hideNames(false));
  assert.ok((await shownText(hidden, names[0])).includes(names[1]), 'the names came back without the second');
  // Closed before the hooks end the class server: the view always has a
  // request waiting on the server, which the browser would report failing.
  await page.close();
});

// In a view of its own: a tab the report opened and closed would hand the
// focus back to the view only some time later.
test('the teacher replays a file from the keyboard', async (t) => {
  const {teacherUrl} = await startClass(t, 'teacher-replay');
  const far = recording('far-replayed', '速水 結衣', [{x: 500, y: 90}, {x: 120, y: 200}]);
  const {page} = await newPage(t);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  t.after(() => assert.deepEqual(errors, [], 'the view reported errors'));
  await page.goto(teacherUrl);

  // Enter on the button, the file chosen.
  await page.locator('#replay-open').focus();
  await page.waitForFunction(() => document.hasFocus() && document.activeElement.id === 'replay-open', null,
                             {timeout: kWaitMs});
  const [fileChooser] = await Promise.all([page.waitForEvent('filechooser', {timeout: kWaitMs}),
                                           page.keyboard.press('Enter')]);
  await fileChooser.setFiles(far);
  await page.locator('#replay[open]').waitFor({timeout: kWaitMs});
  const frame = page.frameLocator('#replay-frame');
  await frame.locator('#replay-status').waitFor({state: 'visible', timeout: kWaitMs});
  const framed = await (await page.locator('#replay-frame').elementHandle()).contentFrame();
  // The keys go to the replay, which Space, 1, 2, 4 and the arrows steer.
  assert.equal(await framed.evaluate(() => document.hasFocus() && document.activeElement.id), 'screen');
  await framed.waitForFunction(() => document.querySelector('#replay-status .state').textContent.startsWith('再生終了'),
                               null, {timeout: kWaitMs});
  await expectCanvasOfScript(framed, 'teacher-replayed', fs.readFileSync(far, 'utf8'));

  // Escape closes it, and the lesson in the frame with it.
  await page.locator('#replay-close').focus();
  await page.keyboard.press('Escape');
  await page.locator('#replay').waitFor({state: 'hidden', timeout: kWaitMs});
  await page.waitForFunction(() => document.getElementById('replay-frame').getAttribute('src') === 'about:blank', null,
                             {timeout: kWaitMs});
  // Closed before the hooks end the class server, as above.
  await page.close();
});
