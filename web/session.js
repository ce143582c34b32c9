// The session so far, for the teacher: every pointer state the lesson
// received, at the lesson clock, as the compiled lesson reports it; the
// "save" button downloads it as a script that the headless player and the
// replay play exactly (equidistant-YYYY-MM-DD-HHMM.txt).
'use strict';

window.lessonSession = (() => {
  // Lines are joined in chunks, so an hour's session is a few strings.
  const kChunkLines = 4096;
  const chunks = [];
  let lines = [];
  let closed = false;

  function twoDigits(n) { return String(n).padStart(2, '0'); }

  const self = {
    // A new run of the lesson (the page's restart) is a new session.
    startOver() {
      chunks.length = 0;
      lines = [];
      closed = false;
    },
    record(line) {
      lines.push(line);
      if (line.endsWith(' close')) closed = true;
      if (lines.length === kChunkLines) {
        chunks.push(lines.join('\n') + '\n');
        lines = [];
      }
    },
    // The script of the session so far; one still running ends where the
    // lesson is now, so that it plays back to this very screen.
    text() {
      const tail = lines.length ? lines.join('\n') + '\n' : '';
      const end = closed ? '' : `${lessonPage.closeLine}\n`;
      return lessonProtocol.recordingHeader + chunks.join('') + tail + end;
    },
    fileName(date = new Date()) {
      return `equidistant-${date.getFullYear()}-${twoDigits(date.getMonth() + 1)}-${twoDigits(date.getDate())}-` +
             `${twoDigits(date.getHours())}${twoDigits(date.getMinutes())}.txt`;
    },
    save() {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([self.text()], {type: 'text/plain'}));
      link.download = self.fileName();
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href));
    },
  };
  document.getElementById('save-session').addEventListener('click', self.save);
  return self;
})();
