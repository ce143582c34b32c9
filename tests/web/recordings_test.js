// Recordings given to the page, in Chromium: a file that is not a recording
// leaves the lesson running and its session whole, and a long recording
// plays to its end, to the screen the headless player draws, while the
// session that ran before it stays kept.
// Usage: node recordings_test.js NATIVE_EQUIDISTANT WEB_DIR
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {test} = require('node:test');

const {item, differingPixels, expectCanvas, expectCanvasOfScript, headlessScreenOfScript, newLessonPage, scratch} =
  require('./lesson_harness.js');
const {clickScreen, settledCanvasPixels} = require('./lesson_page.js');
const {waitUntilKept} = require('./kept_sessions.js');

// Drops a file on the canvas, as a file manager does.
function dropFile(page, name, bytes) {
  return page.evaluate(({name, bytes}) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(bytes)], name));
    const drop = new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true});
    document.getElementById('screen').dispatchEvent(drop);
  }, {name, bytes: [...bytes]});
}

const kNotRecordings = [
  {
    how: 'dropped', name: 'photo.jpg', reason: /photo\.jpg: 記録ファイルではありません/,
    bytes: Buffer.from([0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, ...Buffer.from('JFIF'), 0, 1, 1, 0, 0x48, 0x0a, 0xff, 0xdb]),
    give: (page, {name, bytes}) => dropFile(page, name, bytes),
  },
  {
    how: 'chosen', name: 'notes.txt', reason: /notes\.txt: 記録ファイルではありません/,
    bytes: Buffer.from('宿題 教科書 12 ページ\n'),
    give: (page, {name, bytes}) => page.setInputFiles('#replay-file', {name, mimeType: 'text/plain', buffer: bytes}),
  },
  {
    how: 'chosen', name: 'edited.txt', reason: /edited\.txt:2: 時刻 '宿題' は 0 からのミリ秒の数/,
    bytes: Buffer.from('# equidistant recording\n宿題 教科書 12 ページ\n'),
    give: (page, {name, bytes}) => page.setInputFiles('#replay-file', {name, mimeType: 'text/plain', buffer: bytes}),
  },
  {
    how: 'chosen', name: 'old.txt', reason: /old\.txt: equidistant 0\.9\.0（指紋 00000000000000aa）で作られた記録です/,
    bytes: Buffer.from('# equidistant recording\n# pupil: A\n# version: 0.9.0\n# fingerprint: 00000000000000aa\n' +
                       '100 300 311 1\n200 close\n'),
    give: (page, {name, bytes}) => page.setInputFiles('#replay-file', {name, mimeType: 'text/plain', buffer: bytes}),
  },
];

for (const notRecording of kNotRecordings) {
  test(`a ${notRecording.how} file that is not a recording to play (${notRecording.name}) leaves the lesson running and its session whole`,
       async (t) => {
    const page = await newLessonPage(t);
    const clicks = [item(3), {x: 200, y: 200}];
    for (const click of clicks) await clickScreen(page, click.x, click.y);
    await expectCanvas(page, `before-${notRecording.name}`, clicks);

    await notRecording.give(page, notRecording);
    const notice = page.locator('#notice');
    await notice.waitFor({state: 'visible'});
    const text = await notice.innerText();
    assert.match(text, /^この記録は再生できません。/);
    assert.match(text, notRecording.reason);
    assert.equal(await page.locator('#replay-status').isVisible(), false, 'a replay started');

    clicks.push({x: 400, y: 330});
    await clickScreen(page, 400, 330);
    await expectCanvas(page, `after-${notRecording.name}`, clicks);
    const sessions = await waitUntilKept(page);
    assert.equal(sessions.length, 1, 'the refusal started another session');
    const {png, image} = headlessScreenOfScript(`kept-${notRecording.name}`, sessions[0].text);
    assert.equal(differingPixels(await settledCanvasPixels(page), image), 0, `the kept session plays to another screen (${png})`);
  });
}

// Lesson time in µs as a script writes it in ms: "1234.25".
const scriptTime = (micros) => `${Math.floor(micros / 1000)}${micros % 1000 ? `.${String(micros % 1000).padStart(3, '0')}` : ''}`;

