// The 「先生用」 button: a disclosure that shows the teacher's tools (the
// guide and the class report) only when asked, so that pupils see their own
// buttons. It opens with a click, a tap, Enter or Space, with the focus on
// the first tool; Escape closes it and gives the focus back to the button,
// as does a tool used; a click elsewhere or the focus leaving closes it.
'use strict';

(() => {
  const tools = document.getElementById('teacher-tools');
  const button = document.getElementById('teacher-open');
  const menu = document.getElementById('teacher-menu');

  function setOpen(open) {
    menu.hidden = !open;
    button.setAttribute('aria-expanded', String(open));
  }
  button.addEventListener('click', () => {
    setOpen(menu.hidden);
    if (!menu.hidden) menu.querySelector('button').focus();
  });
  tools.addEventListener('keydown', (event) => {
    if (event.key !== 'Escape' || menu.hidden) return;
    event.preventDefault();
    setOpen(false);
    button.focus();
  });
  // The focus gone elsewhere (Tab past the last tool, or a click outside).
  tools.addEventListener('focusout', (event) => {
    if (!tools.contains(event.relatedTarget)) setOpen(false);
  });
  addEventListener('pointerdown', (event) => {
    if (!tools.contains(event.target)) setOpen(false);
  }, true);
  // The focus goes back to the button before the tool acts (this script runs
  // before report_view.js), so that the report's view, once closed, hands
  // it back there and not to a hidden tool.
  for (const tool of menu.querySelectorAll('button')) {
    tool.addEventListener('click', () => {
      setOpen(false);
      button.focus();
    });
  }
})();
