// Counts, at the server, every byte it sends (status lines and headers
// included), one entry a response: what a visit costs over the wire, the
// service worker's fetches as well as the page's. Used by web_page.js.
'use strict';

// Watches `server` (an http.Server) from now on. taken() hands over the
// responses sent since the last call: [{path, status, bytes}], in the order
// they finished.
function countSentBytes(server) {
  let sent = [];
  server.on('request', (request, response) => {
    // A connection carries one response at a time: what it sent during
    // this one is this response.
    const socket = request.socket;
    const before = socket.bytesWritten;
    response.on('finish', () => {
      sent.push({path: new URL(request.url, 'http://localhost').pathname, status: response.statusCode,
                 bytes: socket.bytesWritten - before});
    });
  });
  return {
    taken() {
      const responses = sent;
      sent = [];
      return responses;
    },
  };
}

module.exports = {countSentBytes};
