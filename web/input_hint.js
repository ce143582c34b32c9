// The hints under the canvas speak of the input in use: the mouse, touch or
// the keys (a hint may name more than one). It starts from the device's main
// pointer (the mouse's hint for a fine one, the touch hint for any other)
// and then follows the last input the page saw, so that a touch screen
// shows no keys. A name typed into the form, on a tablet's own keyboard or
// through the input method, is no sign that the lesson is used with keys.
'use strict';

(() => {
  const hints = document.querySelectorAll('#bar [data-input]');
  const kModifiers = new Set(['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock']);

  function show(input) {
    for (const hint of hints) hint.hidden = !hint.dataset.input.split(' ').includes(input);
  }
  const typing = (event) => event.isComposing || event.key === 'Process' || event.key === 'Unidentified' ||
    event.target.matches?.('input:not([type=range]):not([type=file]), textarea, [contenteditable]');

  show(matchMedia('(pointer: fine)').matches ? 'mouse' : 'touch');
  // A pen's tip and barrel button work as the mouse's buttons do.
  addEventListener('pointerdown', (event) => show(event.pointerType === 'touch' ? 'touch' : 'mouse'), true);
  addEventListener('keydown', (event) => {
    if (!kModifiers.has(event.key) && !typing(event)) show('keys');
  }, true);
})();
