// Starts the compiled lesson (equidistant.js): this page instantiates its
// WebAssembly itself, from the bytes inside the page (the single-file page)
// or from equidistant.wasm beside it, so that whatever keeps the lesson from
// running can be told on the page in plain words. The details go to the
// console.
'use strict';

(() => {
  const kWasmFile = 'equidistant.wasm';
  const kCannotStart = 'このページではレッスンを始められません。';

  // The reason, in words for the teacher, of a failure to start, and what
  // can help (web/run_control.js): 'reload', or 'single-file' where only
  // the page in one file can run.
  class StartFailure extends Error {
    constructor(words, details, remedy = 'reload') {
      super(details);
      this.words = words;
      this.remedy = remedy;
    }
  }

  // The page's own script (page.js) comes after this one.
  function fail(words, details, remedy = 'reload') {
    console.error(`equidistant: ${details}`);
    const show = () => lessonPage.showCannotRun(`${kCannotStart}\n${words}`, remedy);
    if (window.lessonPage) show(); else addEventListener('DOMContentLoaded', show);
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

  // The module fetched and compiled as the bytes come in, where the server
  // names the type, as it should.
  async function fetchedModule() {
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

  // Without WebAssembly the compiled script cannot even begin: no settings
  // for it, only the message.
  if (typeof WebAssembly !== 'object') {
    fail('このブラウザーは WebAssembly に対応していません。新しいブラウザーで開いてください。',
         'this browser has no WebAssembly');
    return;
  }

  // Compiling starts at once, while the browser still reads the compiled
  // script that will instantiate the module.
  const embedded = embeddedBytes();
  const compiled = embedded ? compile(() => WebAssembly.compile(embedded), 'the embedded module') : fetchedModule();
  compiled.catch(() => {});  // reported when the script asks for the module

  // The compiled lesson's settings. Its stderr (an error's details) goes to
  // the console as an error.
  window.Module = {
    printErr: (text) => console.error(text),
    instantiateWasm(imports, receiveInstance) {
      compiled.then((module) => WebAssembly.instantiate(module, imports)).then(receiveInstance, (error) => {
        if (error instanceof StartFailure) fail(error.words, error.message, error.remedy);
        else fail('思いがけないエラーが起きました。', error.stack || String(error));
      });
      return {};  // the exports come through receiveInstance
    },
    // The compiled code stopped short (a trap, memory run out).
    onAbort: (what) => fail('レッスンが途中で止まりました。もう一度読み込んでください。', `aborted: ${what}`),
  };
})();
