// Fetches and compiles the lesson's module (equidistant.wasm) from the top
// of the page, while the browser reads the rest of it: window.lessonModule
// is the promise of the compiled module, which web/loader.js instantiates.
// The single-file page carries the module inside (web/inline_scripts.py).
// A failure rejects it with the reason in words for the teacher, as
// web/loader.js shows it.
'use strict';

(() => {
  const kWasmFile = 'equidistant.wasm';

  // `words` for the teacher, `details` for the console, and what can help
  // (web/run_control.js): 'reload', or 'single-file' where only the page in
  // one file can run.
  class StartFailure extends Error {
    constructor(words, details, remedy = 'reload') {
      super(details);
      this.words = words;
      this.remedy = remedy;
    }
  }

  // The single-file page carries the module as base64 in a script element
  // of its own type, which the browser does not run.
  function embeddedBytes() {
    const element = document.getElementById('equidistant-wasm');
    if (!element) return null;
    const text = atob(element.textContent.trim());
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  }

  // The module compiled as its bytes come in, handed the fetch itself: no
  // turn of the page's script, which waits while the browser reads the rest
  // of the page, stands between the answer and the compiling. Where that
  // fails (no file, a server that does not name the type, a broken file),
  // explainedModule() fetches again to tell why, or to compile it anyway.
  function fetchedModule() {
    return WebAssembly.compileStreaming(fetch(kWasmFile)).catch(explainedModule);
  }

  async function explainedModule() {
    let response;
    try {
      response = await fetch(kWasmFile);
    } catch (error) {
      if (location.protocol === 'file:') {
        throw new StartFailure(
          'ファイルから直接開いたページは、レッスンの本体（' + kWasmFile + '）を読み込めません。' +
          'ウェブサーバーから開くか、1つのファイルにまとめた版（equidistant.html）を開いてください。',
          `${kWasmFile} cannot be fetched from a file:// page: ${error.message}`, 'single-file');
      }
      throw new StartFailure(
        'レッスンの本体（' + kWasmFile + '）を読み込めませんでした。ネットワークを確かめて、もう一度読み込んでください。',
        `fetching ${kWasmFile} failed: ${error.message}`);
    }
    if (!response.ok) {
      throw new StartFailure(
        'レッスンの本体（' + kWasmFile + '）がサーバーにありません。ページのファイルをすべて置いてください。',
        `${kWasmFile}: HTTP ${response.status} ${response.statusText}`);
    }
    if (response.headers.get('Content-Type') === 'application/wasm') {
      return compile(() => WebAssembly.compileStreaming(response), kWasmFile);
    }
    const bytes = new Uint8Array(await response.arrayBuffer());
    return compile(() => WebAssembly.compile(bytes), `${kWasmFile} (${bytes.length} bytes)`);
  }

  async function compile(compiling, what) {
    try {
      return await compiling();
    } catch (error) {
      throw new StartFailure(
        'レッスンの本体（' + kWasmFile + '）が壊れているか、途中で切れています。ページのファイルを置き直してください。',
        `${what} does not compile: ${error.message}`);
    }
  }

  // Without WebAssembly the compiled script cannot even begin: the page
  // only says so.
  if (typeof WebAssembly !== 'object') {
    window.lessonModule = Promise.reject(new StartFailure(
      'このブラウザーは WebAssembly に対応していません。新しいブラウザーで開いてください。',
      'this browser has no WebAssembly'));
  } else {
    const embedded = embeddedBytes();
    window.lessonModule = embedded ? compile(() => WebAssembly.compile(embedded), 'the embedded module')
                                   : fetchedModule();
  }
  lessonModule.catch(() => {});  // told when the compiled script asks for the module

  // The compiled functions that the page's scripts call, there once `ready`
  // resolves: platform/browser/page_exports.js puts them here, with the
  // compiled script, which comes last.
  window.lessonCore = {};
  lessonCore.ready = new Promise((resolve) => { lessonCore.markReady = resolve; });
})();
