// The sessions the page keeps, in the browser's IndexedDB, so that a reload,
// a closed tab or a crash loses none of them. A session is a record of its
// meta (pupil, start, length so far, the line that closes it) and its
// recording's bytes in chunks keyed by the session's id and the chunk's
// offset in the recording, each written once: a running session only
// appends, never rewrites what it kept, and a chunk kept again is the same.
// A kept session is always whole: its chunks start at the recording's start.
// The meta also holds when this device's clean-up first found the session
// (keptSince), the start from which it counts the days it keeps it.
// (Sessions kept before the offsets were the keys numbered their chunks in
// order, and held their header in the meta.)
'use strict';

window.sessionStore = (() => {
  const kDatabase = 'equidistant-sessions';
  const kSessions = 'sessions';  // meta by id
  const kChunks = 'chunks';  // {session, seq, text} by [session, seq], seq the offset
  let opened = null;

  function open() {
    opened ||= new Promise((resolve, reject) => {
      const request = indexedDB.open(kDatabase, 1);
      request.onupgradeneeded = () => {
        request.result.createObjectStore(kSessions, {keyPath: 'id'});
        request.result.createObjectStore(kChunks, {keyPath: ['session', 'seq']});
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    return opened;
  }

  const done = (request) => new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });

  // Runs `work(sessions, chunks)` in one transaction; resolves once it has
  // committed, with what `work` returned (or what that promise resolved to).
  async function transaction(mode, work) {
    const database = await open();
    return new Promise((resolve, reject) => {
      const running = database.transaction([kSessions, kChunks], mode);
      const result = work(running.objectStore(kSessions), running.objectStore(kChunks));
      running.oncomplete = () => resolve(result);
      // A request's error (the quota, on a write) aborts the transaction,
      // whose own error may not be set yet when it comes.
      running.onerror = (event) => reject(event.target.error || running.error);
      running.onabort = () => reject(running.error || new DOMException('the transaction was aborted', 'AbortError'));
    });
  }

  const chunksOf = (id) => IDBKeyRange.bound([id, 0], [id, Infinity]);

  const self = {
    // An error of the store as the console says it: an engine may give a
    // full store no message.
    errorText(error) {
      const noSpace = error.name === 'QuotaExceededError';
      const why = error.message || (noSpace ? 'no space left for the page' : 'no reason given');
      return `${error.name}: ${why}`;
    },
    // Writes `pieces` of session `meta`'s recording, each {offset, text},
    // and `meta`, unless the store holds a later one (a session's meta only
    // moves on). `earlier`: the pieces before them, written too if the store
    // lacks the session, which is kept whole or not at all. Resolves to
    // whether it wrote.
    keep(meta, pieces, earlier = []) {
      return transaction('readwrite', (sessions, chunks) => new Promise((resolve) => {
        const request = sessions.get(meta.id);
        request.onsuccess = () => {
          const stored = request.result;
          const writing = stored ? pieces : [...earlier, ...pieces];
          if (!stored && !(writing.length && writing[0].offset === 0)) return resolve(false);
          for (const {offset, text} of writing) chunks.put({session: meta.id, seq: offset, text});
          if (!stored || stored.lessonMs <= meta.lessonMs) {
            sessions.put(stored && stored.keptSince ? {...meta, keptSince: stored.keptSince} : meta);
          }
          resolve(true);
        };
      }));
    },
    // Every session's meta, the newest first.
    async list() {
      const metas = await transaction('readonly', (sessions) => done(sessions.getAll()));
      return metas.sort((a, b) => b.startedAt - a.startedAt);
    },
    // The session as a recording file holds it, ending with its close line.
    async text(meta) {
      const chunks = await transaction('readonly', (_, chunks) => done(chunks.getAll(chunksOf(meta.id))));
      return (meta.header || '') + chunks.map((chunk) => chunk.text).join('') + `${meta.closeLine}\n`;
    },
    remove(id) {
      return transaction('readwrite', (sessions, chunks) => {
        sessions.delete(id);
        chunks.delete(chunksOf(id));
      });
    },
    // The clean-up at `now`: removes the sessions that this device has kept
    // for `keepMs` since its clean-up first found them, all but those of
    // `runningIds`, and notes `now` on those it finds for the first time.
    // It counts from then, not from the session's start, for the clock that
    // timed the session may have been wrong; and a time still to come (a
    // clock that was ahead) counts as now.
    cleanUp(now, keepMs, runningIds) {
      return transaction('readwrite', (sessions, chunks) => {
        sessions.openCursor().onsuccess = (event) => {
          const cursor = event.target.result;
          if (!cursor) return;
          const meta = cursor.value;
          if (runningIds.has(meta.id)) {
            // its own tab writes its meta
          } else if (!(meta.keptSince <= now)) {
            cursor.update({...meta, keptSince: now});
          } else if (now - meta.keptSince >= keepMs) {
            cursor.delete();
            chunks.delete(chunksOf(meta.id));
          }
          cursor.continue();
        };
      });
    },
  };
  return self;
})();
