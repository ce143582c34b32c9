// The page's canvas as the tests read it back, in any engine: an expression
// to run in the page, whose value is the canvas's RGBA bytes in base64. It
// reads a copy made for reading, so that many reads warn of nothing in the
// page's own canvas.
'use strict';

const kCanvasBase64 = `(() => {
  const canvas = document.getElementById('screen');
  const copy = document.createElement('canvas');
  [copy.width, copy.height] = [canvas.width, canvas.height];
  const context = copy.getContext('2d', {willReadFrequently: true});
  context.drawImage(canvas, 0, 0);
  const bytes = context.getImageData(0, 0, canvas.width, canvas.height).data;
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(text);
})()`;

module.exports = {kCanvasBase64};
