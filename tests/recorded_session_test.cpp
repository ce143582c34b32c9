// A recorded session's rules, the same for the window, the page and the
// class report: the sink that keeps a whole prefix whatever reaches it twice,
// the verdict on replaying, the check of a whole recording, and the file's
// name and start time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/files/recording_file.h"
#include "recording/file_name.h"
#include "recording/local_time.h"
#include "recording/session_sink.h"
#include "recording/verdict.h"
#include "recording/whole_check.h"

namespace {

using Appended = recording::SessionSink::Appended;

// Keeps sessions in a map and supplies the three steps that append() builds on: how much is held,
// whether an overlap is alike, and adding bytes. The choice among the Appended results is left to
// the base class, which is what the tests check.
class MemorySink final : public recording::SessionSink {
 public:
  // The transparent std::less<> lets find() take a string_view without building a string.
  std::map<std::string, std::string, std::less<>> sessions;
  bool full = false;
  bool compares = false;  // as a sink fed from outside

 protected:
  // An unknown session counts as holding 0 bytes, so its first piece must start at offset 0.
  std::uint64_t held(std::string_view id) const override {
    const auto found = sessions.find(id);
    return found == sessions.end() ? 0 : found->second.size();
  }
  bool holdsAlike(std::string_view id, std::uint64_t offset, std::string_view bytes) const override {
    // Without compares, any overlap counts as alike and the map is not searched. With it, the
    // session must exist and offset must lie within its text, since find's result is used
    // directly.
    return !compares || sessions.find(id)->second.compare(offset, bytes.size(), bytes) == 0;
  }
  bool add(std::string_view id, std::string_view bytes) override {
    // Returns before touching the map, so a failed add leaves the session as it was.
    if (full) return false;
    // Adds at the end without looking at offsets, so the overlap must have been cut off before.
    sessions[std::string(id)] += bytes;
    return true;
  }
};

TEST(SessionSink, KeepsAWholePrefixOfEachSessionWhateverComesTwiceOrOutOfTurn) {
  MemorySink sink;
  struct Case {
    const char* id;
    std::uint64_t offset;
    const char* bytes;
    Appended expected;
    const char* heldAfter;
  } cases[] = {
      {"a", 0, "# head\n", Appended::kAppended, "# head\n"},
      {"a", 0, "# head\n", Appended::kHadThem, "# head\n"},           // a retry
      {"a", 20, "9 1 1 0\n", Appended::kGap, "# head\n"},             // a piece lost before it
      {"a", 7, "5 1 1 0\n", Appended::kAppended, "# head\n5 1 1 0\n"},
      {"a", 11, "1 0\n6 1 1 1\n", Appended::kAppended, "# head\n5 1 1 0\n6 1 1 1\n"},  // overlapping: the rest
      {"a", 3, "ad\n", Appended::kHadThem, "# head\n5 1 1 0\n6 1 1 1\n"},
      {"b", 1, "x", Appended::kGap, ""},                              // each session counts alone
      {"b", 0, "# b\n", Appended::kAppended, "# b\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sink.append(c.id, c.offset, c.bytes), c.expected) << c.id << " at " << c.offset;
    EXPECT_EQ(sink.sessions[c.id], c.heldAfter) << c.id << " at " << c.offset;
  }
  sink.full = true;
  // Session b holds the 4 bytes of "# b\n", so offset 4 is in turn and the failure can only come
  // from add.
  EXPECT_EQ(sink.append("b", 4, "7 1 1 0\n"), Appended::kFailed);
}

// A sink that compares refuses bytes repeating an offset with others, before
// it takes anything past what it holds.
TEST(SessionSink, AComparingSinkRefusesAnOverlapThatDiffers) {
  MemorySink sink;
  sink.compares = true;
  // 7 bytes of header and 8 of event line, 15 in all. The empty piece at 15 therefore touches the
  // end, with nothing to compare or add.
  const std::string held = "# head\n5 1 1 0\n";
  sink.sessions["a"] = held;
  const struct {
    std::uint64_t offset;
    const char* bytes;
    Appended expected;
  } cases[] = {
      {3, "ead\n", Appended::kHadThem},
      {3, "ad\n", Appended::kDiffers},
      {7, "5 1 1 1\n6 1 1 0\n", Appended::kDiffers},
      {15, "", Appended::kHadThem},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sink.append("a", c.offset, c.bytes), c.expected) << c.bytes;
    // Checked after each row, as the piece at offset 7 differs in its first line but also brings a
    // new second one, which must not get in.
    EXPECT_EQ(sink.sessions["a"], held) << c.bytes;
  }
  // An overlap that agrees is still taken: 4 bytes match from offset 11 and the 8 after them are
  // added.
  EXPECT_EQ(sink.append("a", 11, "1 0\n6 1 1 1\n"), Appended::kAppended);
  EXPECT_EQ(sink.sessions["a"], held + "6 1 1 1\n");
}

// The window's file is such a sink: its own header again, or a line it has,
// does not double in the file.
TEST(SessionSink, TheWindowsRecordingFileTakesNothingTwice) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("recorded-session-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string name = (dir / "r.txt").string();
  const recording::RecordingHeader header{"pupil", "2026-12-24T09:40:12+09:00", "1.0.0", "0123456789abcdef"};
  std::string error;
  auto file = app::RecordingFile::create(name, header, error);
  ASSERT_TRUE(file) << error;
  // The file starts with exactly this text, so its size is the offset of the first event line.
  const std::string head = recording::formatRecordingHeader(header);
  // Times go in as microseconds and are written as milliseconds: 5000 becomes the 5 at the start
  // of the line.
  file->pointerPushed(5000, {300, 311, 1});
  EXPECT_EQ(file->append(name, 0, head), Appended::kHadThem);
  EXPECT_EQ(file->append(name, head.size(), "5 300 311 1\n"), Appended::kHadThem);
  // The header and one 12-byte line are held, so an offset 100 past the header leaves a hole.
  EXPECT_EQ(file->append(name, head.size() + 100, "9 1 1 0\n"), Appended::kGap);
  file->ended(6000);
  EXPECT_EQ(file->finish(), "");
  std::stringstream text;
  text << std::ifstream(name).rdbuf();
  EXPECT_EQ(text.str(), head + "5 300 311 1\n6 close\n");
  std::filesystem::remove_all(dir);
}

TEST(Verdict, OnlyARecordingOfAnotherFingerprintMayReplayOtherwise) {
  using recording::Replays;
  const std::optional<recording::RecordingHeader> none;
  // A header with an empty fingerprint gives the same verdict as no header at all.
  const recording::RecordingHeader handWritten{"", "", "", ""}, same{"p", "t", "1.0.0", "00000000000000aa"},
      other{"p", "t", "0.9.0", "00000000000000bb"};
  EXPECT_EQ(recording::replaysHere(none, "00000000000000aa"), Replays::kUnknown);
  EXPECT_EQ(recording::replaysHere(handWritten, "00000000000000aa"), Replays::kUnknown);
  EXPECT_EQ(recording::replaysHere(same, "00000000000000aa"), Replays::kAlike);
  EXPECT_EQ(recording::replaysHere(other, "00000000000000aa"), Replays::kMayDiffer);
  EXPECT_EQ(recording::mayDifferMessage("old.txt", other, "00000000000000aa"),
            "old.txt: recorded by equidistant 0.9.0 (fingerprint 00000000000000bb), which may replay differently on "
            "this equidistant " EQUIDISTANT_VERSION " (fingerprint 00000000000000aa)");
}

class Bytes final : public recording::RewindableSource {
 public:
  explicit Bytes(std::string text) : text_(std::move(text)) {}
  // Copies what fits and returns 0 once the text is used up, which marks the end.
  long read(char* into, std::size_t size) override {
    const std::size_t n = std::min(size, text_.size() - pos_);
    std::copy_n(text_.data() + pos_, n, into);
    pos_ += n;
    return long(n);
  }
  std::string error() const override { return {}; }
  bool rewind() override {
    pos_ = 0;
    return true;
  }

