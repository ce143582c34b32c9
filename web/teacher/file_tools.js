// Recording files from the teacher's view, so that the teacher needs no
// terminal: the pupils' page on the same server does both. The class report
// opens the page's own report view in a tab of its own (the page at
// #class-report), where the files or folders are chosen or dropped, with
// numbers instead of names while the view hides them. A
// recording chosen here plays in the page, shown in a frame over the view,
// with the page's own replay and its controls.
'use strict';

(() => {
  // How often the frame is looked at until its lesson has started.
  const kLessonPollMs = 50;
  const byId = (id) => document.getElementById(id);
  const pupilsPage = new URL('/', location.href);
  const dialog = byId('replay');
  const frame = byId('replay-frame');
  const input = byId('replay-file');
  let replays = 0;  // counts the replays opened and closed, so that a wait for a closed one ends

  // While names are hidden, the report shows numbers, and follows the view
  // when they are shown or hidden again (web/report_view.js).
  byId('report-from-files').addEventListener('click', () => {
    const hash = teacherView.namesHidden ? '#class-report-numbered' : '#class-report';
    open(new URL(hash, pupilsPage), '_blank', 'noopener');
  });

  // The framed page once its lesson has started and takes a recording; null
  // if replay `which` was closed meanwhile.
  async function framedLesson(which) {
    for (;;) {
      if (which !== replays) return null;
      const framed = frame.contentWindow;
      if (framed?.lessonProtocol && framed.lessonReplay) return framed;
      await new Promise((resolve) => setTimeout(resolve, kLessonPollMs));
    }
  }

  async function play(file) {
    const which = ++replays;
    // A file is often named after its pupil: not on the projector while names are hidden.
    byId('replay-name').textContent = teacherView.namesHidden ? '' : file.name;
    dialog.showModal();
    frame.src = pupilsPage.href;
    const framed = await framedLesson(which);
    if (!framed) return;
    frame.focus();  // the page's keys steer the replay
    framed.lessonReplay.offer(file);
  }

  byId('replay-open').addEventListener('click', () => input.click());
  input.addEventListener('change', () => {
    const [file] = input.files;
    input.value = '';  // the same file chosen again plays again
    if (file) play(file);
  });
  byId('replay-close').addEventListener('click', () => dialog.close());
  // Closed, the frame's lesson stops: nothing runs unseen.
  dialog.addEventListener('close', () => {
    ++replays;
    frame.src = 'about:blank';
  });
})();
