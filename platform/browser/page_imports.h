#pragma once
// What the compiled lesson calls on its page: every function here is
// implemented in platform/browser/page_imports.js, the one JavaScript library
// the module is linked with, and calls the page's scripts (web/*.js). A name
// here that the library lacks, or one it no longer has, fails the link.
// Texts go to the page as UTF-8 with a terminating zero; texts from the page
// fill `into`, as page_text.h reads them.
#include <cstdint>

extern "C" {

// The protocol both halves agree on (page_protocol.h), as JSON.
void pageTellProtocol(const char* json);

// The lesson's input and pace. Fills `events` with as many whole events as
// fit; returns how many.
int pageTakeEvents(int* events, int length);
// Waits until `ms` have passed, or an input event comes before. It yields to
// the browser, as only the imports that hand their wait to Asyncify may.
void pageWait(double ms);
// The request the page holds for the lesson, or 0; and one that waits for one.
int pageTakeRequest();
int pageWaitForRequest();

// What the lesson shows.
void pagePresent(const std::uint8_t* rgba, int bytes);
void pageBeep(double lessonMs);
void pageShowError(const char* message);
void pageShowEnded();
void pageStartLesson();
void pageStartReplay();
void pageShowPointerMark(int x, int y, int buttons);
void pageShowReplayStatus(const char* text);
// `endMs` is -1 (and `endText` empty) while the end is not known.
void pageShowReplayPosition(double atMs, const char* atText, double endMs, const char* endText, bool paused,
                            bool finished, int speed);
void pageNoteLessonClock(const char* closeLine, double ms, bool quiet);

// The recordings the page holds (page_recording.h): copies up to `size` bytes
// from `offset` into `into`; returns how many, or -1 if the file could not
// be read.
int pageReadRecording(bool playing, double offset, char* into, int size);
void pageRecordingError(char* into, int size);
void pageOfferedName(char* into, int size);
void pageRefuseRecording(const char* message);

// The pupil, and the session that each run of the lesson records
// (web/session.js): it starts closing at `closeLine`, and its bytes come in
// at their offsets (page_session_store.h), as UTF-8 of `size` bytes.
bool pageKnowsPupil();
void pageAskPupil();
void pageBeginSession(const char* closeLine);
void pageSessionId(char* into, int size);
void pageSessionPupil(char* into, int size);
double pageSessionStartedAt();  // ms since 1970, as Date.now()
void pageAppendSession(const char* id, int idSize, double offset, const char* bytes, int size);
void pageEndSession(const char* closeLine, double ms);

}
