// The hints under the canvas speak of the input in use: the mouse, touch or
// the keys (a hint may name more than one). It starts from the device's main
// pointer and then follows the last input the page saw, so that a touch
// screen shows no keys.
'use strict';

(() => {
  const hints = document.querySelectorAll('#bar [data-input]');
  const kModifiers = new Set(['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock']);

  function show(input) {
    for (const hint of hints) hint.hidden = !hint.dataset.input.split(' ').includes(input);
  }

  show(matchMedia('(pointer: coarse)').matches ? 'touch' : 'mouse');
  // A pen's tip and barrel button work as the mouse's buttons do.
  addEventListener('pointerdown', (event) => show(event.pointerType === 'touch' ? 'touch' : 'mouse'), true);
  addEventListener('keydown', (event) => {
    if (!kModifiers.has(event.key)) show('keys');
  }, true);
})();
