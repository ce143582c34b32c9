// The page in a live class: opened from the teacher's laptop with ?class=CODE,
// it sends each session to the class server as it is recorded, in the
// recording's own bytes (web/session.js tells them as 'session-grew'), each
// chunk of whole lines at its byte offset. The server acknowledges what it
// has stored; after any break the page joins again with backoff and sends
// from what the server says it has, while the lesson goes on and the session
// stays in the page's store as always. A WebSocket where it opens; else one
// POST per message. The teacher may pause the class: the lesson then takes
// no input. Without ?class nothing of this runs.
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
  const kPath = '/live/pupil';
  // Chunks well under the server's limit, and no more unacknowledged than a
  // window, so a break resends little.
  const kChunkBytes = 16 * 1024;
  const kWindowBytes = 64 * 1024;
  const kClockEveryMs = 250;
  // After lines, the clock once the lesson has drawn what they did, and a
  // frame or two later: the teacher's replay runs up to the clock, so the
  // press shows there as soon as the lines are in.
  const kClockAfterLinesMs = [0, 20, 50];
  // Over POST nothing comes unasked: the clock asks for the class's state.
  const kPostClockEveryMs = 1000;
  // Backoff after a break, doubled per failure up to the last, each drawn
  // between half and all of it so that a class does not come back at once.
  const kFirstRetryMs = 250;
  const kLastRetryMs = 5000;
  // WebSockets that fail to open before the page tries POST instead.
  const kSocketTries = 2;

  const status = document.getElementById('live-status');
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();

  // By id, each session not yet stored whole: its bytes so far (the first
  // `length` of `buffer`), what the server has (`acked`) and what was sent.
  const sessions = new Map();
  let token = '';
  let transport = null;  // {send(message), close()} while open
  let connecting = false;
  let socketFailures = 0;
  let usePost = false;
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

  // A field of the recording's header, which its first bytes hold.
  function headerField(session, name) {
    const found = session.header.match(new RegExp(`^# ${name}: (.*)$`, 'm'));
    return found ? found[1] : '';
  }

  function grow(meta, text) {
    let session = sessions.get(meta.id);
    const first = !session;
    if (first) {
      session = {id: meta.id, meta, header: text, buffer: new Uint8Array(4096), length: 0, acked: 0, sentTo: 0,
                 joined: false};
      sessions.set(meta.id, session);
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
    const {meta} = session;
    transport.send({
      t: 'join', code, pupil: meta.pupil, session: session.id, fingerprint: headerField(session, 'fingerprint'),
      version: headerField(session, 'version'), ...(token ? {token} : {}),
    });
  }

  // Whole lines from where the server is, up to the window.
  function pump(session) {
    if (!transport || !session.joined) return;
    const {buffer} = session;
    let sent = false;
    while (session.sentTo < session.length && session.sentTo - session.acked < kWindowBytes) {
      let end = session.length;
      if (end - session.sentTo > kChunkBytes) {
        end = buffer.lastIndexOf(10, session.sentTo + kChunkBytes - 1) + 1;
        if (end <= session.sentTo) end = buffer.indexOf(10, session.sentTo) + 1;
      }
      const bytes = decoder.decode(buffer.subarray(session.sentTo, end));
      transport.send({t: 'append', session: session.id, token, offset: session.sentTo, bytes});
      session.sentTo = end;
      sent = true;
    }
    if (sent) for (const ms of kClockAfterLinesMs) setTimeout(() => sendClock(true), ms);
  }

  function setStored(session, offset) {
    session.acked = session.sentTo = Math.min(offset, session.length);
  }

  function receive(message) {
    const session = sessions.get(message.session);
    switch (message.t) {
      case 'joined':
        if (message.token) token = message.token;
        failures = 0;
        if (!session) return;
        session.joined = true;
        setStored(session, message.acked || 0);
        if (state !== 'paused') show('connected');
        pump(session);
        break;
      case 'ack':
        if (!session) return;
        session.acked = Math.max(session.acked, Math.min(message.offset, session.length));
        session.sentTo = Math.max(session.sentTo, session.acked);
        // A closed session stored whole is done with.
        if (session.meta.closed && session.acked === session.length) sessions.delete(session.id);
        else pump(session);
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
      case 'end':
      case 'refused':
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
    for (const session of sessions.values()) {
      session.joined = false;
      join(session);
    }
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
    // While the browser knows it has no network, 'online' tries again instead.
    retryTimer = setTimeout(() => {
      retryTimer = 0;
      if (navigator.onLine) connect();
    }, longest * (0.5 + Math.random() / 2));
  }

  function connect() {
    connecting = true;
    if (usePost) return openPost();
    const socketUrl = `${location.protocol === 'https:' ? 'wss' : 'ws'}://${location.host}${kPath}`;
    let socket;
    try {
      socket = new WebSocket(socketUrl);
    } catch {
      usePost = true;
      return openPost();
    }
    let open = false;
    // A socket closed by the page is broken at once: offline, its closing
    // handshake may never come back. Nothing it says afterwards counts.
    let done = false;
    const finish = () => {
      if (done) return;
      done = true;
      broken();
    };
    socket.onopen = () => {
      open = true;
      socketFailures = 0;
      // What is sent while the socket closes is lost, and sent again after
      // the next join.
      const send = (message) => { if (socket.readyState === WebSocket.OPEN) socket.send(JSON.stringify(message)); };
      opened({send, close: () => {
        socket.close();
        finish();
      }});
    };
    socket.onmessage = (event) => {
      if (done) return;
      try {
        receive(JSON.parse(event.data));
      } catch (error) {
        console.warn(`equidistant: a message from the class server could not be read: ${error.message}`);
      }
    };
    socket.onclose = () => {
      if (!open && ++socketFailures >= kSocketTries) usePost = true;
      finish();
    };
  }

  // One POST per message, one at a time, so that the chunks arrive in order;
  // the replies come as its answer.
  function openPost() {
    let queue = Promise.resolve();
    let alive = true;
    const post = (message) => {
      queue = queue.then(async () => {
        if (!alive) return;
        const response = await fetch(kPath, {method: 'POST', headers: {'Content-Type': 'application/json'},
                                             body: JSON.stringify(message)});
        if (!response.ok) throw new Error(`HTTP ${response.status}`);
        const replies = await response.json();
        // The answer to a link that broke meanwhile (the browser went offline)
        // tells nothing of the next one.
        if (!alive) return;
        for (const reply of replies) receive(reply);
      }).catch(close);
    };
    function close() {
      if (!alive) return;
      alive = false;
      broken();
    }
    opened({send: post, close});
  }

  let clockSentAt = 0;
  let clockSent = -1;
  // `afterLines`: a clock sent unasked, over the WebSocket only and only
  // when the lesson moved on.
  function sendClock(afterLines) {
    const id = lessonSession.runningId();
    const now = performance.now();
    if (!transport || !id || !sessions.get(id)?.joined) return;
    if (afterLines ? usePost || lessonPage.lessonClock === clockSent
                   : now - clockSentAt < (usePost ? kPostClockEveryMs : kClockEveryMs)) return;
    clockSentAt = now;
    clockSent = lessonPage.lessonClock;
    transport.send({t: 'clock', session: id, token, ms: lessonPage.lessonClock / 1000});
  }
  setInterval(() => sendClock(false), kClockEveryMs);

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
