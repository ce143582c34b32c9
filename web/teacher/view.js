// The teacher's view of a live class, on the teacher's own laptop: what its
// scripts share. Every text the view shows is in the table below; the
// elements of index.html name theirs in data-text (and data-alt, data-title).
// The view reads the class from the server beside it (pupils.json and the
// pictures, relative to its own address, which holds the class's secret),
// each as soon as the server has something new.
'use strict';

window.teacherView = (() => {
  const kTexts = {
    title: 'クラスのようす',
    pause: '一時停止',
    resume: '再開',
    hideNames: '名前を隠す',
    showNames: '名前を表示',
    closeJoining: '参加を締め切る',
    joiningClosed: '参加は締め切りました',
    end: '終了',
    endAsk: '授業を終えますか？　すべての生徒の記録を閉じて、クラスの記録を作ります。',
    endYes: '終える',
    endNo: 'やめる',
    running: '授業中',
    paused: '一時停止中：生徒の画面は操作できません',
    ended: '授業は終わりました',
    unreachable: 'サーバーとつながっていません。つなぎ直しています…',
    joinTitle: '参加のしかた',
    code: 'クラスコード',
    qrAlt: '生徒のページのアドレスのQRコード',
    classPicture: 'クラスの点',
    classPictureAlt: 'クラス全員がさぐった点',
    pupils: '生徒',
    noPupils: 'まだだれも参加していません',
    close: '閉じる',
    report: 'クラスの記録',
    reportLink: '別のタブで開く',
    reportHidden: '名前を隠しているあいだは、名前の出る記録を表示しません。',
    reportFromFiles: '記録ファイルからクラスの記録をつくる',
    replayOpen: '記録を再生する',
    replay: '記録の再生',
    status: {found: '見つけた', near: 'あと少し', help: '手助けを', offline: 'つながっていない'},
    count: (n) => `${n}人`,
    number: (n) => `${n}番`,
    screenOf: (who) => `${who}の画面`,
    openScreen: (who, status) => `${who}（${status}）の画面を大きく見る`,
  };

  for (const element of document.querySelectorAll('[data-text]')) element.textContent = kTexts[element.dataset.text];
  for (const element of document.querySelectorAll('[data-alt]')) element.alt = kTexts[element.dataset.alt];
  for (const element of document.querySelectorAll('[data-title]')) element.title = kTexts[element.dataset.title];
  document.title = `${kTexts.title} — Equidistant`;

  // Called with `view.pupils` each time pupils.json has been read.
  const listeners = [];

  const view = {
    texts: kTexts,
    // The last pupils.json read, and its pupils, each with its number in it
    // (its place in the list, from 1), which stands for the name when the
    // names are hidden.
    classInfo: null,
    pupils: [],
    namesHidden: false,

    // How the view names `pupil`: its name, or its number while names are hidden.
    label(pupil) { return view.namesHidden ? kTexts.number(pupil.number) : pupil.name; },
    statusText(pupil) { return kTexts.status[pupil.status] || kTexts.status.offline; },

    onPupils(listener) { listeners.push(listener); },

    // Reads pupils.json and tells every listener; the class as read. With
    // `after` (the `serial` of a list read before), the server answers once
    // the class has changed since, or after a second as it is.
    async readPupils(after) {
      const query = after === undefined ? '' : `?after=${after}`;
      const answer = await fetch(`pupils.json${query}`, {cache: 'no-store'});
      if (!answer.ok) throw new Error(`pupils.json: ${answer.status}`);
      const info = await answer.json();
      view.classInfo = info;
      view.pupils = info.pupils.map((pupil, i) => ({...pupil, number: i + 1}));
      for (const listener of listeners) listener(view.pupils);
      return info;
    },

    // POSTs one of the teacher's controls; the server's answer as JSON.
    async post(action) {
      const answer = await fetch(action, {method: 'POST'});
      if (!answer.ok) throw new Error(`${action}: ${answer.status}`);
      return answer.json();
    },

    // The picture of the screen of the pupil `key`, once its generation is
    // past `after` (at once without it): {blob, generation}.
    async fetchScreen(key, after, signal) {
      const query = after === undefined ? '' : `?after=${after}`;
      const answer = await fetch(`screen/${encodeURIComponent(key)}.png${query}`, {cache: 'no-store', signal});
      if (!answer.ok) throw new Error(`screen ${key}: ${answer.status}`);
      return {blob: await answer.blob(), generation: Number(answer.headers.get('X-Generation'))};
    },
  };
  return view;
})();
