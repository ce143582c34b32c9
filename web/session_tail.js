// The end of the running session that the page's store may not have yet,
// written at once when the page goes or hides: a write to IndexedDB begun
// then does not outlive a reload or a closed tab in any engine, and keeping
// the session there more often would cost the lesson's CPU. localStorage
// writes at once, while the page still runs. The next start of the page adds
// it to the kept session: the same pieces at the same offsets as the store
// keeps them, so a piece it has already is written again as it was, never
// twice.
'use strict';

window.sessionTail = (() => {
  const kPrefix = 'equidistant.session-tail.';

  return {
    // Writes `meta` and `pieces` ({offset, text}), the pieces that the
    // store may lack, in place of what an earlier write left for the session.
    write(meta, pieces) {
      try {
        localStorage.setItem(kPrefix + meta.id, JSON.stringify({meta, pieces}));
      } catch (error) {
        console.warn(`equidistant: the end of the session could not be kept: ${sessionStore.errorText(error)}`);
      }
    },
    // The store has all the tail of session `id` holds.
    remove(id) {
      try {
        localStorage.removeItem(kPrefix + id);
      } catch {
        // no storage: nothing was written either
      }
    },
    // Adds every tail that a page left to the store, but those of the
    // sessions in `runningIds`, whose tabs still keep them. A tail the store
    // cannot take yet (it is full) waits for the next start.
    async mergeAll(runningIds) {
      const keys = [];
      try {
        for (let i = 0; i < localStorage.length; ++i) {
          if (localStorage.key(i).startsWith(kPrefix)) keys.push(localStorage.key(i));
        }
      } catch {
        return;  // no storage
      }
      for (const key of keys) {
        const id = key.slice(kPrefix.length);
        if (runningIds.has(id)) continue;
        let tail = null;
        try {
          tail = JSON.parse(localStorage.getItem(key));
        } catch {
          // not written whole: nothing to add
        }
        try {
          if (tail && tail.meta && tail.meta.id === id && Array.isArray(tail.pieces)) {
            await sessionStore.keep(tail.meta, tail.pieces);
          }
          localStorage.removeItem(key);
        } catch (error) {
          console.warn(`equidistant: the end of a session could not be kept: ${sessionStore.errorText(error)}`);
        }
      }
    },
  };
})();
