/*
 * Turns one recording into facts, and facts into a report row. gatherFacts reads the lines twice:
 * once to check them, then through the player that replays the lesson. An error from either pass
 * ends up in PupilFacts, and rowOf then passes on the file and the error alone.
 */
#include "app/class_report/pupil_facts.h"

#include <filesystem>
#include <utility>

#include "app/class_report/facts_gathering.h"
#include "app/class_report/whole_lines.h"
#include "app/run/lesson_run.h"
#include "recording/verdict.h"
#include "recording/whole_check.h"
#include "session/headless_player.h"

namespace app {

std::string PupilFacts::pupil() const {
  if (header && !header->pupil.empty()) return header->pupil;
  return std::filesystem::path(file).filename().string();
}

PupilFacts gatherFacts(std::unique_ptr<recording::RewindableSource> source, const std::string& name,
                       const std::string& fingerprint) {
  PupilFacts facts;
  facts.file = name;
  auto lines = std::make_unique<WholeLines>(std::move(source));
  // Keeps hold of the lines as WholeLines, since the check and closed() need them before the
  // player takes ownership.
  WholeLines& read = *lines;
  std::optional<recording::CheckedRecording> check = recording::checkWholeRecording(read, name, facts.error);
  if (!check) return facts;
  facts.header = std::move(check->header);
  facts.versionOk = recording::replaysHere(facts.header, fingerprint) == recording::Replays::kAlike;
  // Asked after the check has read the lines, so that closed() speaks of the whole recording.
  facts.unfinished = name.ends_with(".partial") || !read.closed();
  session::HeadlessPlayer player(std::move(lines), name);
  lesson::Lesson lesson;
  // Hooked up twice: the lesson reports to it as its events, the run as its input recorder.
  FactsGathering gathering(facts);
  lesson.events = &gathering;
  const RunResult result = runLesson(lesson, player, nullptr, &gathering);
  // Facts gathered before a failed replay stay here, but rowOf drops them.
  if (!player.error().empty()) facts.error = player.error();
  // From microseconds: 90500000 gives 90.5.
  facts.durationS = double(result.endedAt) / 1e6;
  facts.lastScreen = result.screen;
  return facts;
}

ReportRow rowOf(const PupilFacts& facts) {
  ReportRow row;
  row.files = {facts.file};
  row.error = facts.error;
  if (!row.error.empty()) return row;
  row.pupil = facts.pupil();
  if (facts.header) {
    row.started = facts.header->started;
    row.recordedVersion = facts.header->version;
  }
  row.versionOk = facts.versionOk;
  row.unfinished = facts.unfinished;
  row.durationS = facts.durationS;
  row.presses = facts.presses;
  row.erases = facts.erases;
  row.beepingPresses = facts.beepingPresses;
  row.firstBeepS = facts.firstBeepS;
  row.items = facts.items;
  row.closest = facts.closest;
  row.leastSpread = facts.leastSpread;
  row.probesElsewhere = facts.probesElsewhere;
  return row;
}

}  // namespace app
