// Runs the page's scripts that the lesson's first frame does not need (the
// kept sessions' list, the print picture, the class report) once that frame
// is painted (web/page.js), or once the lesson cannot start
// (web/loader.js), so that the kept sessions can still be saved. They come
// from later_scripts.js beside the page, or from the page itself where it is
// a single file (web/inline_scripts.py writes both).
'use strict';

(() => {
  let started = false;
  let markRan;
  const ran = new Promise((resolve) => { markRan = resolve; });
  const start = () => {
    if (started) return;
    started = true;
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
  };
  addEventListener('lesson-first-frame', start, {once: true});
  addEventListener('lesson-cannot-start', start, {once: true});

  // For the tests: the kept sessions, as web/session_list.js gives them once
  // it runs, when its own function takes this one's place.
  lessonPage.savedSessions = async () => {
    await ran;
    return lessonPage.savedSessions();
  };
})();
