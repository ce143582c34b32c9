// The sessions a page keeps, as the tests read them: from the page's store,
// once it holds every line of the running session so far.
'use strict';

const kDeadlineMs = 30000;  // far longer than a keeping takes, even on a busy machine

// Waits, by the page's own "kept" events, until the newest kept session
// holds every line of the running one, and returns the kept sessions
// ([{name, text}], the newest first).
function waitUntilKept(page) {
  return page.evaluate(async (deadlineMs) => {
    const withoutLastLine = (text) => text.slice(0, text.lastIndexOf('\n', text.length - 2) + 1);
    const deadline = Date.now() + deadlineMs;
    for (;;) {
      const kept = new Promise((resolve) => addEventListener('session-kept', () => resolve(true), {once: true}));
      const sessions = await lessonPage.savedSessions();
      if (sessions.length && withoutLastLine(sessions[0].text) === withoutLastLine(lessonSession.text())) return sessions;
      const late = new Promise((resolve) => setTimeout(() => resolve(false), Math.max(0, deadline - Date.now())));
      if (!await Promise.race([kept, late])) throw new Error('the running session is not kept whole');
    }
  }, kDeadlineMs);
}

// The script lines of a recording, without its header's comments.
const scriptLines = (text) => text.split('\n').filter((line) => line && !line.startsWith('#'));

module.exports = {waitUntilKept, scriptLines};
