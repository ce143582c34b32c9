// The browser build end to end, in Chromium: touches on the page leave on the
// canvas exactly what the native headless player draws for the same clicks,
// and the lesson ends and starts again in the page with flat memory. (The
// start screen and mouse clicks: engines_lesson_test.js, in every engine.)
// Usage: node page_test.js NATIVE_EQUIDISTANT WEB_DIR
//   (or EQUIDISTANT_NATIVE and EQUIDISTANT_WEB_DIR in the environment)
'use strict';

const assert = require('node:assert/strict');
const {test} = require('node:test');

const {item, expectCanvas, newLessonPage} = require('./lesson_harness.js');
const {clickScreen, pagePoint, received} = require('./lesson_page.js');

test('touch: a tap is button 0, a two-finger tap is button 1 and places no point', async (t) => {
  const page = await newLessonPage(t, {hasTouch: true});
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {type, touchPoints: points});
  const finger = async (id, {x, y}) => ({id, ...await pagePoint(page, x, y)});

  const tapped = {x: 200, y: 200};
  await touch('touchStart', [await finger(1, tapped)]);
  await touch('touchEnd', []);
  await expectCanvas(page, 'touch-tap', [tapped]);

  // The first finger lands where no point is, so a point placed by it would show.
  const first = await finger(1, {x: 400, y: 300});
  await touch('touchStart', [first]);
  await touch('touchStart', [first, await finger(2, {x: 430, y: 300})]);
  await touch('touchEnd', []);
  await expectCanvas(page, 'touch-two-fingers', [tapped, {x: 400, y: 300, button: 'right'}]);

  // Held past the wait for a second finger: the page presses button 0
  // while the finger is still down.
  const held = {x: 150, y: 250};
  await received(page, held.x, 1, async () => touch('touchStart', [await finger(1, held)]));
  await touch('touchEnd', []);
  await expectCanvas(page, 'touch-held', [tapped, {x: 400, y: 300, button: 'right'}, held]);
});

// The heap of the page's scripts after a collection, and the WebAssembly
// memory, in bytes.
async function memoryInUse(page, cdp) {
  await cdp.send('HeapProfiler.collectGarbage');
  const {usedSize} = await cdp.send('Runtime.getHeapUsage');
  return {js: usedSize, wasm: await page.evaluate(() => wasmMemory.buffer.byteLength)};
}

test('item 10 ends the lesson; its button starts it again in the page, offline, with flat memory', async (t) => {
  const page = await newLessonPage(t);
  const cdp = await page.context().newCDPSession(page);
  let loads = 0;
  page.on('load', () => ++loads);
  await page.context().setOffline(true);
  const message = page.locator('#message');
  const used = [];
  for (let run = 0; run < 8; ++run) {
    await clickScreen(page, item(10).x, item(10).y);
    await message.waitFor({state: 'visible'});
    if (run === 0) {
      assert.match(await message.innerText(), /レッスンは終わりました/);
      await expectCanvas(page, 'end', [item(10)]);
    }
    await page.locator('#restart').click();
    await message.waitFor({state: 'hidden'});
    await expectCanvas(page, 'restarted', []);
    used.push(await memoryInUse(page, cdp));
  }
  assert.equal(loads, 0, 'the page was loaded again');
  // The first runs may still warm up caches; after them nothing may pile up.
  const growth = (key) => used[used.length - 1][key] - used[1][key];
  assert.ok(growth('js') < 512 * 1024, `the script heap grew by ${growth('js')} bytes over the restarts`);
  assert.equal(growth('wasm'), 0, 'the WebAssembly memory grew over the restarts');
});
