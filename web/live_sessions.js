// Which of the sessions the page keeps (web/session_store.js) the class
// server does not have whole yet, in IndexedDB beside them: a session's
// record is made when it starts in a live class, holds the class code and
// the token the server gave for it, and goes once the server has stored it
// all. So a session recorded while the server was away, and left so by a
// reload or a closed tab, is sent by the next page of the class. The
// browser keeps a database for each origin: these are the sessions of this
// server's page. Beside them, in the origin's localStorage, the token the
// device was given in each class.
'use strict';

window.liveSessions = (() => {
  const kDatabase = 'equidistant-live';
  const kRecords = 'unstored';  // {id, code, token} by id
  const tokenKey = (code) => `equidistant-live-token ${code}`;
  let opened = null;
  let warned = false;

  // Without its record a session recorded now is not sent by a later page:
  // said once, and the lesson goes on.
  const noted = (writing) => writing.catch((error) => {
    if (!warned) console.warn(`equidistant: the live class's sessions could not be noted: ${error.message}`);
    warned = true;
  });

  function open() {
    opened ||= new Promise((resolve, reject) => {
      const request = indexedDB.open(kDatabase, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(kRecords, {keyPath: 'id'});
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    return opened;
  }

  // Runs `work(records)` in one transaction; resolves with what the request
  // it returns (if any) gave, once the transaction has committed.
  async function transaction(mode, work) {
    const database = await open();
    return new Promise((resolve, reject) => {
      const running = database.transaction(kRecords, mode);
      const request = work(running.objectStore(kRecords));
      running.oncomplete = () => resolve(request?.result);
      running.onerror = running.onabort = () => reject(running.error);
    });
  }

  const self = {
    // The session `id` of class `code`, with the token it goes with ('' while none).
    note: (id, code, token) => noted(transaction('readwrite', (records) => records.put({id, code, token}))),
    // The server has all of it, or will never take it.
    forget: (id) => noted(transaction('readwrite', (records) => records.delete(id))),
    // The token this device was given in class `code` ('' while none), kept
    // across reloads so that the teacher sees one pupil, who may also come
    // back once joining is closed. Where the browser keeps nothing (a
    // private window), it lasts as long as the page.
    classToken(code) {
      try {
        return localStorage.getItem(tokenKey(code)) || '';
      } catch {
        return '';
      }
    },
    keepClassToken(code, token) {
      try {
        if (token) localStorage.setItem(tokenKey(code), token);
        else localStorage.removeItem(tokenKey(code));
      } catch {
        // kept by the page alone
      }
    },
    // The kept sessions of class `code` that the server lacks, but for those
    // whose ids `own` has (the running page's), the oldest first, each as
    // {meta, token, text}, its text as a recording file holds it. A record
    // whose session the page no longer keeps goes. Read once the page's
    // start has added the ends that earlier pages left (web/session_list.js,
    // which comes after the scripts that ask).
    async kept(code, own) {
      if (document.readyState === 'loading') {
        await new Promise((resolve) => document.addEventListener('DOMContentLoaded', resolve, {once: true}));
      }
      await window.keptSessionsMerged;
      const records = await transaction('readonly', (records) => records.getAll());
      const metas = new Map((await sessionStore.list()).map((meta) => [meta.id, meta]));
      const found = [];
      for (const record of records) {
        if (record.code !== code || own.has(record.id)) continue;
        const meta = metas.get(record.id);
        if (!meta) await self.forget(record.id);
        else found.push({meta, token: record.token, text: await sessionStore.text(meta)});
      }
      return found.sort((a, b) => a.meta.startedAt - b.meta.startedAt);
    },
  };
  return self;
})();
