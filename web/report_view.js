// The class report on the page, for the teacher: 「クラスの記録を見る」 opens a
// view where the recordings are chosen or dropped, many at once (folders
// too). The report is made in the page (report_builder.js and the scripts it
// needs, loaded when first asked for) and shown as the very page that
// `equidistant --class` writes, to print or to save as index.html, class.csv
// and class.png.
'use strict';

(() => {
  const kScripts = ['equidistant_report.js', 'report_module.js', 'rgb_png.js', 'report_builder.js'];
  const dialog = document.getElementById('class-report');
  const input = document.getElementById('report-files');
  const status = document.getElementById('report-status');
  const progress = document.getElementById('report-progress');
  const actions = document.getElementById('report-actions');
  let loading = null;
  let building = null;  // the AbortController of the build under way
  let report = null;  // the one shown
  // Opened from the teacher's view of a live class (#class-report, or
  // #class-report-numbered while it hides the names), the report follows
  // that view's 名前を隠す: numbers instead of names while it is on. The
  // view tells it on this channel (web/teacher/controls.js).
  const fromTeacher = location.hash.startsWith('#class-report');
  let numbered = location.hash === '#class-report-numbered';
  if (fromTeacher) {
    new BroadcastChannel('equidistant-teacher').addEventListener('message', ({data}) => {
      if (typeof data?.namesHidden !== 'boolean' || data.namesHidden === numbered) return;
      numbered = data.namesHidden;
      if (report) showReport(report.again(numbered));
    });
  }

  function loadScript(name) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = name;
      script.onload = resolve;
      script.onerror = () => reject(new Error(`${name} could not be loaded`));
      document.head.append(script);
    });
  }

  function loadBuilder() {
    loading ??= kScripts.reduce((loaded, name) => loaded.then(() => loadScript(name)), Promise.resolve());
    loading.catch(() => { loading = null; });
    return loading;
  }

  function say(text) {
    status.textContent = text;
  }

  // What was dropped: files as they are, and every file inside a dropped
  // folder (inFolder: the builder keeps the recordings), named by its path
  // from the folder, as the native report names the files of a folder it is
  // given.
  async function droppedRecordings(transfer) {
    const entries = [...transfer.items].map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry()).filter(Boolean);
    if (entries.length === 0) return [...transfer.files].map((file) => ({file, name: file.name}));
    const found = [];
    const fileOf = (entry) => new Promise((resolve, reject) => entry.file(resolve, reject));
    const walk = async (entry, inFolder) => {
      if (entry.isFile) {
        found.push({file: await fileOf(entry), name: entry.fullPath.slice(1), inFolder});
        return;
      }
      const reader = entry.createReader();
      for (;;) {
        const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
        if (batch.length === 0) return;
        for (const inside of batch) await walk(inside, true);
      }
    };
    for (const entry of entries) await walk(entry, false);
    return found;
  }

  // The frame that shows the report, made when a report is first made: a
  // frame in the page as it loads is a document of its own, which would hold
  // up the lesson's first frame.
  let frame = null;
  function reportFrame() {
    if (!frame) {
      frame = Object.assign(document.createElement('iframe'), {id: 'report-frame', title: 'クラスの記録', hidden: true});
      progress.after(frame);
    }
    return frame;
  }

  // `made` null: none, while another is made.
  function showReport(made) {
    report = made;
    reportFrame().srcdoc = made ? made.text : '';
    frame.hidden = !made;
    actions.hidden = !made;
  }

  async function build(recordings) {
    if (recordings.length === 0) return;
    building?.abort();
    const controller = new AbortController();
    building = controller;
    showReport(null);
    say(`${recordings.length} 件の記録を再生しています…`);
    progress.max = recordings.length;
    progress.value = 0;
    progress.hidden = false;
    try {
      await loadBuilder();
      const made = await classReportBuilder.build(recordings, {
        signal: controller.signal,
        numbered,
        onProgress: (done, count) => {
          progress.max = count;
          progress.value = done;
        },
      });
      showReport(made);
      say(`${made.count} 件の記録からクラスの記録を作りました。`);
    } catch (error) {
      if (controller.signal.aborted) {
        // Closed, not replaced by another build.
        if (building === controller) say('クラスの記録を作るのを途中でやめました。もう一度選んでください。');
        return;
      }
      console.error(`equidistant: the class report: ${error.stack || error}`);
      say('クラスの記録を作れませんでした。ページを読み込み直して、もう一度選んでください。');
    } finally {
      if (building === controller) {
        building = null;
        progress.hidden = true;
      }
    }
  }

  function save(bytes, name, type) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type}));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href));
  }

  function openView() {
    dialog.showModal();
    // Workers cannot start from a page opened straight from a file.
    if (location.protocol === 'file:') {
      say('ファイルから直接開いたページでは、クラスの記録を作れません。ウェブサーバーから開いたページを使ってください。');
      document.getElementById('report-choose').hidden = true;
    }
  }
  document.getElementById('report-open').addEventListener('click', openView);
  // Opened from the teacher's view, the page shows the report's view at once.
  if (fromTeacher) openView();
  document.getElementById('report-choose').addEventListener('click', () => input.click());
  input.addEventListener('change', () => {
    build([...input.files].map((file) => ({file, name: file.name})));
    input.value = '';
  });
  document.getElementById('report-print').addEventListener('click', () => frame.contentWindow.print());
  for (const [id, part, name, type] of [['report-save-html', 'html', 'index.html', 'text/html'],
                                       ['report-save-csv', 'csv', 'class.csv', 'text/csv'],
                                       ['report-save-png', 'png', 'class.png', 'image/png']]) {
    document.getElementById(id).addEventListener('click', () => save(report[part], name, type));
  }
  document.getElementById('report-close').addEventListener('click', () => dialog.close());
  // Closing the view stops a build under way, and gives the cores back to the lesson.
  dialog.addEventListener('close', () => building?.abort());
  // Dropped here, recordings are for the report, not for the replay (replay.js).
  dialog.addEventListener('dragover', (event) => {
    event.preventDefault();
    event.stopPropagation();
  });
  dialog.addEventListener('drop', (event) => {
    event.preventDefault();
    event.stopPropagation();
    if (location.protocol === 'file:') return;
    droppedRecordings(event.dataTransfer).then(build, (error) => {
      console.error(`equidistant: the dropped files: ${error.message}`);
      say('ドロップされたファイルを読めませんでした。');
    });
  });
})();
