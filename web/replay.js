// Replay on the page: a recording chosen with the button (or dropped on the
// page) is kept here as bytes and offered to the lesson, which reads it
// through read() (platform/browser/page_recording.cpp): whole first, to
// judge it while the run goes on, and again from the start to play it with
// the shared replay logic. A file that is not a good recording is refused
// with the reason, and the lesson goes on. While a recording plays, the
// recorded pointer shows as the mark over the canvas, the status line says
// how far it is (Space pauses, 1, 2 and 4 set the speed, ← and → jump 5 s,
// Home to the start), the controls do the same (web/replay_controls.js), and
// a button goes back to the lesson.
'use strict';

window.lessonReplay = (() => {
  const input = document.getElementById('replay-file');
  const status = document.getElementById('replay-status');
  const statusText = status.querySelector('.state');
  const back = document.getElementById('replay-back');
  const controls = document.getElementById('replay-controls');
  const notice = document.getElementById('notice');
  let offered = null;  // {name, bytes, error}: given last, not judged yet
  let playing = null;  // the bytes of the recording on show

  async function offer(file) {
    if (!window.lessonProtocol) return;  // the lesson has not started
    notice.hidden = true;
    let bytes = null;
    let error = '';
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (reason) {
      error = `${file.name}: ${reason.message}`;
    }
    offered = {name: file.name, bytes, error};
    lessonPage.request(lessonProtocol.requestRecording);
  }

  document.getElementById('replay-open').addEventListener('click', () => input.click());
  input.addEventListener('change', () => {
    if (input.files.length) offer(input.files[0]);
    input.value = '';  // the same file chosen again is offered again
  });
  addEventListener('dragover', (event) => event.preventDefault());
  addEventListener('drop', (event) => {
    event.preventDefault();
    if (event.dataTransfer.files.length) offer(event.dataTransfer.files[0]);
  });
  const canvas = document.getElementById('screen');
  back.addEventListener('click', () => {
    canvas.focus();
    lessonPage.request(lessonProtocol.requestLesson);
  });
  document.getElementById('notice-close').addEventListener('click', () => { notice.hidden = true; });

  function showPlaying(on) {
    document.body.classList.toggle('replaying', on);
    status.hidden = !on;
    controls.hidden = !on;
    back.hidden = !on;
    document.getElementById('hint').hidden = on;
  }

  return {
    // A recording chosen outside the page: the teacher's view, which shows
    // this page in a frame to replay a file chosen there.
    offer,
    // For the lesson: up to `into.length` bytes from `offset` of the offered
    // recording or the one playing; how many, or -1 if the file could not be read.
    read(isPlaying, offset, into) {
      const bytes = isPlaying ? playing : offered && offered.bytes;
      if (!bytes) return -1;
      const piece = bytes.subarray(offset, offset + into.length);
      into.set(piece);
      return piece.length;
    },
    readError: () => (offered ? offered.error : 'no file'),
    offeredName: () => (offered ? offered.name : ''),
    refuse(text) {
      offered = null;
      notice.querySelector('.text').textContent = text;
      notice.hidden = false;
      lessonPage.showPageText();
    },
    // The offered recording, found good, plays.
    start() {
      playing = offered.bytes;
      offered = null;
      lessonPupil.close();
      statusText.textContent = '';
      showPlaying(true);
      canvas.focus();  // the keys that steer the replay, not the button that chose it
    },
    stop() {
      playing = null;
      showPlaying(false);
      lessonPointerMark.hide();
    },
    showStatus(text) { statusText.textContent = text; },
  };
})();
