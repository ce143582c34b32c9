// The keyboard as a pointer on the page: the canvas takes the keys (it has
// the focus from the lesson's first frame, web/page.js, and after a click)
// and hands them to the lesson, whose shared key logic
// (session/key_pointer.cpp) moves the pointer, holds the buttons and clicks
// menu items. The lesson names its keys by their DOM
// code (lessonProtocol.keys). Keys held with Ctrl, Alt or Meta stay the
// browser's.
'use strict';

(() => {
  const canvas = document.getElementById('screen');

  function onKey(event, down) {
    const protocol = window.lessonProtocol;
    const key = protocol && protocol.keys[event.code];
    if (key === undefined || event.ctrlKey || event.altKey || event.metaKey) return;
    event.preventDefault();  // no scrolling on Space or the arrows
    lessonPage.pushKey(key, (down ? protocol.keyDown : 0) | (event.repeat ? protocol.keyRepeat : 0) |
                       (event.shiftKey ? protocol.keyShift : 0));
  }
  canvas.addEventListener('keydown', (event) => {
    lessonBeep.startAudio();  // a key is a gesture that may make sound, as a press is
    onKey(event, true);
  });
  canvas.addEventListener('keyup', (event) => onKey(event, false));
  // page.js holds back the default of a press on the canvas, focus included.
  canvas.addEventListener('pointerdown', () => canvas.focus({preventScroll: true}));
})();
