// The pupil's name or class number, which every session's header carries.
// The first time on a device the lesson waits for it (a form over the
// picture); the browser remembers it, and the button with the name changes
// it. A name given starts the lesson anew, as the new name's session: the
// session so far stays in the list.
'use strict';

window.lessonPupil = (() => {
  const kStorageKey = 'equidistant.pupil';
  const form = document.getElementById('pupil-form');
  const field = document.getElementById('pupil-name');
  const cancel = document.getElementById('pupil-cancel');
  const note = document.getElementById('pupil-note');
  const button = document.getElementById('pupil-button');
  let name = readName();

  // Storage can be refused (private windows, some file:// pages): the name
  // then lasts as long as the page.
  function readName() {
    try {
      return (localStorage.getItem(kStorageKey) || '').trim();
    } catch {
      return '';
    }
  }

  function saveName() {
    try {
      localStorage.setItem(kStorageKey, name);
    } catch {
      // kept for this page only
    }
  }

  function showName() {
    button.textContent = `名前：${name}`;
    button.hidden = !name;
  }

  // `first`: asked before the first lesson, which cannot go on without it.
  function open(first) {
    field.value = name;
    cancel.hidden = first;
    note.hidden = first;
    form.hidden = false;
    field.focus();
  }

  function close() { form.hidden = true; }

  form.addEventListener('submit', (event) => {
    event.preventDefault();
    const given = field.value.trim();
    if (!given) return;
    name = given;
    saveName();
    showName();
    close();
    document.getElementById('screen').focus();
    lessonPage.request(lessonProtocol.requestLesson);
  });
  cancel.addEventListener('click', () => {
    close();
    button.focus();
  });
  form.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && !cancel.hidden) cancel.click();
  });
  button.addEventListener('click', () => open(false));
  showName();

  return {
    known: () => name !== '',
    name: () => name,
    // The lesson waits for the name: the page shows its text without a frame.
    ask() {
      lessonPage.showPageText();
      open(true);
    },
    close,
  };
})();
