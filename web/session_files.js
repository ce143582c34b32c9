// How the page shows and hands over sessions: the date the list shows, and
// the download. A recording's file name and its length come from the
// compiled code (lessonCore), as the window's do.
'use strict';

window.sessionFiles = {
  // 2026年12月24日 9:40
  dateText(startedAt) {
    const date = new Date(startedAt);
    const minutes = String(date.getMinutes()).padStart(2, '0');
    return `${date.getFullYear()}年${date.getMonth() + 1}月${date.getDate()}日 ${date.getHours()}:${minutes}`;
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
