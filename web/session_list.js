// The list of the kept sessions under the lesson ("これまでの記録"), the
// newest first: pupil, date and time, length, a button that saves the
// session as a recording file and one that deletes it, after asking. A
// session still being recorded, in this tab or another one of the page's
// (web/session_tabs.js), shows as such and cannot be deleted. When the page
// starts, it adds to the kept sessions the ends that an earlier page wrote
// as it went (web/session_tail.js), and removes those this device has kept
// for 30 days.
'use strict';

(() => {
  const kKeepDays = 30;
  const list = document.getElementById('records-list');
  const note = document.getElementById('records-note');
  const heading = document.getElementById('records-heading');
  const rows = new Map();  // id -> {item, meta, fields}
  let othersRecording = new Set();  // the other tabs' running sessions, as they said last

  function button(label, className) {
    const element = document.createElement('button');
    element.type = 'button';
    element.className = className;
    element.textContent = label;
    return element;
  }

  function span(className, ...children) {
    const element = document.createElement('span');
    element.className = className;
    element.append(...children);
    return element;
  }

  function makeRow(meta) {
    const fields = {
      pupil: span('pupil'), date: span('date'), length: span('length'), running: span('running', '記録中'),
      save: button('保存', 'save'), remove: button('削除', 'remove'),
      yes: button('削除する', 'yes'), no: button('やめる', 'no'),
    };
    fields.actions = span('actions', fields.save, fields.remove);
    fields.confirm = span('confirm', 'この記録を削除しますか？', fields.yes, fields.no);
    fields.confirm.hidden = true;
    const item = document.createElement('li');
    item.append(fields.pupil, fields.date, fields.length, fields.running, fields.actions, fields.confirm);
    const row = {item, meta, fields};
    fields.save.addEventListener('click', () => save(row.meta));
    fields.remove.addEventListener('click', () => confirming(row, true));
    fields.no.addEventListener('click', () => confirming(row, false));
    fields.yes.addEventListener('click', () => remove(row));
    return row;
  }

  function confirming(row, asking) {
    row.fields.actions.hidden = asking;
    row.fields.confirm.hidden = !asking;
    (asking ? row.fields.no : row.fields.remove).focus();
  }

  // The session being recorded comes from the page, which has it to this moment.
  async function save(meta) {
    if (meta.id === lessonSession.runningId()) {
      lessonSession.save();
      return;
    }
    sessionFiles.download(lessonCore.recordingFileName(meta.startedAt, meta.pupil), await sessionStore.text(meta));
  }

  async function remove(row) {
    try {
      if (!await sessionTabs.unlessRunning(row.meta.id, () => sessionStore.remove(row.meta.id))) {
        othersRecording.add(row.meta.id);
        confirming(row, false);
        show(row.meta);
        row.fields.save.focus();
        return;
      }
    } catch (error) {
      console.warn(`equidistant: the session could not be deleted: ${sessionStore.errorText(error)}`);
      return;
    }
    rows.delete(row.meta.id);
    row.item.remove();
    showNote();
    heading.focus();
  }

  function showNote(text = 'まだ記録はありません。') {
    note.textContent = text;
    note.hidden = rows.size > 0;
  }

  function show(meta) {
    let row = rows.get(meta.id);
    if (!row) {
      row = makeRow(meta);
      rows.set(meta.id, row);
      row.item.dataset.startedAt = meta.startedAt;
      const later = [...list.children].find((item) => Number(item.dataset.startedAt) < meta.startedAt);
      list.insertBefore(row.item, later || null);
      showNote();
    }
    row.meta = meta;
    const {fields} = row;
    const who = meta.pupil || '（名前なし）';
    const when = sessionFiles.dateText(meta.startedAt);
    fields.pupil.textContent = who;
    fields.date.textContent = when;
    fields.length.textContent = lessonCore.lessonClockText(meta.lessonMs);
    const running = meta.id === lessonSession.runningId() || othersRecording.has(meta.id);
    fields.running.hidden = !running;
    fields.remove.hidden = running;
    fields.save.setAttribute('aria-label', `保存：${who} ${when}`);
    fields.remove.setAttribute('aria-label', `削除：${who} ${when}`);
  }

  addEventListener('session-kept', (event) => show(event.detail));
  // The page's start adds the ends that earlier pages left and cleans up;
  // what else reads the kept sessions (the live link) waits for it.
  const merged = (async () => {
    othersRecording = await sessionTabs.othersRecording();
    const running = new Set([...othersRecording, lessonSession.runningId()]);
    await sessionTail.mergeAll(running);
    await sessionStore.cleanUp(Date.now(), kKeepDays * 24 * 60 * 60 * 1000, running);
  })();
  window.keptSessionsMerged = merged.catch(() => {});
  // The rows name their lengths and files through the compiled code.
  const started = (async () => {
    await merged;
    await lessonCore.ready;
    for (const meta of await sessionStore.list()) show(meta);
    showNote();
  })().catch((error) => {
    console.warn(`equidistant: no sessions can be kept: ${sessionStore.errorText(error)}`);
    showNote('このブラウザーでは記録を残せません。「記録を保存」で保存してください。');
    note.hidden = false;
  });
  // Back in this tab: the sessions that another tab ended meanwhile may be deleted.
  document.addEventListener('visibilitychange', async () => {
    if (document.hidden) return;
    await started;
    othersRecording = await sessionTabs.othersRecording();
    for (const row of rows.values()) show(row.meta);
  });

  // For the tests: the kept sessions, as their files would hold them, once
  // the page's start has added and removed what it does.
  lessonPage.savedSessions = async () => {
    await started;
    return Promise.all((await sessionStore.list()).map(async (meta) => ({
      name: lessonCore.recordingFileName(meta.startedAt, meta.pupil), text: await sessionStore.text(meta),
    })));
  };
})();
