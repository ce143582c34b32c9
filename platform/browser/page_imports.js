// The compiled lesson's imports (platform/browser/page_imports.h), the one
// place where it calls the page's scripts: lessonPage (web/page.js),
// lessonReplay, lessonReplayControls, lessonPointerMark, lessonPupil and
// lessonSession. Each comes with its wasm signature (__sig: v void, i int or
// pointer, d double). The waits hand the lesson's stack to Asyncify, each in
// a body of one line: that line names it to Asyncify as an import that may
// unwind (platform/browser/CMakeLists.txt).
mergeInto(LibraryManager.library, {
  pageTellProtocol__sig: 'vi',
  pageTellProtocol: function(json) { window.lessonProtocol = JSON.parse(UTF8ToString(json)); },

  pageTakeEvents__sig: 'iii',
  pageTakeEvents: function(events, length) {
    return lessonPage.takePointerEvents(HEAP32.subarray(events >> 2, (events >> 2) + length));
  },
  pageWait__sig: 'vd',
  pageWait: function(ms) { return Asyncify.handleAsync(() => lessonPage.waitForTurn(ms)); },
  pageTakeRequest__sig: 'i',
  pageTakeRequest: function() { return lessonPage.takeRequest(); },
  pageWaitForRequest__sig: 'i',
  pageWaitForRequest: function() { return Asyncify.handleAsync(() => lessonPage.waitForRequest()); },

  pagePresent__sig: 'vii',
  pagePresent: function(rgba, bytes) { lessonPage.present(HEAPU8.subarray(rgba, rgba + bytes)); },
  pageBeep__sig: 'vd',
  pageBeep: function(lessonMs) { lessonPage.beep(lessonMs); },
  pageShowError__sig: 'vi',
  pageShowError: function(message) { lessonPage.showError(UTF8ToString(message)); },
  pageShowEnded__sig: 'v',
  pageShowEnded: function() { lessonPage.showEnded(); },
  pageStartLesson__sig: 'v',
  pageStartLesson: function() {
    lessonPage.startRun();
    lessonReplay.stop();
  },
  pageStartReplay__sig: 'v',
  pageStartReplay: function() {
    lessonPage.startRun();
    lessonReplay.start();
  },
  pageShowPointerMark__sig: 'viii',
  pageShowPointerMark: function(x, y, buttons) { lessonPointerMark.show(x, y, buttons); },
  pageShowReplayStatus__sig: 'vi',
  pageShowReplayStatus: function(text) { lessonReplay.showStatus(UTF8ToString(text)); },
  pageShowReplayPosition__sig: 'vdidiiii',
  pageShowReplayPosition: function(atMs, atText, endMs, endText, paused, finished, speed) {
    lessonReplayControls.show({atMs, atText: UTF8ToString(atText), endMs, endText: UTF8ToString(endText),
                               paused: !!paused, finished: !!finished, speed});
  },
  pageNoteLessonClock__sig: 'vidi',
  pageNoteLessonClock: function(closeLine, ms, quiet) {
    lessonPage.lessonClock = ms * 1000;
    lessonPage.lessonQuiet = !!quiet;
    lessonSession.noteClock(UTF8ToString(closeLine), ms, !!quiet);
  },

  pageReadRecording__sig: 'iidii',
  pageReadRecording: function(playing, offset, into, size) {
    return lessonReplay.read(!!playing, offset, HEAPU8.subarray(into, into + size));
  },
  pageRecordingError__sig: 'vii',
  pageRecordingError: function(into, size) { stringToUTF8(lessonReplay.readError(), into, size); },
  pageOfferedName__sig: 'vii',
  pageOfferedName: function(into, size) { stringToUTF8(lessonReplay.offeredName(), into, size); },
  pageRefuseRecording__sig: 'vi',
  pageRefuseRecording: function(message) { lessonReplay.refuse(UTF8ToString(message)); },

  pageKnowsPupil__sig: 'i',
  pageKnowsPupil: function() { return lessonPupil.known(); },
  pageAskPupil__sig: 'v',
  pageAskPupil: function() { lessonPupil.ask(); },
  pageBeginSession__sig: 'vi',
  pageBeginSession: function(closeLine) { lessonSession.begin(UTF8ToString(closeLine)); },
  pageSessionId__sig: 'vii',
  pageSessionId: function(into, size) { stringToUTF8(lessonSession.id(), into, size); },
  pageSessionPupil__sig: 'vii',
  pageSessionPupil: function(into, size) { stringToUTF8(lessonSession.pupil(), into, size); },
  pageSessionStartedAt__sig: 'd',
  pageSessionStartedAt: function() { return lessonSession.startedAt(); },
  pageAppendSession__sig: 'viidii',
  pageAppendSession: function(id, idSize, offset, bytes, size) {
    lessonSession.append(UTF8ToString(id, idSize), offset, UTF8ToString(bytes, size));
  },
  pageEndSession__sig: 'vid',
  pageEndSession: function(closeLine, ms) { lessonSession.end(UTF8ToString(closeLine), ms); },
});
