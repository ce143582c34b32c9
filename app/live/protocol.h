#pragma once
// The live class's wire protocol, between `equidistant --live` on the
// teacher's laptop and the pupils' pages (and simulated pupils).
//
// Each session travels as its recording's own bytes (header lines, step
// lines, the close line), in chunks of whole lines at byte offsets; the
// server acknowledges an offset only once it is committed to SQLite.
//
// The page's scripts take the constants they need from here, as
// web/live_protocol.py writes them into live_protocol.js at the build.
//
// Transport: WebSocket text frames of JSON at /live/pupil (the Origin must be
// the server's own or absent); or POST /live/pupil with one JSON message as
// the body, answered with a JSON array of the replies. A POST reply ends with
// the class's state, {"t":"pause"}, {"t":"resume"} or {"t":"end"}, since no
// message can be pushed to it; a WebSocket gets pause/resume/end as they
// happen, and the state after its `joined` when it is not "resume".
//
// Pupil -> server:
//   {"t":"join","code":"K7Q2","pupil":"NAME","session":"ID","fingerprint":"HEX","version":"1.0.0","token":"T"}
//     token omitted on the first join; a rejoin (or a new session of the
//     same pupil) sends the one it got
//   {"t":"append","session":"ID","token":"T","offset":N,"bytes":"whole lines"}
//   {"t":"clock","session":"ID","token":"T","ms":1234.5}   (not stored, no reply)
// Server -> pupil:
//   {"t":"joined","session":"ID","token":"T","acked":M}    send from M on
//   {"t":"refused","reason":"code"|"closed"|"version"|"token"|"limit"|"bad","session":"ID"}
//     the session named when it was refused for its own sake (version,
//     token, closed, limit), so that a client's other sessions can go on
//   {"t":"ack","session":"ID","offset":M}                  [0, M) is stored
//   {"t":"resend","session":"ID","offset":M}               send from M
//   {"t":"pause"}, {"t":"resume"}, {"t":"end"}
// "bad": a message that is not one of the above; "limit": the pupil has
// too many sessions, or it sent the same refused chunk twice (the
// WebSocket is then closed).
//
// Offset rules, stored length L, a chunk at offset O of B bytes:
//   O == L: its lines are checked, appended, and acked L+B after the commit;
//   O < L, the overlap equal to what is stored: only the rest is appended
//     (nothing new: ack L);
//   O < L, the overlap differs, or O > L: nothing stored, resend L;
//   a chunk not ending in a newline, a line the script checker refuses, a
//   chunk, line or session over its limit: nothing stored, resend L.
#include <cstddef>
#include <string_view>

#include "session/script.h"

namespace live {

inline constexpr std::string_view kPupilPath = "/live/pupil";

// A chunk's bytes, decoded.
inline constexpr std::size_t kLongestChunk = 64 * 1024;
// What a client sends: chunks well under the limit, and no more bytes
// unacknowledged than a window, so that a break resends little.
inline constexpr std::size_t kClientChunk = kLongestChunk / 4;
inline constexpr std::size_t kClientWindow = 4 * kClientChunk;
// A line, before its newline: the script's own limit.
inline constexpr std::size_t kLongestLine = session::kLongestScriptLine;
// A session: hours of a lesson moved on without a pause.
inline constexpr long long kLongestSession = 16LL * 1024 * 1024;
// Sessions one pupil (one token) may start in a class.
inline constexpr int kMostSessionsPerPupil = 64;
// One message as it travels: a chunk with every byte escaped as \uXXXX, and room.
inline constexpr std::size_t kLongestMessage = 6 * kLongestChunk + 4096;
// The longest pupil's name, session id, version or fingerprint taken at a join.
inline constexpr std::size_t kLongestField = 256;

}  // namespace live
