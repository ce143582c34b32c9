// The running session: the recording's bytes as the compiled lesson appends
// them at their offsets (app/hosts/browser_main.cpp, through the sink of
// platform/browser/page_session_store.h), its header first and then every
// pointer state a run of the lesson received, and the line that closes it
// where the lesson is now. A new run of the lesson is a new session. It is
// kept in the page's store (web/session_store.js) under its id and each
// piece's offset as it goes, half a second after the pupil did
// something, every few seconds while only its end moves on (a lesson that
// animates), and only once the pupil has done something; what the store
// may lack when the page goes is written at once beside it
// (web/session_tail.js). While it runs, the tab holds it as running
// (web/session_tabs.js), so that no other tab deletes it. The "save" button
// downloads it as a recording that the headless player and the replay play
// exactly; when the store cannot keep it, the page says so and offers that
// button.
'use strict';

window.lessonSession = (() => {
  const kKeepAfterMs = 500;
  // A crash meanwhile loses no input, only that much of an animation.
  const kKeepEndAfterMs = 5000;
  // {meta, pieces, pending, queued, kept, tails}: the bytes in pieces of one
  // keeping each ({offset, text}), the appends since (the first one's
  // offset and their texts), how many pieces went to the store and how many
  // it has, and how many tails were written.
  let current = null;
  let timer = 0;
  let timerDue = 0;
  let wasQuiet = false;
  let writing = Promise.resolve();
  let warned = false;
  const notKept = document.getElementById('keep-failed');
  // Saving is for a session with something in it: until the pupil's first
  // move there is nothing to save, and the button says so. It stays in the
  // Tab order, so that the keys find it and what it says.
  const saveButton = document.getElementById('save-session');
  let somethingToSave = false;
  function savable(yes) {
    somethingToSave = yes;
    saveButton.setAttribute('aria-disabled', String(!yes));
    saveButton.title = yes ? '' : 'まだ何も操作していないので、保存する記録はありません。';
  }

  // What the session's recording gained, in its own bytes, for what sends it
  // on as it grows (web/live_link.js).
  const grew = (text) => dispatchEvent(new CustomEvent('session-grew', {detail: {meta: current.meta, text}}));

  const newId = (startedAt) => `${startedAt.toString(36)}-${Math.random().toString(36).slice(2, 10)}`;

  function changed(afterMs) {
    const due = performance.now() + afterMs;
    if (timer && timerDue <= due) return;
    clearTimeout(timer);
    timer = setTimeout(keep, afterMs);
    timerDue = due;
  }

  function takePending(session) {
    if (!session.pending.texts.length) return;
    session.pieces.push({offset: session.pending.offset, text: session.pending.texts.join('')});
    session.pending.texts = [];
  }

  // The store could not keep the session: the page says so, and offers the
  // file instead, until a keeping goes through.
  async function showNotKept(error) {
    if (!warned) console.warn(`equidistant: the session could not be kept: ${sessionStore.errorText(error)}`);
    warned = true;
    await lessonCore.ready;
    const noSpace = error.name === 'QuotaExceededError';
    notKept.querySelector('.text').textContent = lessonCore.sessionNotKeptText(noSpace ? 1 : 0);
    notKept.hidden = false;
  }

  // Hands the store the pieces it lacks, with the meta as of now: the close
  // line is never before a line kept with it. A failed write is tried again
  // at the next change.
  function keep() {
    clearTimeout(timer);
    timer = 0;
    const session = current;
    if (!session || !somethingToSave) return;
    takePending(session);
    const meta = {...session.meta};
    const first = session.queued;
    const pieces = session.pieces.slice(first);
    const tails = session.tails;
    session.queued = session.pieces.length;
    writing = writing.then(() => sessionStore.keep(meta, pieces, session.pieces.slice(0, first))).then(() => {
      session.kept = Math.max(session.kept, first + pieces.length);
      if (tails && tails === session.tails) sessionTail.remove(meta.id);
      warned = false;
      notKept.hidden = true;
      dispatchEvent(new CustomEvent('session-kept', {detail: meta}));
    }, (error) => {
      session.queued = Math.min(session.queued, first);
      showNotKept(error);
    });
  }
  // The page goes or hides: what the store may not have yet is written at
  // once, and the store is handed it too, for a tab that lives on.
  function keepAtOnce() {
    const session = current;
    if (!session || !somethingToSave) return;
    takePending(session);
    sessionTail.write(session.meta, session.pieces.slice(session.kept));
    ++session.tails;
    keep();
  }
  // The session as it is now goes to the store, and then another tab may delete it.
  function stopRecording() {
    keep();
    const {id} = current.meta;
    writing.then(() => sessionTabs.stop(id));
  }
  addEventListener('pagehide', keepAtOnce);
  document.addEventListener('visibilitychange', () => { if (document.hidden) keepAtOnce(); });
  notKept.querySelector('button').addEventListener('click', () => self.save());

  const self = {
    begin(closeLine) {
      if (current) stopRecording();
      const startedAt = Date.now();
      current = {
        meta: {id: newId(startedAt), pupil: lessonPupil.name(), startedAt, closeLine, lessonMs: 0, closed: false},
        pieces: [], pending: {offset: 0, texts: []}, queued: 0, kept: 0, tails: 0,
      };
      sessionTabs.record(current.meta.id);
      savable(false);
    },
    id: () => current.meta.id,
    pupil: () => current.meta.pupil,
    startedAt: () => current.meta.startedAt,
    // The recording's next bytes, from `offset` on. What comes after the
    // first append, the header, is the pupil's doing: a session to save.
    append(id, offset, text) {
      if (id !== current.meta.id) return;
      if (!current.pending.texts.length) current.pending.offset = offset;
      current.pending.texts.push(text);
      grew(text);
      if (offset === 0) return;
      if (!somethingToSave) savable(true);
      changed(kKeepAfterMs);
    },
    // Where the running lesson is now: the session so far ends there, and
    // plays back to this very screen. A lesson that fell `quiet` shows the
    // same screen until the next input: its end is kept soon, and not again
    // for each of its wakes (a crash meanwhile keeps it ending where it fell
    // quiet; a page that goes keeps it as of then).
    noteClock(closeLine, ms, quiet) {
      if (!self.runningId()) return;
      current.meta.closeLine = closeLine;
      current.meta.lessonMs = ms;
      const fellQuiet = quiet && !wasQuiet;
      wasQuiet = quiet;
      if (!somethingToSave) return;
      if (!quiet) changed(kKeepEndAfterMs);
      else if (fellQuiet) changed(kKeepAfterMs);
    },
    end(closeLine, ms) {
      Object.assign(current.meta, {closeLine, lessonMs: ms, closed: true});
      grew(`${closeLine}\n`);
      stopRecording();
    },
    // The id of the session still being recorded, if any.
    runningId: () => (current && !current.meta.closed ? current.meta.id : null),
    text() {
      const pieces = current.pieces.map((piece) => piece.text).join('');
      return pieces + current.pending.texts.join('') + `${current.meta.closeLine}\n`;
    },
    save() {
      if (!current || !somethingToSave) return;
      sessionFiles.download(lessonCore.recordingFileName(current.meta.startedAt, current.meta.pupil), self.text());
    },
  };
  saveButton.addEventListener('click', self.save);
  savable(false);
  return self;
})();
