// A worker of the class report (report_builder.js starts one per core): it
// replays the recordings it is sent, one at a time, with the report's module
// (app/page_report/worker_replay.cpp), which reads the file in slices as the
// replay goes, and sends back the row and the probe points at once, so that
// the next recording comes while the canvas makes the last screen's PNG,
// which follows on its own.
'use strict';

importScripts('equidistant_report.js', 'report_module.js', 'rgb_png.js');

// The file being replayed, as the module asks for its bytes.
const recording = {
  file: null,
  offset: 0,
  error: '',
  reader: new FileReaderSync(),
  open(file) {
    this.file = file;
    this.offset = 0;
    this.error = '';
  },
  // Up to `size` bytes from where the reading stands; null when the file
  // cannot be read (it changed or went away since it was chosen).
  read(size) {
    try {
      const bytes = new Uint8Array(this.reader.readAsArrayBuffer(this.file.slice(this.offset, this.offset + size)));
      this.offset += bytes.length;
      return bytes;
    } catch (error) {
      this.error = error.message;
      return null;
    }
  },
  rewind() { this.offset = 0; },
};

// The module the page compiled, which comes in the first message; the
// worker may be sent recordings before that, which wait for it.
let gotCompiled;
const compiled = new Promise((resolve) => { gotCompiled = resolve; });
let module = null;  // resolves to the instance
let replayed = null;  // what the module found in the last recording

function startModule() {
  module = compiled.then((wasm) => startReportModule(wasm, {recording, replayed: (found) => { replayed = found; }}));
}

async function replay(index, file, name) {
  try {
    const instance = await module;
    recording.open(file);
    callReportModule(instance, '_replayRecording', name);
  } catch (error) {
    // The module stopped short (memory ran out): the recording is reported
    // unread, and the next one gets a fresh module.
    startModule();
    postMessage({index, failure: `the replay stopped: ${error.message}`});
    return;
  }
  const {row, thumbnail, probes} = replayed;
  postMessage({index, row, probes, pngFollows: Boolean(thumbnail)}, [row, probes].filter(Boolean).map((bytes) => bytes.buffer));
  if (!thumbnail) return;
  const png = await pngOfRgb(thumbnail.rgb, thumbnail.width, thumbnail.height);
  postMessage({index, png}, [png.buffer]);
}

startModule();
onmessage = ({data}) => {
  if (data.compiled) gotCompiled(data.compiled);
  else replay(data.index, data.file, data.name);
};
