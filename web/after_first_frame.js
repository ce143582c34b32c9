// Runs the page's scripts that the lesson's first frame does not need (the
// kept sessions' list, the print picture, the class report) once the page
// shows its text: after that frame, or where the page shows it without one
// (web/page.js). They come from later_scripts.js beside the page, or from the
// page itself where it is a single file (web/inline_scripts.py writes both).
'use strict';

(() => {
  let markRan;
  const ran = new Promise((resolve) => { markRan = resolve; });
  addEventListener('page-text-shown', () => {
    const script = document.createElement('script');
    const inline = document.getElementById('later-scripts');
    if (inline) {
      script.textContent = inline.textContent;
      document.body.append(script);  // an inline script runs as it is appended
      markRan();
      return;
    }
    script.src = 'later_scripts.js';
    script.addEventListener('load', markRan);
    script.addEventListener('error', () => console.error('equidistant: later_scripts.js did not load'));
    document.body.append(script);
  }, {once: true});

  // What the earlier scripts and the tests ask of web/session_list.js before
  // it runs: each answered once it has, by what it puts in its place.
  window.keptSessionsMerged = ran.then(() => window.keptSessionsMerged);
  lessonPage.savedSessions = async () => {
    await ran;
    return lessonPage.savedSessions();
  };
})();
