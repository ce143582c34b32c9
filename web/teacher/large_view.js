// One pupil's screen large and live: canvas#pupil-screen holds exactly the
// pupil's 640 x 400 pixels, each new picture asked for as soon as the last
// came (the server answers once the screen has changed), drawn unsmoothed.
// The mark over it shows where the pupil's pointer is, filled while a button
// is held, from pupils.json.
'use strict';

teacherView.large = (() => {
  const view = teacherView;
  const kRetryMs = 1000;

  const dialog = document.getElementById('large');
  const title = document.getElementById('large-title');
  const statusText = document.getElementById('large-status');
  const canvas = document.getElementById('pupil-screen');
  const mark = document.getElementById('pointer-mark');
  const context = canvas.getContext('2d', {alpha: false});

  let key = null;  // the pupil shown
  let stop = null;  // the AbortController of its pictures' loop

  async function draw(blob) {
    const bitmap = await createImageBitmap(blob, {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
    context.imageSmoothingEnabled = false;
    context.drawImage(bitmap, 0, 0);
    bitmap.close();
  }

  // Draws the pupil's pictures as they change, until `signal` stops it;
  // `firstDrawn` once the first is on the canvas.
  async function follow(pupilKey, signal, firstDrawn) {
    let generation;
    while (!signal.aborted) {
      try {
        const screen = await view.fetchScreen(pupilKey, generation, signal);
        if (signal.aborted) return;
        await draw(screen.blob);
        generation = screen.generation;
        firstDrawn();
      } catch {
        if (signal.aborted) return;
        await new Promise((resolve) => setTimeout(resolve, kRetryMs));
      }
    }
  }

  function fill() {
    const pupil = view.pupils.find((p) => p.key === key);
    if (!pupil) return;
    title.textContent = view.texts.screenOf(view.label(pupil));
    statusText.textContent = view.statusText(pupil);
    statusText.dataset.status = pupil.status;
    const pointer = pupil.pointer;
    mark.hidden = !pointer;
    if (!pointer) return;
    mark.style.left = `${(pointer.x + 0.5) * 100 / canvas.width}%`;
    mark.style.top = `${(pointer.y + 0.5) * 100 / canvas.height}%`;
    mark.dataset.buttons = String(pointer.buttons);
  }

  function close() {
    stop?.abort();
    stop = null;
    const button = key && view.grid.buttonOf(key);
    key = null;
    if (dialog.open) dialog.close();
    button?.focus();
  }

  dialog.addEventListener('close', () => { if (key) close(); });
  document.getElementById('large-close').addEventListener('click', close);
  view.onPupils(() => { if (key) fill(); });

  return {
    // Shows the pupil `pupilKey`; resolves once its screen is drawn.
    show(pupilKey) {
      stop?.abort();
      key = pupilKey;
      stop = new AbortController();
      context.fillRect(0, 0, canvas.width, canvas.height);
      const drawn = new Promise((resolve) => follow(pupilKey, stop.signal, resolve));
      fill();
      if (!dialog.open) dialog.showModal();
      return drawn;
    },
    close,
    relabel() { if (key) fill(); },
  };
})();
