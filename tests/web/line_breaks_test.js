// The page's Japanese text breaks into lines by the rules, in Chromium, at
// every width of a phone held upright and of a narrow window: no line starts
// with a mark that belongs to the end of the one before (ー, small kana,
// closing brackets and punctuation), no line break cuts a word, and no line
// runs past the page's edge.
// Usage: node line_breaks_test.js NATIVE_EQUIDISTANT WEB_DIR
'use strict';

const assert = require('node:assert/strict');
const {test} = require('node:test');

const {newPage} = require('./lesson_harness.js');

const kNeverFirst = 'ー、。，．）」』！？：；・ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮ';
// Words of the page's text that a line break must not cut.
const kWords = ['押しにくくなります', '小さすぎて', '横向き', 'メニュー', 'レッスン', '最初から', '記録', 'ポインタ',
                '右クリック', '消す', 'はじめます', '全画面', '保存', '再生', '画像', '手引き', 'しるし'];

// In the page: the lines that `selector` shows, each as its text, from
// where the browser laid out each of its characters.
function shownLines(selector) {
  const element = document.querySelector(selector);
  const lines = [];
  let top = null;
  const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (!node.parentElement.checkVisibility() || node.parentElement.closest('.visually-hidden')) continue;
    for (let i = 0; i < node.length; ++i) {
      const range = document.createRange();
      range.setStart(node, i);
      range.setEnd(node, i + 1);
      const box = range.getClientRects()[0];
      if (!box || box.width === 0) continue;  // a space collapsed away
      if (top === null || box.top > top + box.height / 2) {
        lines.push('');
        top = box.top;
      }
      lines[lines.length - 1] += node.data[i];
    }
  }
  return lines;
}

// Where each line break of `lines` falls in their text.
function breaksOf(lines) {
  const breaks = [];
  let at = 0;
  for (const line of lines.slice(0, -1)) breaks.push(at += line.length);
  return breaks;
}

function checkLines(what, lines) {
  const text = lines.join('');
  for (const line of lines.slice(1)) {
    assert.ok(!kNeverFirst.includes(line[0]), `${what}: a line starts with 「${line[0]}」: ${lines.join('／')}`);
  }
  for (const word of kWords) {
    for (let start = text.indexOf(word); start >= 0; start = text.indexOf(word, start + 1)) {
      const cut = breaksOf(lines).find((at) => at > start && at < start + word.length);
      assert.equal(cut, undefined, `${what}: a line break cuts 「${word}」: ${lines.join('／')}`);
    }
  }
}

// The page as a phone upright (320 to 599 px wide: the note to turn it
// shows) and as a narrow window, with the form that asks for the name open.
test('the page\'s Japanese text breaks into lines by the rules at any width', async (t) => {
  const {page, url} = await newPage(t, {pupil: null, viewport: {width: 320, height: 900}});
  await page.goto(url);
  await page.locator('#pupil-form').waitFor({state: 'visible'});
  await page.waitForFunction(() => !document.documentElement.classList.contains('before-first-frame'));
  let checked = 0;
  for (let width = 320; width <= 1000; width += 7) {
    await page.setViewportSize({width, height: width < 600 ? 900 : 500});
    for (const selector of ['#turn-device', '#pupil-note', '#hint', '#toolbar', '#records-note']) {
      const lines = await page.evaluate(shownLines, selector);
      if (lines.length > 1) ++checked;
      checkLines(`${selector} at ${width} px`, lines);
    }
    const wide = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(wide <= width, `at ${width} px the page is ${wide} px wide: a line does not fit`);
  }
  assert.ok(checked > 50, `only ${checked} texts took more than one line`);
});
