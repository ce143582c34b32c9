// Which sessions the page's tabs are recording now, so that no tab deletes a
// session that another one still records. A tab holds a Web Lock named after
// its running session for as long as it records it; the browser lets the
// lock go when the tab closes, reloads or crashes, and a delete takes the
// same lock first, so that it never runs while the session's tab lives.
// Where the page has no Web Locks (a page over plain http from a LAN address
// is no secure context), the tabs ask each other over a BroadcastChannel and
// each answers with its running session.
'use strict';

window.sessionTabs = (() => {
  const kLockPrefix = 'equidistant-session ';
  // How long a tab without Web Locks waits for the other tabs' answers: they
  // answer in a task of their own, at once.
  const kAnswerMs = 300;
  const held = new Map();  // the id of each session this tab records -> what lets its lock go
  const channel = !navigator.locks && window.BroadcastChannel ? new BroadcastChannel('equidistant-sessions') : null;
  if (channel) {
    channel.onmessage = ({data}) => {
      if (data.ask) channel.postMessage({answer: data.ask, running: [...held.keys()]});
    };
  }

  // The ids that the other tabs (none if there is no way to ask them) say they record.
  function askOthers() {
    if (!channel) return Promise.resolve(new Set());
    const ask = Math.random().toString(36).slice(2);
    const running = new Set();
    const listen = ({data}) => { if (data.answer === ask) data.running.forEach((id) => running.add(id)); };
    channel.addEventListener('message', listen);
    channel.postMessage({ask});
    return new Promise((resolve) => setTimeout(() => {
      channel.removeEventListener('message', listen);
      resolve(running);
    }, kAnswerMs));
  }

  return {
    // This tab records session `id` from now on.
    record(id) {
      let release = () => {};
      if (navigator.locks) {
        const released = new Promise((resolve) => { release = resolve; });
        // A page whose origin has no locks (some engines' file://) holds none.
        navigator.locks.request(kLockPrefix + id, () => released).catch(() => {});
      }
      held.set(id, release);
    },
    // ... and no longer: its last keeping is done.
    stop(id) {
      held.get(id)?.();
      held.delete(id);
    },
    // The ids of the sessions that the page's other tabs record now.
    async othersRecording() {
      if (!navigator.locks) return askOthers();
      const {held: locks} = await navigator.locks.query().catch(() => ({held: []}));
      const running = new Set(locks.map((lock) => lock.name).filter((name) => name.startsWith(kLockPrefix))
        .map((name) => name.slice(kLockPrefix.length)));
      for (const id of held.keys()) running.delete(id);
      return running;
    },
    // Runs `remove()` unless a tab records session `id`; whether it ran.
    async unlessRunning(id, remove) {
      if (held.has(id)) return false;
      if (!navigator.locks) {
        if ((await askOthers()).has(id)) return false;
        await remove();
        return true;
      }
      return navigator.locks.request(kLockPrefix + id, {ifAvailable: true}, async (lock) => {
        if (!lock) return false;
        await remove();
        return true;
      });
    },
  };
})();
