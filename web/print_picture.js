// The picture for print, made from the canvas as the pupil sees it: white
// paper, the lesson's white lines black and its other colours darker, each
// its own, every screen pixel a sharp square of printScale pixels a side
// (2560 x 1600). The colours and the scale come from the lesson
// (lessonProtocol), so that this is the figure `equidistant --print-picture`
// writes for the same screen. Under it, in a band as the command's, the
// pupil's name and the session's start, in the browser's own font (the page
// holds glyphs only for the lesson's own characters).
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

  // The caption in black on the white band under the figure, in glyph-sized
  // type from the band's left, as the command writes it.
  function drawCaption(context, caption, top) {
    const {printScale: scale, printCaptionRows: rows, printCaptionTop: above, printCaptionLeft: left} = lessonProtocol;
    context.fillStyle = '#fff';
    context.fillRect(0, top, context.canvas.width, rows * scale);
    context.fillStyle = '#000';
    context.font = `${16 * scale}px sans-serif`;
    context.textBaseline = 'top';
    context.fillText(caption, left * scale, top + above * scale, context.canvas.width - 2 * left * scale);
  }

  function printPicture() {
    const scale = lessonProtocol.printScale;
    const {width, height} = canvas;
    const shown = canvas.getContext('2d').getImageData(0, 0, width, height).data;
    const caption = lessonCore.printCaption(lessonSession.startedAt(), lessonSession.pupil());
    const picture = document.createElement('canvas');
    picture.width = width * scale;
    picture.height = height * scale + (caption ? lessonProtocol.printCaptionRows * scale : 0);
    const context = picture.getContext('2d', {alpha: false});
    const image = context.createImageData(picture.width, height * scale);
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
    if (caption) drawCaption(context, caption, height * scale);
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
