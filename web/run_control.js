// What the user asks the lesson for, and the messages at the end of a run.
// The compiled lesson (app/hosts/browser_main.cpp) runs the lesson or plays a
// recording, one run after the other: between runs it waits for a request,
// during a run it takes one as it takes input, and a request ends the run.
// Requests: a run of the lesson (the restart, a pupil's name given, back
// from a replay) and a recording offered (web/replay.js), which the lesson
// judges before it ends anything.
'use strict';

(() => {
  const page = window.lessonPage;
  const message = document.getElementById('message');
  const restartButton = document.getElementById('restart');
  let pending = 0;  // a request the running lesson has not taken yet
  let answer = null;  // resolves the lesson's wait for a request
  // When the lesson could not start or broke down, what can help instead of
  // a new run (module_start.js, loader.js): 'reload', or 'single-file'.
  let remedy = null;

  page.request = (kind) => {
    if (remedy) return;
    if (answer) {
      const resolve = answer;
      answer = null;
      resolve(kind);
    } else {
      pending = kind;
      page.wake();
    }
  };
  page.takeRequest = () => {
    const kind = pending;
    pending = 0;
    return kind;
  };
  page.waitForRequest = () => new Promise((resolve) => {
    if (pending) resolve(page.takeRequest()); else answer = resolve;
  });

  // A run starts: what the last one left goes away.
  page.startRun = () => {
    message.hidden = true;
    lessonBeep.startOver();
    page.startInput();
  };

  function endWith(text) {
    page.stopInput();
    document.getElementById('message-text').textContent = text;
    message.hidden = false;
    page.showPageText();
    // After the press that ended the lesson has focused what it pressed.
    setTimeout(() => restartButton.focus());
  }
  page.showError = endWith;
  page.showEnded = () => endWith('レッスンは終わりました。');

  // The page cannot run the lesson (see module_start.js, loader.js): the
  // message, and a button that loads the page again or, for a page opened
  // from a file, which no reload can help, opens the page in one file beside
  // it.
  page.showCannotRun = (text, how) => {
    endWith(text);
    remedy = how;
    answer = null;
    lessonPupil.close();
    restartButton.textContent = how === 'single-file' ? '1つのファイルにまとめた版を開く' : '再読み込み';
  };

  // The same lesson again in this page, with no request to the server: it
  // works offline.
  restartButton.addEventListener('click', () => {
    if (remedy === 'single-file') {
      location.assign('equidistant.html');
      return;
    }
    if (remedy) {
      location.reload();
      return;
    }
    document.getElementById('screen').focus();
    page.request(lessonProtocol.requestLesson);
  });
})();
