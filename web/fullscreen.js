// The fullscreen button: the lesson (canvas, messages and beep sign) fills
// the screen, and the style sheet sizes the canvas to it (`.fullscreen`).
// Older Safari knows only the webkit-prefixed API; a browser with neither
// (a phone's Safari) keeps the button hidden.
'use strict';

(() => {
  const lesson = document.getElementById('lesson');
  const button = document.getElementById('fullscreen');
  const kLabels = {off: '全画面', on: '全画面終了'};

  // The standard names, then older Safari's.
  const kApis = [
    {enabled: 'fullscreenEnabled', element: 'fullscreenElement', request: 'requestFullscreen',
      exit: 'exitFullscreen', change: 'fullscreenchange'},
    {enabled: 'webkitFullscreenEnabled', element: 'webkitFullscreenElement', request: 'webkitRequestFullscreen',
      exit: 'webkitExitFullscreen', change: 'webkitfullscreenchange'},
  ];
  const api = kApis.find((names) => lesson[names.request]);
  if (!api || !document[api.enabled]) return;

  function showState() {
    const on = document[api.element] === lesson;
    lesson.classList.toggle('fullscreen', on);
    button.textContent = on ? kLabels.on : kLabels.off;
  }

  // A refused request leaves the page as it is. The call is made in the
  // click itself, which browsers ask for; the prefixed calls return nothing.
  const refused = (error) => console.warn('full screen:', error.message);
  button.addEventListener('click', () => {
    try {
      const done = document[api.element] ? document[api.exit]() : lesson[api.request]();
      if (done) done.catch(refused);
    } catch (error) {
      refused(error);
    }
  });
  document.addEventListener(api.change, showState);
  button.hidden = false;
})();
