#pragma once
// Where a session's recording goes as it is made: the window's file
// (app/files/recording_file.h), the page's store (web/session_store.js), and a live
// class's copy of each pupil's session (app/live/class_store.h). A producer
// appends the recording's bytes at the offset it counts from the recording's
// first byte, under the session's id; the sink keeps a whole prefix of each
// session, whatever reaches it twice or out of turn:
// - bytes it holds already, sent again at the same offset (a retry after an
//   answer that was lost), change nothing;
// - bytes that would leave a gap after what it holds are refused, so that a
//   lost piece is sent again rather than skipped.
// A recording is only appended to: the bytes at an offset never change, so a
// sink its own program feeds (the window's file, the page's store) takes
// what comes again as what it holds, without reading it back. A sink fed
// from outside (a live class's, over the network) compares them, and
// refuses bytes that repeat an offset with other bytes.
#include <cstdint>
#include <string_view>

namespace recording {

class SessionSink {
 public:
  enum class Appended {
    kAppended,  // all of it, or the part past what the sink held
    kHadThem,   // every byte was held already
    kGap,       // it starts past the end of what the sink holds: refused
    kDiffers,   // what it repeats of the held bytes is not what is held: refused
    kFailed,    // the sink could not keep them (a full disk), or would not (bytes it refuses)
  };

  virtual ~SessionSink() = default;

  Appended append(std::string_view sessionId, std::uint64_t offset, std::string_view bytes);

 protected:
  // How many bytes of the session the sink holds: 0 for one it never saw.
  virtual std::uint64_t held(std::string_view sessionId) const = 0;
  // Whether the sink holds `bytes` at `offset` (they end at or before what
  // it holds). Only a sink fed from outside needs to look.
  virtual bool holdsAlike(std::string_view /*sessionId*/, std::uint64_t /*offset*/,
                          std::string_view /*bytes*/) const {
    return true;
  }
  // Keeps `bytes` after them; false if it could not or would not.
  virtual bool add(std::string_view sessionId, std::string_view bytes) = 0;
};

}  // namespace recording
