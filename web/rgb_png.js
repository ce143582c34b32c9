// RGB pixels as PNG bytes, made by the browser's canvas (the page's build
// has no PNG library): the class report's pictures, in the page and in its
// workers.
'use strict';

// Resolves to the PNG of `width` x `height` pixels, three bytes each, row by row.
async function pngOfRgb(rgb, width, height) {
  const rgba = new Uint8ClampedArray(width * height * 4);
  for (let from = 0, to = 0; from < rgb.length; from += 3, to += 4) {
    rgba[to] = rgb[from];
    rgba[to + 1] = rgb[from + 1];
    rgba[to + 2] = rgb[from + 2];
    rgba[to + 3] = 255;
  }
  const canvas = new OffscreenCanvas(width, height);
  canvas.getContext('2d').putImageData(new ImageData(rgba, width, height), 0, 0);
  const blob = await canvas.convertToBlob({type: 'image/png'});
  return new Uint8Array(await blob.arrayBuffer());
}
