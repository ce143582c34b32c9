// How the page names and hands over sessions: the start as the recording's
// header gives it, the file's name, the date and length the list shows, and
// the download.
'use strict';

window.sessionFiles = (() => {
  const kLongestPupilInName = 40;  // characters
  const two = (n) => String(n).padStart(2, '0');

  // ISO 8601 to the second, in local time with the zone's offset:
  // 2026-12-24T09:40:12+09:00.
  function isoTime(date) {
    const offset = -date.getTimezoneOffset();
    const sign = offset < 0 ? '-' : '+';
    const zone = `${sign}${two(Math.floor(Math.abs(offset) / 60))}:${two(Math.abs(offset) % 60)}`;
    return `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}T` +
           `${two(date.getHours())}:${two(date.getMinutes())}:${two(date.getSeconds())}${zone}`;
  }

  // A pupil's name as part of a file name on any file system: no path
  // separators, characters that Windows refuses, control characters or
  // spaces; no dot at either end; not too long.
  function safeName(pupil) {
    const safe = pupil.replace(/[\\/:*?"<>|\s\p{Cc}]+/gu, '_').replace(/^[._]+|[._]+$/g, '');
    return Array.from(safe).slice(0, kLongestPupilInName).join('');
  }

  return {
    isoTime,
    // equidistant-2026-12-24-0940-山田.txt, from the session's start.
    fileName(startedAt, pupil) {
      const date = new Date(startedAt);
      const who = safeName(pupil);
      return `equidistant-${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}-` +
             `${two(date.getHours())}${two(date.getMinutes())}${who ? `-${who}` : ''}.txt`;
    },
    // 2026年12月24日 9:40
    dateText(startedAt) {
      const date = new Date(startedAt);
      return `${date.getFullYear()}年${date.getMonth() + 1}月${date.getDate()}日 ${date.getHours()}:${two(date.getMinutes())}`;
    },
    // m:ss of the lesson clock.
    lengthText(ms) {
      const seconds = Math.floor(ms / 1000);
      return `${Math.floor(seconds / 60)}:${two(seconds % 60)}`;
    },
    // `content`: text, or a Blob of `type`.
    download(name, content, type = 'text/plain') {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([content], {type}));
      link.download = name;
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href));
    },
  };
})();
