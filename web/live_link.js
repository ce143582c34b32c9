// The page in a live class: opened from the teacher's laptop with ?class=CODE,
// it sends each session to the class server as it is recorded, in the
// recording's own bytes (web/session.js tells them as 'session-grew'), each
// chunk of whole lines at its byte offset. The server acknowledges what it
// has stored; after any break the page joins again with backoff and sends
// from what the server says it has, while the lesson goes on and the session
// stays in the page's store as always. The sessions an earlier page of the
// class kept and could not send whole (web/live_sessions.js) follow, one at
// a time, the oldest first, beside the running one. A WebSocket where it
// opens; else one POST per message (web/live_transport.js). The teacher may
// pause the class: the lesson then takes no input. Without ?class nothing of
// this runs.
'use strict';

window.liveLink = (() => {
  const code = new URLSearchParams(location.search).get('class');
  if (!code) return null;

  const kTexts = {
    connected: '先生とつながっています',
    offline: 'つながっていません。記録はこの端末に残っています',
    paused: '先生が止めています',
    refused: '先生のクラスに参加できません',
    reload: 'このページは古くなっています。ページを読み込み直してください',
    ended: '先生が授業を終えました',
  };
  // Backoff after a break, doubled per failure up to the last, each drawn
  // between half and all of it so that a class does not come back at once.
  const kFirstRetryMs = 250;
  const kLastRetryMs = 5000;

  const status = document.getElementById('live-status');
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();

  // By id, each session not yet stored whole: its bytes so far (the first
  // `length` of `buffer`), what the server has (`acked`), what was sent, and
  // its token. `kept`: one an earlier page kept, whole; those wait in
  // `backlog`, the oldest first, and only the first is sent.
  const sessions = new Map();
  const ownIds = new Set();
  const backlog = [];
  let token = liveSessions.classToken(code);  // for this device's new sessions
  let transport = null;  // {send(message), close()} while open
  let connecting = false;
  let failures = 0;
  let retryTimer = 0;
  let state = 'offline';
  let stopped = false;  // refused or ended: no more joins

  function show(next) {
    state = next;
    status.textContent = kTexts[next];
    status.dataset.state = next;
    status.hidden = false;
  }

  // A field of the recording's header: the first of its lines in `text`,
  // which begins with the header.
  function headerField(session, name) {
    const found = session.header.match(new RegExp(`^# ${name}: (.*)$`, 'm'));
    return found ? found[1] : '';
  }

  // `buffer` holds its first `length` bytes, `text` at least the header.
  function add(meta, sessionToken, text, buffer, length, kept) {
    const session = {id: meta.id, meta, header: text, token: sessionToken, buffer, length, acked: 0, sentTo: 0,
                     asked: false, joined: false, kept};
    sessions.set(meta.id, session);
    return session;
  }

  function grow(meta, text) {
    let session = sessions.get(meta.id);
    const first = !session;
    if (first) {
      session = add(meta, '', text, new Uint8Array(4096), 0, false);
      ownIds.add(meta.id);
      liveSessions.note(meta.id, code, '');
      if (state === 'paused') lessonPage.stopInput();  // a new run started meanwhile
    }
    const bytes = encoder.encode(text);
    if (session.length + bytes.length > session.buffer.length) {
      const larger = new Uint8Array(Math.max(session.buffer.length * 2, session.length + bytes.length));
      larger.set(session.buffer.subarray(0, session.length));
      session.buffer = larger;
    }
    session.buffer.set(bytes, session.length);
    session.length += bytes.length;
    if (!transport && !connecting && !retryTimer && !stopped) connect();
    else if (session.joined) pump(session);
    else if (transport && first) join(session);
  }

  function join(session) {
    const given = session.token || token;
    session.asked = true;
    transport.send({
      t: 'join', code, pupil: session.meta.pupil, session: session.id,
      fingerprint: headerField(session, 'fingerprint'), version: headerField(session, 'version'),
      ...(given ? {token: given} : {}),
    });
  }

  // The first kept session, once this page's own have a token to lend it
  // (or there are none): a session of the same pupil, even with joining closed.
  function joinKept() {
    const [first] = backlog;
    if (!transport || !first || first.asked) return;
    if (first.token || token || ![...sessions.values()].some((s) => !s.kept)) join(first);
  }

  // Whole lines from where the server is, up to the window.
  function pump(session) {
    if (!transport || !session.joined) return;
    const {buffer} = session;
    const {clientChunk, clientWindow} = liveProtocol;
    let sent = false;
    while (session.sentTo < session.length && session.sentTo - session.acked < clientWindow) {
      let end = session.length;
      if (end - session.sentTo > clientChunk) {
        end = buffer.lastIndexOf(10, session.sentTo + clientChunk - 1) + 1;
        if (end <= session.sentTo) end = buffer.indexOf(10, session.sentTo) + 1;
      }
      const bytes = decoder.decode(buffer.subarray(session.sentTo, end));
      transport.send({t: 'append', session: session.id, token: session.token, offset: session.sentTo, bytes});
      session.sentTo = end;
      sent = true;
    }
    if (sent) liveClock.afterLines(() => sendClock(true));
  }

  function setStored(session, offset) {
    session.acked = session.sentTo = Math.min(offset, session.length);
  }

  // A session done with on this page; `forget`: for good, the server has it
  // whole or never takes it. A kept one makes way for the next.
  function drop(session, forget) {
    sessions.delete(session.id);
    if (forget) liveSessions.forget(session.id);
    if (backlog[0] === session) {
      backlog.shift();
      joinKept();
    }
  }

  // A closed session stored whole is done with.
  function pumpOrDrop(session) {
    if (session.meta.closed && session.acked === session.length) drop(session, true);
    else pump(session);
  }

  function receive(message) {
    const session = sessions.get(message.session);
    switch (message.t) {
      case 'joined':
        failures = 0;
        if (!session) return;
        if (!session.kept && message.token && message.token !== token) {
          liveSessions.keepClassToken(code, token = message.token);
        }
        if (message.token && message.token !== session.token) {
          session.token = message.token;
          liveSessions.note(session.id, code, session.token);
        }
        session.joined = true;
        // A kept one the server has whole, or has more steps of than this
        // device kept (its last keeping was lost, and the kept close line
        // cannot follow them): nothing to send.
        if (session.kept && message.acked > session.steps) return drop(session, true);
        setStored(session, message.acked || 0);
        if (state !== 'paused') show('connected');
        pumpOrDrop(session);
        joinKept();
        break;
      case 'ack':
        if (!session) return;
        session.acked = Math.max(session.acked, Math.min(message.offset, session.length));
        session.sentTo = Math.max(session.sentTo, session.acked);
        pumpOrDrop(session);
        break;
      case 'resend':
        if (!session) return;
        setStored(session, message.offset);
        pump(session);
        break;
      case 'pause':
        if (state !== 'paused') lessonPage.stopInput();
        show('paused');
        break;
      case 'resume':
        if (state === 'paused') lessonPage.startInput();
        if (state === 'paused' || state === 'offline') show('connected');
        break;
      case 'refused':
        // A kept session is refused alone: for now while joining is closed,
        // for good otherwise (another version's, which the server cannot
        // replay; one it knows by another token; one over a limit).
        if (session?.kept && message.reason !== 'code') {
          drop(session, message.reason !== 'closed');
          break;
        }
        // A token kept from before that the server does not know (its class
        // folder was made anew): the page joins as a new pupil.
        if (message.reason === 'token' && session && !session.token && token) {
          liveSessions.keepClassToken(code, token = '');
          return join(session);
        }
        // fall through: the page can join no more
      case 'end':
        if (state === 'paused') lessonPage.startInput();
        stopped = true;
        show(message.t === 'end' ? 'ended' : message.reason === 'version' ? 'reload' : 'refused');
        transport?.close();
        break;
    }
  }

  function opened(next) {
    connecting = false;
    transport = next;
    for (const session of sessions.values()) session.asked = session.joined = false;
    for (const session of sessions.values()) if (!session.kept) join(session);
    joinKept();
  }

  // The break of whatever was open: the sessions wait, and the page tries
  // again after the backoff. A pause ends with the link, as the teacher's
  // view can no longer tell.
  function broken() {
    transport = null;
    connecting = false;
    if (state === 'paused') lessonPage.startInput();
    if (stopped) return;
    show('offline');
    const longest = Math.min(kLastRetryMs, kFirstRetryMs * 2 ** Math.min(failures, 5));
    ++failures;
    clearTimeout(retryTimer);
    retryTimer = setTimeout(() => {
      retryTimer = 0;
      connect();
    }, longest * (0.5 + Math.random() / 2));
  }

  // While the browser knows it has no network, 'online' connects instead.
  function connect() {
    if (!navigator.onLine) return show('offline');
    connecting = true;
    liveTransport.connect({opened, received: receive, broken});
  }

  // What earlier pages of this class kept and the server lacks.
  liveSessions.kept(code, ownIds).then((kept) => {
    for (const {meta, token: keptToken, text} of kept) {
      const bytes = encoder.encode(text);
      const session = add({...meta, closed: true}, keptToken, text, bytes, bytes.length, true);
      // Its bytes before the close line, the only one not sent as it came.
      session.steps = bytes.length - encoder.encode(`${meta.closeLine}\n`).length;
      backlog.push(session);
    }
    if (!backlog.length || stopped) return;
    if (transport) joinKept();
    else if (!connecting && !retryTimer) connect();
  }, (error) => console.warn(`equidistant: the sessions kept for the class could not be read: ${error.message}`));

  // `afterLines`: a clock sent unasked, over the WebSocket only and only
  // when the lesson moved on.
  function sendClock(afterLines) {
    const session = sessions.get(lessonSession.runningId());
    if (!transport || !session?.joined) return;
    if (!liveClock.due(afterLines, liveTransport.usesPost(), lessonPage.lessonClock)) return;
    transport.send({t: 'clock', session: session.id, token: session.token, ms: lessonPage.lessonClock / 1000});
  }
  liveClock.every(() => sendClock(false));

  addEventListener('session-grew', (event) => grow(event.detail.meta, event.detail.text));
  // The browser knows the network went: the link goes too, and comes back
  // with it at once.
  addEventListener('offline', () => transport?.close());
  addEventListener('online', () => {
    if (transport || connecting || stopped) return;
    clearTimeout(retryTimer);
    retryTimer = 0;
    failures = 0;
    connect();
  });

  // For the tests: the state shown, and what the server has of each session.
  return {
    state: () => state,
    stored: () => Object.fromEntries([...sessions.values()].map((s) => [s.id, {acked: s.acked, length: s.length}])),
  };
})();
