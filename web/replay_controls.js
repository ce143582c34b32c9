// The replay's controls beside the canvas, for a mouse, a finger or the Tab
// key: the pause, the speeds and a slider to any moment. The buttons hand the
// lesson the keys that do the same (Space, 1, 2, 4), and the slider a jump,
// so that the shared replay logic (session/replay.cpp) does it all; what the
// lesson tells of the replay (show()) sets their state.
'use strict';

window.lessonReplayControls = (() => {
  const pause = document.getElementById('replay-pause');
  const speeds = document.querySelectorAll('#replay-speeds button');
  const seek = document.getElementById('replay-seek');
  let dragging = false;  // the slider shows where the finger is, not the replay

  function pressKey(code) {
    const protocol = window.lessonProtocol;
    if (protocol) lessonPage.pushKey(protocol.keys[code], protocol.keyDown);
  }
  pause.addEventListener('click', () => pressKey('Space'));
  for (const button of speeds) button.addEventListener('click', () => pressKey(`Digit${button.dataset.speed}`));
  seek.addEventListener('pointerdown', () => { dragging = true; });
  // A drag let go where it began changes nothing, and follows the replay again.
  for (const type of ['pointerup', 'pointercancel']) seek.addEventListener(type, () => { dragging = false; });
  seek.addEventListener('change', () => {
    dragging = false;
    lessonPage.pushJump(Number(seek.value));
  });

  return {
    // `endMs` is -1 while the end is not known; the texts are m:ss, as the
    // status line writes them.
    show({atMs, atText, endMs, endText, paused, finished, speed}) {
      pause.textContent = paused || finished ? '再開' : '一時停止';
      pause.disabled = finished;
      for (const button of speeds) button.setAttribute('aria-pressed', String(Number(button.dataset.speed) === speed));
      seek.max = String(Math.round(endMs >= 0 ? endMs : atMs));
      if (!dragging) seek.value = String(Math.round(atMs));
      seek.setAttribute('aria-valuetext', endMs >= 0 ? `${atText} / ${endText}` : atText);
    },
  };
})();
