// When the page in a live class tells the class server where its lesson is:
// every 250 ms over the WebSocket; over POST, where nothing comes unasked
// and the clock asks for the class's state too, every second; and, over the
// WebSocket, right after lines, once the lesson has drawn what they did and
// a few frames later: the teacher's replay runs up to the clock, so a press
// shows there as soon as its lines are in.
'use strict';

window.liveClock = (() => {
  const kEveryMs = 250;
  const kPostEveryMs = 1000;
  const kAfterLinesMs = [0, 25, 50, 100];
  let sentAt = 0;
  let sent = -1;

  return {
    every: (send) => setInterval(send, kEveryMs),
    afterLines: (send) => { for (const ms of kAfterLinesMs) setTimeout(send, ms); },
    // Whether to send lesson clock `clock` now, and if so it counts as sent;
    // `afterLines`: unasked, only when the lesson moved on.
    due(afterLines, post, clock) {
      const now = performance.now();
      if (afterLines ? post || clock === sent : now - sentAt < (post ? kPostEveryMs : kEveryMs)) return false;
      sentAt = now;
      sent = clock;
      return true;
    },
  };
})();
