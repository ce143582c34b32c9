// A mark over the canvas where the lesson's pointer is when the page cannot
// show the system cursor there: after the keys moved it, and in a replay. It
// lies over the picture, never in it. A held button fills it: orange for
// button 0, blue for button 1.
'use strict';

window.lessonPointerMark = (() => {
  const kWidth = 640;
  const kHeight = 400;
  const canvas = document.getElementById('screen');
  const mark = document.getElementById('pointer-mark');

  const self = {
    // Screen pixel (x, y) with the button bits.
    show(x, y, buttons) {
      mark.style.left = `${canvas.offsetLeft + (x + 0.5) * canvas.clientWidth / kWidth}px`;
      mark.style.top = `${canvas.offsetTop + (y + 0.5) * canvas.clientHeight / kHeight}px`;
      mark.dataset.buttons = String(buttons);
      mark.hidden = false;
    },
    hide() { mark.hidden = true; },
  };
  // The mouse brings its own cursor back.
  canvas.addEventListener('pointermove', (event) => {
    if (event.pointerType === 'mouse' && !document.body.classList.contains('replaying')) self.hide();
  });
  return self;
})();
