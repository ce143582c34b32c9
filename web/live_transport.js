// The two ways the page's live link (web/live_link.js) reaches the class
// server at its pupils' path: a WebSocket where one opens, else one POST per
// message, whose answer brings the server's replies. `connect(handlers)`
// opens one and calls handlers.opened({send(message), close()}) once it can
// send, handlers.received(message) for each message of the server, and
// handlers.broken() once when it closes or fails, whoever closed it.
'use strict';

window.liveTransport = (() => {
  // WebSockets that fail to open before the page tries POST instead.
  const kSocketTries = 2;
  let socketFailures = 0;
  let usePost = false;

  function readMessage(text, handlers) {
    let message;
    try {
      message = JSON.parse(text);
    } catch (error) {
      console.warn(`equidistant: a message from the class server could not be read: ${error.message}`);
      return;
    }
    handlers.received(message);
  }

  function openSocket(handlers) {
    const socketUrl = `${location.protocol === 'https:' ? 'wss' : 'ws'}://${location.host}${liveProtocol.pupilPath}`;
    let socket;
    try {
      socket = new WebSocket(socketUrl);
    } catch {
      usePost = true;
      return openPost(handlers);
    }
    let open = false;
    // A socket closed by the page is broken at once: offline, its closing
    // handshake may never come back. Nothing it says afterwards counts.
    let done = false;
    const finish = () => {
      if (done) return;
      done = true;
      handlers.broken();
    };
    socket.onopen = () => {
      open = true;
      socketFailures = 0;
      // What is sent while the socket closes is lost, and sent again after
      // the next join.
      const send = (message) => { if (socket.readyState === WebSocket.OPEN) socket.send(JSON.stringify(message)); };
      handlers.opened({send, close: () => {
        socket.close();
        finish();
      }});
    };
    socket.onmessage = (event) => {
      if (!done) readMessage(event.data, handlers);
    };
    socket.onclose = () => {
      if (!open && ++socketFailures >= kSocketTries) usePost = true;
      finish();
    };
  }

  // One POST per message, one at a time, so that the chunks arrive in order;
  // the replies come as its answer.
  function openPost(handlers) {
    let queue = Promise.resolve();
    let alive = true;
    const post = (message) => {
      queue = queue.then(async () => {
        if (!alive) return;
        const response = await fetch(liveProtocol.pupilPath, {
          method: 'POST', headers: {'Content-Type': 'application/json'}, body: JSON.stringify(message)});
        if (!response.ok) throw new Error(`HTTP ${response.status}`);
        const replies = await response.json();
        // The answer to a link that broke meanwhile (the browser went offline)
        // tells nothing of the next one.
        if (!alive) return;
        for (const reply of replies) handlers.received(reply);
      }).catch(close);
    };
    function close() {
      if (!alive) return;
      alive = false;
      handlers.broken();
    }
    handlers.opened({send: post, close});
  }

  return {
    connect: (handlers) => (usePost ? openPost(handlers) : openSocket(handlers)),
    // Over POST nothing comes unasked.
    usesPost: () => usePost,
  };
})();
