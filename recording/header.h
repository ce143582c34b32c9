#pragma once
// The header a recording starts with, as comment lines that the script
// reader skips, so a recording is still a script:
//   # equidistant recording
//   # pupil: 山田 花子
//   # started: 2026-12-24T09:40:12+09:00
//   # version: 1.0.0
//   # fingerprint: 5be8c3f0d1a27e94
// The fingerprint is a hash of all that exact replay depends on (the lesson
// clock's costs, the pointer's rules and their constants, the lesson): a
// recording whose fingerprint differs from the program's may replay
// differently, and the program says so.
#include <optional>
#include <string>
#include <string_view>

namespace recording {

struct RecordingHeader {
  std::string pupil;
  std::string started;  // ISO 8601, to the second, with the zone
  std::string version;  // of the program that recorded
  std::string fingerprint;
};

// The header's lines. Control characters in the values become spaces, so a
// value stays on its line.
std::string formatRecordingHeader(const RecordingHeader& header);
// The header that `text`, a recording's first bytes, starts with (after a
// byte order mark); nothing for a script without one.
std::optional<RecordingHeader> parseRecordingHeader(std::string_view text);
// How many first bytes of a recording hold its header at most.
inline constexpr std::size_t kHeaderBytes = 4096;

// 16 hexadecimal digits of the 64-bit FNV-1a hash of `description`.
std::string fingerprintOf(std::string_view description);

}  // namespace recording
