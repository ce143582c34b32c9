// The compiled functions that the page's scripts call, on window.lessonCore
// once its `ready` has resolved (web/module_start.js makes it). This table is
// the one list of them: the build exports the names it holds
// (platform/browser/CMakeLists.txt), defined in page_exports.cpp, and each
// is called through ccall with its result and argument types.
const kPageExports = {
  recordingFileName: ['string', ['number', 'string']],
  lessonClockText: ['string', ['number']],
};

for (const [name, [result, argumentTypes]] of Object.entries(kPageExports)) {
  lessonCore[name] = (...args) => ccall(name, result, argumentTypes, args);
}
// Before main(), which waits at once; the global constructors have run.
addOnPreMain(() => lessonCore.markReady());
