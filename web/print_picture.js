// The picture for print, made from the canvas as the pupil sees it: white
// paper, the lesson's white lines black and its other colours darker, each
// its own, every screen pixel a sharp square of printScale pixels a side
// (2560 x 1600). The colours and the scale come from the lesson
// (lessonProtocol), so that this is the picture `equidistant --print-picture`
// writes for the same screen.
'use strict';

(() => {
  const canvas = document.getElementById('screen');
  const two = (n) => String(n).padStart(2, '0');

  // Each colour the screen shows, as 0xRRGGBB, to its colour on paper.
  function paperColours() {
    const paper = new Map();
    lessonProtocol.palette.forEach(([r, g, b], colour) => {
      paper.set((r << 16) | (g << 8) | b, lessonProtocol.onPaper[colour]);
    });
    return paper;
  }

  function printPicture() {
    const scale = lessonProtocol.printScale;
    const {width, height} = canvas;
    const shown = canvas.getContext('2d').getImageData(0, 0, width, height).data;
    const picture = document.createElement('canvas');
    picture.width = width * scale;
    picture.height = height * scale;
    const context = picture.getContext('2d', {alpha: false});
    const image = context.createImageData(picture.width, picture.height);
    const paper = paperColours();
    const blank = lessonProtocol.onPaper[0];
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        const i = (y * width + x) * 4;
        const [r, g, b] = paper.get((shown[i] << 16) | (shown[i + 1] << 8) | shown[i + 2]) || blank;
        for (let dy = 0; dy < scale; ++dy) {
          for (let dx = 0; dx < scale; ++dx) {
            const o = (((y * scale + dy) * picture.width) + x * scale + dx) * 4;
            image.data[o] = r;
            image.data[o + 1] = g;
            image.data[o + 2] = b;
            image.data[o + 3] = 255;
          }
        }
      }
    }
    context.putImageData(image, 0, 0);
    return new Promise((resolve) => picture.toBlob(resolve, 'image/png'));
  }

  // equidistant-print-2026-12-24-094012.png, from now.
  function fileName(date) {
    return `equidistant-print-${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}-` +
           `${two(date.getHours())}${two(date.getMinutes())}${two(date.getSeconds())}.png`;
  }

  document.getElementById('print-picture').addEventListener('click', async () => {
    if (!window.lessonProtocol) return;  // the lesson never started: nothing on the canvas
    sessionFiles.download(fileName(new Date()), await printPicture(), 'image/png');
  });
})();
