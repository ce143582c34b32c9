// The class report made in the page from the recordings the teacher chose:
// workers (report_worker.js), one per core, started when the view opens and
// kept while it stays open, replay one recording each at a time (no more of
// them at work than recordings); what they find goes at once into the
// report's module in the page (app/page_report/page_class.cpp), so memory
// grows by a row a pupil whatever the size of the class. The module then
// writes the same index.html and class.csv as `equidistant --class`, and the
// canvas makes the pictures' PNG.
'use strict';

window.classReportBuilder = (() => {
  const kWasmFile = 'equidistant_report.wasm';
  let compiling = null;  // the module, compiled once for the page and all its workers

  function compiled() {
    compiling ??= (async () => {
      const response = await fetch(kWasmFile);
      if (!response.ok) throw new Error(`${kWasmFile}: HTTP ${response.status} ${response.statusText}`);
      if (response.headers.get('Content-Type') === 'application/wasm') return WebAssembly.compileStreaming(response);
      return WebAssembly.compile(await response.arrayBuffer());
    })();
    compiling.catch(() => { compiling = null; });  // the next build tries again
    return compiling;
  }

  // By code point, which is the order of their UTF-8 bytes: the order in
  // which the native report takes the files of a folder.
  function byName(a, b) {
    const x = [...a.name];
    const y = [...b.name];
    for (let i = 0; i < Math.min(x.length, y.length); ++i) {
      if (x[i] !== y[i]) return x[i].codePointAt(0) - y[i].codePointAt(0);
    }
    return x.length - y.length;
  }

  // "2026-12-24 09:40", as the native report dates its page.
  function localTime(date = new Date()) {
    const two = (n) => String(n).padStart(2, '0');
    return `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())} ` +
           `${two(date.getHours())}:${two(date.getMinutes())}`;
  }

  function addResult(report, {index, row, png, probes, failure}, name) {
    const none = new Uint8Array(0);
    const added = failure === undefined && callReportModule(report, '_classAddRow', index, row, png || none, probes || none);
    if (added) return;
    callReportModule(report, '_classAddUnread', index, name, failure || 'the replay gave no row');
  }

  // The workers, one per core, started with the compiled module before a
  // build needs them (when the view opens) and kept for the next build;
  // those of a build that stopped short are ended, the rest are idle here.
  let idle = [];
  let stops = 0;  // how often the idle workers were ended: a start begun before is not wanted then

  // One that fails while idle is no longer idle.
  function dropOnError(worker) {
    worker.onerror = (event) => {
      console.error(`equidistant: report_worker.js: ${event.message}`);
      idle = idle.filter((other) => other !== worker);
      worker.terminate();
    };
  }

  // The workers load their scripts while the page compiles the module; a
  // recording sent before the module waits for it in the worker.
  async function startWorkers() {
    const stopsBefore = stops;
    const count = Math.max(1, navigator.hardwareConcurrency || 1);
    const started = [];
    while (idle.length < count) {
      const worker = new Worker('report_worker.js');
      dropOnError(worker);
      started.push(worker);
      idle.push(worker);
    }
    let module;
    try {
      module = await compiled();
    } catch (error) {
      idle = idle.filter((worker) => !started.includes(worker));
      for (const worker of started) worker.terminate();
      throw error;
    }
    if (stops === stopsBefore) for (const worker of started) worker.postMessage({compiled: module});
  }

  // Replays every recording into `report` with the idle workers, no more of
  // them than recordings; rejects when `signal` aborts.
  function replayAll(report, recordings, onProgress, signal) {
    return new Promise((resolve, reject) => {
      if (recordings.length === 0) {
        resolve();
        return;
      }
      const workers = idle.splice(0, recordings.length);
      if (workers.length === 0) {
        reject(new Error('no report worker could start'));
        return;
      }
      const stop = () => { for (const worker of workers) worker.terminate(); };
      const aborted = () => {
        stop();
        reject(signal.reason);
      };
      // Back to the idle ones, for the next build: an abort now is no longer theirs.
      const finish = () => {
        signal.removeEventListener('abort', aborted);
        for (const worker of workers) {
          worker.onmessage = null;
          dropOnError(worker);
        }
        idle.push(...workers);
        resolve();
      };
      // The largest files first, as the native report takes them: a replay
      // takes about as long as its file is large, so the last to start are
      // short and the workers end together.
      const order = recordings.map((recording, index) => index)
                              .sort((a, b) => recordings[b].file.size - recordings[a].file.size || a - b);
      let next = 0;
      let done = 0;
      const give = (worker) => {
        if (next === order.length) return;
        const index = order[next++];
        const {file, name} = recordings[index];
        worker.postMessage({index, file, name});
      };
      const rows = new Map();  // the rows whose thumbnail is still to come
      const add = (data) => {
        addResult(report, data, recordings[data.index].name);
        onProgress(++done, recordings.length);
        if (done === recordings.length) finish();
      };
      signal.addEventListener('abort', aborted, {once: true});
      for (const worker of workers) {
        // The row comes first, and the worker gets its next recording then.
        worker.onmessage = ({data}) => {
          if (data.png) {
            add({...rows.get(data.index), png: data.png});
            rows.delete(data.index);
            return;
          }
          give(worker);
          if (data.pngFollows) rows.set(data.index, data);
          else add(data);
        };
        worker.onerror = (event) => {
          stop();
          reject(new Error(`report_worker.js: ${event.message}`));
        };
        give(worker);
      }
    });
  }

  return {
    // Starts the workers ahead of the first build; resolves once they are
    // asked to instantiate the module.
    startWorkers,
    // Ends the idle workers: their cores and memory go back to the lesson.
    stopWorkers() {
      ++stops;
      for (const worker of idle) worker.terminate();
      idle = [];
    },
    // Resolves to the report of `recordings` ({file, name, inFolder}: the
    // File, the name the report gives it, and whether it was found in a
    // folder, where only recordings count), in the order of their names:
    // index.html and class.csv as bytes, index.html as text, class.png, and
    // how many recordings it took. onProgress(done, count) follows the replays;
    // `sources`, the folders dropped, are named when they held no recording.
    async build(recordings, {onProgress, signal, sources = []}) {
      const module = await compiled();
      let picture = null;
      let written = null;
      const report = await startReportModule(module, {
        classPicture: (rgb) => { picture = rgb; },
        classReport: (files) => { written = files; },
      });
      const ordered = recordings.filter(({name, inFolder}) => !inFolder || callReportModule(report, '_classTakesFile', name))
                                .sort(byName);
      callReportModule(report, '_classStart', ordered.length);
      signal.throwIfAborted();
      await startWorkers();
      signal.throwIfAborted();
      await replayAll(report, ordered, onProgress, signal);
      callReportModule(report, '_classRenderPicture');
      const png = await pngOfRgb(picture.rgb, picture.width, picture.height);
      callReportModule(report, '_classFinish', png, localTime(), sources.join('\n'));
      return {html: written.html, csv: written.csv, png, text: new TextDecoder().decode(written.html),
              count: ordered.length};
    },
  };
})();
