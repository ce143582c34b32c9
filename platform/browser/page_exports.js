// The compiled functions that the page's scripts call, on window.lessonCore
// once its `ready` has resolved (web/module_start.js makes it). This table is
// the one list of them: the build exports the names it holds
// (platform/browser/CMakeLists.txt), defined in page_exports.cpp, with the
// types of their result and arguments, 'number' or 'string'.
const kPageExports = {
  recordingFileName: ['string', ['number', 'string']],
  lessonClockText: ['string', ['number']],
  printCaption: ['string', ['number', 'string']],
  sessionNotKeptText: ['string', ['number']],
};

// A text argument goes on the stack as UTF-8, and a text result comes back
// as a pointer to it. (Emscripten's ccall would take a call made while the
// lesson waits for the start of a wait of its own, and answer a promise.)
for (const [name, [result, argumentTypes]] of Object.entries(kPageExports)) {
  const compiled = Module[`_${name}`];
  lessonCore[name] = (...args) => {
    const stack = stackSave();
    const values = args.map((value, i) => {
      if (argumentTypes[i] !== 'string') return value;
      const size = lengthBytesUTF8(value) + 1;
      const at = stackAlloc(size);
      stringToUTF8(value, at, size);
      return at;
    });
    const answer = compiled(...values);
    stackRestore(stack);
    return result === 'string' ? UTF8ToString(answer) : answer;
  };
}
// Before main(), which waits at once; the global constructors have run.
addOnPreMain(() => lessonCore.markReady());