// `lines` pointer states, one every 250 µs, of a pointer that never rests
// over the canvas, every 4 s choosing a menu item, drawing a trail with the
// left button and erasing with the right.
function longRecording(lines) {
  const kStepMicros = 250;
  const kWindow = 16000;  // steps: 4 s
  const kItems = [2, 5, 3, 6, 4, 1];
  const out = ['# equidistant recording', '# pupil: 長い記録'];
  for (let i = 0; i < lines; ++i) {
    const phase = i % kWindow;
    let x = Math.round(320 + 250 * Math.sin(2 * Math.PI * i / 7919));
    let y = Math.round(210 + 150 * Math.sin(2 * Math.PI * i / 5003));
    let buttons = 0;
    if (phase < 400) {
      x = 48 * (kItems[Math.floor(i / kWindow) % kItems.length] - 1) + 24;
      y = 10;
      buttons = phase < 200 ? 1 : 0;
    } else if (phase >= 8000 && phase < 9200) {
      buttons = 1;
    } else if (phase >= 12000 && phase < 12200) {
      buttons = 2;
    }
    out.push(`${scriptTime(500000 + i * kStepMicros)} ${x} ${Math.round(y * 1.09)} ${buttons}`);
  }
  out.push(`${scriptTime(500000 + lines * kStepMicros + 500000)} close`, '');
  return out.join('\n');
}

test('a recording of 160,000 lines plays on the page to its end, and the session before it stays kept', async (t) => {
  const page = await newLessonPage(t);
  await clickScreen(page, 200, 200);
  await expectCanvas(page, 'before-long', [{x: 200, y: 200}]);
  await waitUntilKept(page);
  const before = await settledCanvasPixels(page);
  const memory = await page.evaluate(() => wasmMemory.buffer.byteLength);

  const text = longRecording(160000);
  const file = path.join(scratch, 'long.txt');
  fs.writeFileSync(file, text);
  await page.setInputFiles('#replay-file', file);
  const status = page.locator('#replay-status');
  await status.waitFor({state: 'visible'});
  await page.keyboard.press('4');
  await page.waitForFunction(() => document.getElementById('replay-status').textContent.startsWith('再生終了'), null,
                             {timeout: 120000});
  await expectCanvasOfScript(page, 'long', text);
  assert.equal(await page.evaluate(() => wasmMemory.buffer.byteLength), memory, 'the lesson memory grew');

  const sessions = await page.evaluate(() => lessonPage.savedSessions());
  assert.equal(sessions.length, 1, 'the replay is kept as a session of its own');
  const {png, image} = headlessScreenOfScript('before-long-kept', sessions[0].text);
  assert.equal(differingPixels(before, image), 0, `the session before the replay plays to another screen (${png})`);

  // Back to the lesson: a new run, a new session.
  await page.getByRole('button', {name: 'レッスンにもどる'}).click();
  await status.waitFor({state: 'hidden'});
  await expectCanvas(page, 'back-from-long', []);
});

test('a recorded pointer far off the picture keeps its mark on the picture\'s edge', async (t) => {
  const page = await newLessonPage(t);
  await page.setInputFiles('#replay-file', {name: 'far.txt', mimeType: 'text/plain',
                                            buffer: Buffer.from('100 32767 -32768 0\n5000 close\n')});
  await page.locator('#replay-status').waitFor({state: 'visible'});
  await page.waitForFunction(() => !document.getElementById('pointer-mark').hidden);
  const [mark, canvas] = await Promise.all(['#pointer-mark', '#screen'].map((id) => page.locator(id).boundingBox()));
  const middle = {x: mark.x + mark.width / 2, y: mark.y + mark.height / 2};
  assert.ok(middle.x >= canvas.x && middle.x <= canvas.x + canvas.width, `the mark is at x ${middle.x}`);
  assert.ok(middle.y >= canvas.y && middle.y <= canvas.y + canvas.height, `the mark is at y ${middle.y}`);
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth), 'the page scrolls sideways');
});
