#pragma once
// What the page's scripts and the compiled lesson must agree on, defined here
// once and handed to the page as JSON at the start (window.lessonProtocol):
// the layout of the queued input events, the keys by their DOM code, the
// beep's tone, what the user can ask the lesson for, and how the screen's
// colours look on paper, for the picture for print.
#include <string>

namespace platform {

// The page queues its input as kEventFields numbers an event: kPointerEvent,
// x, y (canvas pixels, possibly off the canvas while a button is held) and
// the button bits; or kKeyEvent, the Key, its flags and 0; or kJumpEvent,
// the lesson clock in ms a replay is asked to show, 0 and 0.
inline constexpr int kEventFields = 4;
inline constexpr int kPointerEvent = 0;
inline constexpr int kKeyEvent = 1;
inline constexpr int kJumpEvent = 2;
inline constexpr int kKeyDown = 1, kKeyRepeat = 2, kKeyShift = 4;

// What the user asks for, as the page tells the lesson: a new run of the
// lesson (the restart, a pupil's name given, back from a replay), or a play
// of the recording the page was just given.
inline constexpr int kRequestLesson = 1, kRequestRecording = 2;

// All of it, with the keys by the DOM's KeyboardEvent.code.
std::string pageProtocolJson();

}  // namespace platform
