// The keyboard as a pointer on the page: the canvas takes the keys (it has
// the focus at the start and after a click) and hands them to the lesson,
// whose shared key logic (platform/key_pointer.cpp) moves the pointer, holds
// the buttons and clicks menu items. Keys held with Ctrl, Alt or Meta stay
// the browser's.
'use strict';

(() => {
  // The numbers of platform::Key.
  const kKeys = {
    ArrowLeft: 0, ArrowRight: 1, ArrowUp: 2, ArrowDown: 3,
    Space: 4, Enter: 5, NumpadEnter: 5, Backspace: 6, Delete: 7,
    Digit1: 8, Digit2: 9, Digit3: 10, Digit4: 11, Digit5: 12, Digit6: 13, Digit7: 14, Digit8: 15, Digit9: 16,
    Digit0: 17,
  };
  const kKeyDown = 1, kKeyRepeat = 2, kKeyShift = 4;

  const canvas = document.getElementById('screen');

  function onKey(event, down) {
    const key = kKeys[event.code];
    if (key === undefined || event.ctrlKey || event.altKey || event.metaKey) return;
    event.preventDefault();  // no scrolling on Space or the arrows
    lessonPage.pushKey(key, (down ? kKeyDown : 0) | (event.repeat ? kKeyRepeat : 0) | (event.shiftKey ? kKeyShift : 0));
  }
  canvas.addEventListener('keydown', (event) => onKey(event, true));
  canvas.addEventListener('keyup', (event) => onKey(event, false));
  // page.js holds back the default of a press on the canvas, focus included.
  canvas.addEventListener('pointerdown', () => canvas.focus({preventScroll: true}));
  canvas.focus({preventScroll: true});
})();
