// Starts the compiled lesson (equidistant.js): this page instantiates its
// WebAssembly itself, from the module that web/module_start.js compiles
// from the top of the page, so that whatever keeps the lesson from running
// can be told on the page in plain words. The details go to the console.
'use strict';

(() => {
  const kCannotStart = 'このページではレッスンを始められません。';

  // The page's own script (page.js) comes after this one. `remedy`: what
  // can help (web/run_control.js).
  function fail(words, details, remedy = 'reload') {
    console.error(`equidistant: ${details}`);
    const show = () => lessonPage.showCannotRun(`${kCannotStart}\n${words}`, remedy);
    if (window.lessonPage) show(); else addEventListener('DOMContentLoaded', show);
  }

  // Without a module the compiled script cannot even begin: no settings for
  // it, only the message.
  const failed = (error) => {
    if (error.words) fail(error.words, error.message, error.remedy);
    else fail('思いがけないエラーが起きました。', error.stack || String(error));
  };
  if (typeof WebAssembly !== 'object') {
    lessonModule.catch(failed);
    return;
  }

  // The compiled lesson's settings. Its stderr (an error's details) goes to
  // the console as an error.
  window.Module = {
    printErr: (text) => console.error(text),
    instantiateWasm(imports, receiveInstance) {
      lessonModule.then((module) => WebAssembly.instantiate(module, imports)).then(receiveInstance, failed);
      return {};  // the exports come through receiveInstance
    },
    // The compiled code stopped short (a trap, memory run out).
    onAbort: (what) => fail('レッスンが途中で止まりました。もう一度読み込んでください。', `aborted: ${what}`),
  };
})();
