/*
 * Compares a recording's fingerprint with the one passed in and words the message for a mismatch.
 */
#include "recording/verdict.h"

#include "messages/messages.h"
#include "session/message_escape.h"

namespace recording {

Replays replaysHere(const std::optional<RecordingHeader>& header, std::string_view fingerprint) {
  // With no header or an empty fingerprint there is nothing to compare, so neither counts as a
  // difference.
  if (!header || header->fingerprint.empty()) return Replays::kUnknown;
  return header->fingerprint == fingerprint ? Replays::kAlike : Replays::kMayDiffer;
}

std::string mayDifferMessage(std::string_view shownName, const RecordingHeader& header, std::string_view fingerprint) {
  return std::string(shownName) + ": " +
         messages::filled(_("recorded by equidistant {0} (fingerprint {1}), which may replay differently on this "
                            "equidistant {2} (fingerprint {3})"),
                          {session::escapedForMessage(header.version), session::escapedForMessage(header.fingerprint),
                           EQUIDISTANT_VERSION, std::string(fingerprint)});
}

}  // namespace recording
