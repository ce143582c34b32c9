// Replay on the page: a recording chosen with the button (or dropped on the
// page) is kept for the tab and the page starts again to play it; the
// compiled lesson takes it at its start (app/browser_main.cpp) and plays it
// with the shared replay logic (platform/replay.cpp): the recorded pointer
// shows as the mark over the canvas, and the status line says how far it is.
// Space pauses, 1, 2 and 4 set the speed.
'use strict';

window.lessonReplay = (() => {
  const kStoreKey = 'equidistant-replay';
  const input = document.getElementById('replay-file');
  const status = document.getElementById('replay-status');
  const statusText = status.querySelector('.state');
  let taken = null;

  function play(file) {
    file.text().then((text) => {
      try {
        sessionStorage.setItem(kStoreKey, JSON.stringify({name: file.name, text}));
      } catch (error) {
        console.error(error);
        lessonPage.showError('この記録は大きすぎて、このページでは再生できません。');
        return;
      }
      location.reload();
    });
  }

  document.getElementById('replay-open').addEventListener('click', () => input.click());
  input.addEventListener('change', () => { if (input.files.length) play(input.files[0]); });
  addEventListener('dragover', (event) => event.preventDefault());
  addEventListener('drop', (event) => {
    event.preventDefault();
    if (event.dataTransfer.files.length) play(event.dataTransfer.files[0]);
  });

  // A recording waiting to be played, taken once: a reload after it runs the lesson.
  try {
    taken = JSON.parse(sessionStorage.getItem(kStoreKey));
    sessionStorage.removeItem(kStoreKey);
  } catch {
    taken = null;
  }
  if (taken) document.body.classList.add('replaying');

  return {
    // What the compiled lesson asks for at its start.
    name() { return taken ? taken.name : ''; },
    text() { return taken ? taken.text : ''; },
    showStatus(text) {
      statusText.textContent = text;
      status.hidden = false;
      document.getElementById('hint').hidden = true;
    },
  };
})();
