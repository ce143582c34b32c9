/*
 * Copies the sessions of a class store out as separate files. One statement walks the sessions
 * while a second, bound anew to each session's id, streams its chunks in offset order. A file that
 * fails is told and counted and the walk goes on; a database error ends the whole run through the
 * catch.
 */
#include "app/live/live_export.h"

#include <filesystem>
#include <set>

#include "app/live/sqlite_db.h"
#include "app/files/output_file.h"
#include "messages/messages.h"
#include "recording/file_name.h"
#include "session/message_escape.h"

namespace live {

namespace fs = std::filesystem;

std::string classStorePath(const std::string& dataDir) { return (fs::path(dataDir) / "class.sqlite").string(); }

namespace {

// A name in OUTDIR that no earlier session of this export took.
std::string freeName(std::set<std::string>& taken, std::time_t joined, const std::string& pupil) {
  // The loop relies on a new counter giving a new name: when two sessions' names come out alike at
  // counter 1, the second tries counter 2. Names are compared within this export, not with files
  // already in the folder.
  for (int counter = 1;; ++counter) {
    std::string name = recording::recordingFileName(joined, pupil, counter);
    if (taken.insert(name).second) return name;
  }
}

}  // namespace

int exportClass(const std::string& dataDir, const std::string& outDir, std::ostream& errors) {
  const std::string path = classStorePath(dataDir);
  std::error_code missing;
  if (!fs::is_regular_file(path, missing)) {
    errors << messages::fromProgram(
                  messages::filled(_("{0} holds no class (no class.sqlite)"), {session::escapedForMessage(dataDir)}))
           << '\n';
    return 1;
  }
  if (const std::string error = app::makeOutputFolder(outDir); !error.empty()) {
    errors << messages::fromProgram(error) << '\n';
    return 1;
  }
  try {
    SqliteDb db(path, true);
    db.exec("BEGIN");
    SqliteStatement sessions(db, "SELECT id, pupil, joined FROM sessions ORDER BY id");
    SqliteStatement chunks(db, "SELECT bytes FROM chunks WHERE session = ? ORDER BY offset");
    std::set<std::string> taken;
    int failures = 0, written = 0;
    while (sessions.step()) {
      const std::string name = freeName(taken, std::time_t(sessions.integer(2)), sessions.text(1));
      app::OutputFile file;
      std::string error = file.open((fs::path(outDir) / name).string());
      if (error.empty()) {
        chunks.bind(sessions.integer(0));
        while (chunks.step()) file.stream() << chunks.text(0);
        // An error from opening or from committing reaches the same check below, so a session
        // counts as written only after its commit succeeded.
        error = file.commit();
      }
      if (!error.empty()) {
        errors << messages::fromProgram(error) << '\n';
        ++failures;
      } else {
        ++written;
      }
    }
    db.exec("COMMIT");
    errors << messages::filled(_("{0} sessions written into {1}"),
                               {std::to_string(written), session::escapedForMessage(outDir)})
           << '\n';
    // With five sessions and one failed file, the line above tells 4 and the exit code is still 1.
    return failures ? 1 : 0;
  } catch (const SqliteError& e) {
    errors << messages::fromProgram(session::escapedForMessage(e.what())) << '\n';
    return 1;
  }
}

}  // namespace live
