// The class report on the page, for the teacher: 「クラスの記録を見る」 opens a
// view where the recordings are chosen or dropped, many at once (folders
// too). The report is made in the page (report_builder.js and the scripts it
// needs, loaded when first asked for) and shown as the very page that
// `equidistant --class` writes, in a shadow root of the view, so that the
// page printed while the view is open (its button or Ctrl+P) is the report
// whole; to save as index.html, class.csv and class.png.
'use strict';

(() => {
  const kScripts = ['equidistant_report.js', 'report_module.js', 'rgb_png.js', 'report_builder.js', 'report_table.js'];
  const dialog = document.getElementById('class-report');
  const input = document.getElementById('report-files');
  const status = document.getElementById('report-status');
  const progress = document.getElementById('report-progress');
  const actions = document.getElementById('report-actions');
  const view = document.getElementById('report-view');
  let loading = null;
  let building = null;  // the AbortController of the build under way
  let report = null;  // the one shown
  // Opened from the teacher's view of a live class (#class-report, or
  // #class-report-numbered while it hides the names), the report follows
  // that view's 名前を隠す: its own switch is turned with it. The view tells
  // it on this channel (web/teacher/controls.js).
  const fromTeacher = location.hash.startsWith('#class-report');
  let namesHidden = location.hash === '#class-report-numbered';
  const hideNamesSwitch = () => view.shadowRoot?.getElementById('hide-names');
  if (fromTeacher) {
    new BroadcastChannel('equidistant-teacher').addEventListener('message', ({data}) => {
      if (typeof data?.namesHidden !== 'boolean') return;
      namesHidden = data.namesHidden;
      if (hideNamesSwitch()) hideNamesSwitch().checked = namesHidden;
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
  // given; and the folders' names.
  async function droppedRecordings(transfer) {
    const entries = [...transfer.items].map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry()).filter(Boolean);
    if (entries.length === 0) return {found: [...transfer.files].map((file) => ({file, name: file.name})), folders: []};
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
    return {found, folders: entries.filter((entry) => entry.isDirectory).map((entry) => entry.name)};
  }

  // `made` null: none, while another is made. The report's own script is
  // left out: the one loaded with the builder sorts its table here.
  function showReport(made) {
    report = made;
    const shown = view.shadowRoot || view.attachShadow({mode: 'open'});
    shown.replaceChildren();
    if (made) {
      const page = new DOMParser().parseFromString(made.text, 'text/html');
      for (const script of page.querySelectorAll('script')) script.remove();
      shown.append(document.adoptNode(page.documentElement));
      sortableReportTable(shown);
      if (fromTeacher && hideNamesSwitch()) hideNamesSwitch().checked = namesHidden;
    }
    view.hidden = !made;
    actions.hidden = !made;
  }

  async function build(recordings, sources = []) {
    if (recordings.length === 0 && sources.length === 0) return;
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
        sources,
        onProgress: (done, count) => {
          progress.max = count;
          progress.value = done;
        },
      });
      showReport(made);
      say(made.count ? `${made.count} 件の記録からクラスの記録を作りました。` : 'ドロップされたフォルダーに記録がありませんでした。');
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
      return;
    }
    // The workers start while the teacher chooses; a failure here is the
    // build's to tell, which starts them again.
    loadBuilder().then(() => classReportBuilder.startWorkers()).catch(() => {});
  }
  document.getElementById('report-open').addEventListener('click', openView);
  // Opened from the teacher's view, the page shows the report's view at once.
  if (fromTeacher) openView();
  document.getElementById('report-choose').addEventListener('click', () => input.click());
  input.addEventListener('change', () => {
    build([...input.files].map((file) => ({file, name: file.name})));
    input.value = '';
  });
  document.getElementById('report-print').addEventListener('click', () => window.print());
  for (const [id, part, name, type] of [['report-save-html', 'html', 'index.html', 'text/html'],
                                       ['report-save-csv', 'csv', 'class.csv', 'text/csv'],
                                       ['report-save-png', 'png', 'class.png', 'image/png']]) {
    document.getElementById(id).addEventListener('click', () => save(report[part], name, type));
  }
  document.getElementById('report-close').addEventListener('click', () => dialog.close());
  // Closing the view stops a build under way, and gives the cores and the
  // workers' memory back to the lesson.
  dialog.addEventListener('close', () => {
    building?.abort();
    if (loading) loadBuilder().then(() => classReportBuilder.stopWorkers(), () => {});
  });
  // Dropped here, recordings are for the report, not for the replay (replay.js).
  dialog.addEventListener('dragover', (event) => {
    event.preventDefault();
    event.stopPropagation();
  });
  dialog.addEventListener('drop', (event) => {
    event.preventDefault();
    event.stopPropagation();
    if (location.protocol === 'file:') return;
    droppedRecordings(event.dataTransfer).then(({found, folders}) => build(found, folders), (error) => {
      console.error(`equidistant: the dropped files: ${error.message}`);
      say('ドロップされたファイルを読めませんでした。');
    });
  });
})();
