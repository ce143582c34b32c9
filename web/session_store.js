// The sessions the page keeps, in the browser's IndexedDB, so that a reload,
// a closed tab or a crash loses none of them. A session is a record of its
// meta (pupil, start, length so far, the line that closes it) and its
// recording's bytes in chunks keyed by the session's id and the chunk's
// offset in the recording, each written once: a running session only
// appends, never rewrites what it kept, and a chunk kept again is the same.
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
      running.onerror = running.onabort = () => reject(running.error);
    });
  }

  const chunksOf = (id) => IDBKeyRange.bound([id, 0], [id, Infinity]);

  const self = {
    // Writes `meta` and the `pieces` of its recording, each {offset, text}.
    keep(meta, pieces) {
      return transaction('readwrite', (sessions, chunks) => {
        sessions.put(meta);
        for (const {offset, text} of pieces) chunks.put({session: meta.id, seq: offset, text});
      });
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
    // Removes the sessions that started before `startedAt`.
    async removeStartedBefore(startedAt) {
      for (const meta of await self.list()) {
        if (meta.startedAt < startedAt) await self.remove(meta.id);
      }
    },
  };
  return self;
})();
