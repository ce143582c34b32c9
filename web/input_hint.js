// The hint under the canvas speaks of the input in use: the mouse, touch or
// the keys. It starts from the device's main pointer and then follows the
// last input the page saw.
'use strict';

(() => {
  const hints = document.querySelectorAll('#hint [data-input]');
  const kModifiers = new Set(['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock']);

  function show(input) {
    for (const hint of hints) hint.hidden = hint.dataset.input !== input;
  }

  show(matchMedia('(pointer: coarse)').matches ? 'touch' : 'mouse');
  // A pen's tip and barrel button work as the mouse's buttons do.
  addEventListener('pointerdown', (event) => show(event.pointerType === 'touch' ? 'touch' : 'mouse'), true);
  addEventListener('keydown', (event) => {
    if (!kModifiers.has(event.key)) show('keys');
  }, true);
})();