 private:
  std::string text_;
  std::size_t pos_ = 0;
};

TEST(WholeCheck, TellsTheCloseAndTheHeaderAndLeavesTheSourceAtItsStart) {
  Bytes good("# equidistant recording\n# pupil: 花子\n100 300 311 1\n2500 close\n");
  std::string error;
  const auto checked = recording::checkWholeRecording(good, "r.txt", error);
  ASSERT_TRUE(checked) << error;
  // The close line's 2500 milliseconds, in microseconds.
  EXPECT_EQ(checked->closeAt, 2'500'000);
  EXPECT_EQ(checked->header->pupil, "花子");
  char first[2];
  // Getting the first two bytes again proves that the check rewound the source, so a caller can go
  // on to read it from the start.
  EXPECT_EQ(good.read(first, 2), 2);
  EXPECT_EQ(std::string(first, 2), "# ");

  for (const auto& [text, message] : {std::pair{"100 1 1 1\n50 1 1 0\n", "r.txt:2: time 50 is before 100"},
                                      std::pair{"\x89PNG\r\n\x1a\n", "r.txt: not a recording file"}}) {
    Bytes bad(text);
    EXPECT_FALSE(recording::checkWholeRecording(bad, "r.txt", error));
    EXPECT_EQ(error, message);
  }
}

// In a fixed zone, so that the names hold the same digits on every machine.
class InZone : public testing::Test {
 protected:
  // The C library takes up a changed TZ for certain only after tzset, so the two calls belong
  // together.
  static void zone(const char* tz) {
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  // TZ belongs to the whole process; left set, it would reach the tests that run later.
  void TearDown() override {
    ::unsetenv("TZ");
    ::tzset();
  }
  static constexpr std::time_t kStart = 1798072812;  // 2026-12-24T00:40:12Z
};

TEST_F(InZone, TheStartIsLocalTimeWithItsZone) {
  // In a POSIX TZ string the sign counts westward, so JST-9 is nine hours ahead of UTC and NST3:30
  // three and a half behind, which here falls on the day before.
  zone("JST-9");
  EXPECT_EQ(recording::localTimeWithZone(kStart), "2026-12-24T09:40:12+09:00");
  zone("NST3:30");
  EXPECT_EQ(recording::localTimeWithZone(kStart), "2026-12-23T21:10:12-03:30");
}

TEST_F(InZone, AFileNameHoldsTheStartToTheSecondAndThePupilSafeOnAnyFileSystem) {
  zone("JST-9");
  // Both long names are 135 bytes, but each kana takes 3. The cut comes at 40 characters, so 120
  // bytes of kana stay and 40 of the x's: the limit counts characters and never splits one.
  const std::string longName(45 * 3, 'x');
  std::string longKana;
  for (int i = 0; i < 45; ++i) longKana += "あ";
  // A space and the control character after it become one underscore, dots and spaces at the ends
  // go, and a name with nothing usable leaves no part of its own. The counter shows from 2 on.
  struct Case {
    std::string pupil;
    int counter;
    std::string name;
  } cases[] = {
      {"山田 花子", 1, "equidistant-2026-12-24-094012-山田_花子.txt"},
      {"山田　花子", 1, "equidistant-2026-12-24-094012-山田_花子.txt"},  // the ideographic space
      {"a/b\\c:d*e?f\"g<h>i|j\tk", 1, "equidistant-2026-12-24-094012-a_b_c_d_e_f_g_h_i_j_k.txt"},
      {"..隠し . ", 1, "equidistant-2026-12-24-094012-隠し.txt"},
      {"a \x1b[2J", 1, "equidistant-2026-12-24-094012-a_[2J.txt"},
      {"\xff\xfe", 1, "equidistant-2026-12-24-094012.txt"},
      {"", 3, "equidistant-2026-12-24-094012-3.txt"},
      {"花子", 2, "equidistant-2026-12-24-094012-花子-2.txt"},
      {longKana, 1, "equidistant-2026-12-24-094012-" + longKana.substr(0, 40 * 3) + ".txt"},
      {longName, 1, "equidistant-2026-12-24-094012-" + longName.substr(0, 40) + ".txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(recording::recordingFileName(kStart, c.pupil, c.counter), c.name) << c.pupil;
}

}  // namespace
