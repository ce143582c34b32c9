// The class report on three pupils whose searches are known: one who finds
// the centre, one with no header who never comes near, and a file that is no
// recording at all; a pupil with two sessions, one still open; a recording
// read up to its last whole line; and a row handed over as bytes, as the
// page's workers hand it to the page.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/class_report/class_report.h"
#include "app/class_report/pupil_rows.h"
#include "app/class_report/row_bytes.h"
#include "app/class_report/whole_lines.h"
#include "app/run/replay_fingerprint.h"
#include "messages/messages.h"
#include "recording/header.h"
#include "session/script.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The CSV's rows as fields (none of ours is quoted).
std::vector<std::vector<std::string>> csvRows(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(csv.substr(3));  // the byte order mark
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string field; std::getline(cells, field, ',');) fields.push_back(field);
    if (line.back() == ',') fields.emplace_back();
    rows.push_back(fields);
  }
  return rows;
}

class ClassReport : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("class_report_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "in");
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / "in" / name, std::ios::binary) << text;
    return dir_ / "in" / name;
  }
  fs::path dir_;
};

TEST_F(ClassReport, TellsWhoFoundTheCentreAndHowAndListsWhatItCouldNotRead) {
  const std::string hanako =
      recording::formatRecordingHeader({"花子", "2026-12-24T09:40:12+09:00", "1.0.0", app::replayFingerprint()}) +
      "1000 300 311 1\n1100 300 311 0\n"   // on the centre (300, 285): it beeps
      "2000 100 327 1\n2100 100 327 0\n"   // far from it
      "3000 200 400 2\n3100 200 400 0\n"   // an erase
      "4000 200 5 1\n4100 200 5 0\n"       // item 5, the triangle
      "5000 250 5 1\n5100 250 5 0\n"       // item 6, the bisectors
      "6000 330 5 1\n6100 330 5 0\n"       // item 7: A moves left
      "6400 10 5 1\n6500 10 5 0\n"         // item 1 again, A where it stopped
      "8000 300 311 1\n8100 300 311 0\n"   // a probe with A elsewhere
      "10000 close\n";
  write("hanako.txt", hanako);
  write("taro.txt", "500 600 420 1\n600 600 420 0\n3000 close\n");
  write("photo.txt", "\x89PNG\r\n\x1a\n");

  std::ostringstream errors;
  EXPECT_EQ(app::makeClassReport((dir_ / "out").string(), {(dir_ / "in").string()}, errors), 1);
  EXPECT_NE(errors.str().find("photo.txt: not a recording file"), std::string::npos) << errors.str();

  const auto rows = csvRows(readAll(dir_ / "out" / "class.csv"));
  ASSERT_EQ(rows.size(), 4u);  // the header row and the three files, in order
  EXPECT_EQ(rows[0], (std::vector<std::string>{"pupil", "files", "started", "duration_s", "presses", "erases",
                                                "beeping_presses", "first_beep_s", "items", "closest",
                                                "unfinished", "version_ok", "error"}));
  const auto& h = rows[1];
  EXPECT_EQ(h[0], "花子");
  EXPECT_EQ(h[2], "2026-12-24T09:40:12+09:00");
  EXPECT_NEAR(std::stod(h[3]), 10.0, 0.01);
  EXPECT_EQ(h[4], "3");
  EXPECT_EQ(h[5], "1");
  EXPECT_EQ(h[6], "1");
  EXPECT_NEAR(std::stod(h[7]), 1.0, 0.05);
  EXPECT_EQ(h[8], "5 6 7 1");
  EXPECT_LT(std::stod(h[9]), 1.0);
  EXPECT_EQ(h[10], "0");
  EXPECT_EQ(h[11], "1");
  EXPECT_EQ(rows[2][0], "");
  EXPECT_NE(rows[2][12].find("photo.txt: not a recording file"), std::string::npos);
  const auto& t = rows[3];
  EXPECT_EQ(t[0], "taro.txt");
  EXPECT_EQ(t[6], "0");
  EXPECT_EQ(t[7], "");
  EXPECT_NEAR(std::stod(t[9]), std::hypot(600 - 300, 420 / 1.09 - 285), 1.0);
  EXPECT_EQ(t[11], "0");

  const std::string page = readAll(dir_ / "out" / "index.html");
  for (const char* expected : {"花子", "taro.txt", "photo.txt", "見つけた", "手助けを", "版の記載なし", "（1 点）"})
    EXPECT_NE(page.find(expected), std::string::npos) << expected;
  const std::string png = readAll(dir_ / "out" / "class.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x05\x00\0\0\x03\x20", 8));  // 1280 x 800
}

// The teacher's case: 速水 found the centre, pressed 終了, started again and
// had not found it when the files were copied, the second session still
// open and cut in the middle of a line. Another pupil's session stays apart.
TEST_F(ClassReport, APupilsSessionsMakeOneRowAndAnOpenSessionIsReadToItsLastWholeLine) {
  const auto header = [](const char* pupil, const char* started) {
    return recording::formatRecordingHeader({pupil, started, "1.0.0", app::replayFingerprint()});
  };
  write("hayami-2.txt.partial", header("1組01 速水", "2026-12-24T10:05:00+09:00") +
                                    "1000 100 327 1\n1100 100 327 0\n"  // far from the centre
                                    "2000 200 5 1\n2100 200 5 0\n"      // item 5
                                    "3000 310 3");                          // cut: the copy came mid-line
  write("hayami-1.txt", header("1組01 速水", "2026-12-24T09:40:12+09:00") +
                            "1000 300 311 1\n1100 300 311 0\n"  // on the centre: it beeps
                            "3000 close\n");
  write("kaede.txt", header("1組02 楓", "2026-12-24T09:41:00+09:00") + "1000 600 420 1\n1100 600 420 0\n3000 close\n");

  std::ostringstream errors;
  EXPECT_EQ(app::makeClassReport((dir_ / "out").string(), {(dir_ / "in").string()}, errors), 0) << errors.str();
  const auto rows = csvRows(readAll(dir_ / "out" / "class.csv"));
  ASSERT_EQ(rows.size(), 3u);
  const auto& hayami = rows[1];
  EXPECT_EQ(hayami[0], "1組01 速水");
  EXPECT_EQ(hayami[1], (dir_ / "in" / "hayami-1.txt").string() + "; " + (dir_ / "in" / "hayami-2.txt.partial").string());
  EXPECT_EQ(hayami[2], "2026-12-24T09:40:12+09:00");
  EXPECT_EQ(hayami[4], "2");  // a press in each
  EXPECT_EQ(hayami[6], "1");
  EXPECT_EQ(hayami[8], "5");
  EXPECT_LT(std::stod(hayami[9]), 1.0);
  EXPECT_EQ(hayami[10], "1");
  // The first session's 3 s and the open one's, to a second after its last whole line.
  EXPECT_NEAR(std::stod(hayami[3]), 3.0 + 3.1, 0.01);
  EXPECT_EQ(rows[2][0], "1組02 楓");
  EXPECT_EQ(rows[2][10], "0");

  const std::string page = readAll(dir_ / "out" / "index.html");
  EXPECT_NE(page.find("中心を見つけた（音が鳴った）のは 1 人です"), std::string::npos);
  EXPECT_NE(page.find("記録 2 人分"), std::string::npos);
  EXPECT_NE(page.find("<div class=note>途中まで</div>"), std::string::npos);
  EXPECT_NE(page.find("（中心から遠いまま）: 1組02 楓</p>"), std::string::npos);
}

// A source that can be read again, over a text.
class Text final : public recording::RewindableSource {
 public:
  explicit Text(std::string text) : text_(std::move(text)) {}
  long read(char* into, std::size_t size) override {
    const std::size_t n = std::min(size, text_.size() - at_);
    std::copy_n(text_.data() + at_, n, into);
    at_ += n;
    return long(n);
  }
  std::string error() const override { return {}; }
  bool rewind() override {
    at_ = 0;
    return true;
  }

 private:
  std::string text_;
  std::size_t at_ = 0;
};

TEST(WholeLines, HandOutTheWholeLinesAndTellWhetherTheCloseCameLast) {
  const std::string bigLine(3 * session::kLongestScriptLine, '0');
  const struct {
    std::string recording, read;
    bool closed;
  } cases[] = {
      {"1 2 3 0\n5 close\n", "1 2 3 0\n5 close\n", true},
      {"1 2 3 0\n5 close", "1 2 3 0\n5 close", true},  // the close without its newline is whole
      {"1 2 3 0\n5 close # done\n# the end\n\n", "1 2 3 0\n5 close # done\n# the end\n\n", true},
      {"1 2 3 0\n", "1 2 3 0\n", false},
      {"1 2 3 0\n5 2 3", "1 2 3 0\n", false},  // cut in the middle of a line
      {"1 2 3 0\n5 clo", "1 2 3 0\n", false},
      {"", "", false},
      {bigLine, bigLine, false},  // no line at all: the script's reader finds the fault
  };
  for (const auto& c : cases) {
    app::WholeLines lines(std::make_unique<Text>(c.recording));
    for (int pass = 0; pass < 2; ++pass) {
      std::string read;
      char chunk[7];  // small reads, across the lines' ends
      for (long got; (got = lines.read(chunk, sizeof chunk)) > 0;) read.append(chunk, std::size_t(got));
      EXPECT_EQ(read, c.read) << c.recording.substr(0, 40);
      EXPECT_EQ(lines.closed(), c.closed) << c.recording.substr(0, 40);
      ASSERT_TRUE(lines.rewind());
    }
  }
}

TEST(PupilRows, SessionsOfOnePupilFollowOneAnotherInTime) {
  const auto session = [](const char* file, const char* started, double durationS, int presses) {
    app::ReportRow row;
    row.files = {file};
    row.pupil = "花子";
    row.started = started;
    row.durationS = durationS;
    row.presses = presses;
    row.thumbnailPng = file;
    return row;
  };
  app::ReportRow later = session("b.txt", "2026-12-24T10:00:00+09:00", 100, 4);
  later.versionOk = true;
  later.beepingPresses = 1;
  later.firstBeepS = 30;
  later.items = {2};
  later.closest = 0.5;
  later.leastSpread = 10;
  app::ReportRow earlier = session("a.txt", "2026-12-24T09:00:00+09:00", 60, 3);
  earlier.recordedVersion = "0.9";
  earlier.items = {5, 6};
  earlier.closest = 20;
  earlier.leastSpread = 5000;
  app::ReportRow unread;
  unread.files = {"c.txt"};
  unread.error = "c.txt:1: no";
  const std::vector<app::ReportRow> rows = app::pupilRows({later, unread, earlier});
  ASSERT_EQ(rows.size(), 2u);
  const app::ReportRow& r = rows[0];
  EXPECT_EQ(r.files, (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_EQ(r.started, earlier.started);
  EXPECT_FALSE(r.versionOk);
  EXPECT_EQ(r.recordedVersion, "0.9");
  EXPECT_EQ(r.durationS, 160);
  EXPECT_EQ(r.presses, 7);
  EXPECT_EQ(r.beepingPresses, 1);
  EXPECT_EQ(r.firstBeepS, 60 + 30);  // in the lesson time of the sessions one after another
  EXPECT_EQ(r.items, (std::vector<int>{5, 6, 2}));
  EXPECT_EQ(r.closest, 0.5);
  EXPECT_EQ(r.leastSpread, 10);
  EXPECT_EQ(r.thumbnailPng, "b.txt");
  EXPECT_EQ(rows[1].error, unread.error);

  // The page's session saved twice, the first copy while it was still open:
  // one session, counted once as its fuller copy, both files listed.
  app::ReportRow open = session("b-early.txt.partial", later.started.c_str(), 40, 2);
  open.unfinished = true;
  const std::vector<app::ReportRow> copies = app::pupilRows({earlier, open, later});
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].files, (std::vector<std::string>{"a.txt", "b-early.txt.partial", "b.txt"}));
  EXPECT_EQ(copies[0].durationS, 160);
  EXPECT_EQ(copies[0].presses, 7);
  EXPECT_FALSE(copies[0].unfinished);
  // Another session begun in the same second, which found the centre where
  // the longer did not: two sessions, whatever their start says.
  app::ReportRow found = session("b-found.txt", later.started.c_str(), 2, 1);
  found.beepingPresses = 2;
  EXPECT_EQ(app::pupilRows({found, later})[0].durationS, 102);
}

TEST(RowBytes, ARowComesBackExactlyAndDamagedBytesAreRefused) {
  app::ReportRow row;
  row.files = {"12:3:ク,ラス\n.txt", "b.txt.partial"};
  row.unfinished = true;
  row.leastSpread = 2999.5;
  row.pupil = "花子";
  row.started = "2026-12-24T09:40:12+09:00";
  row.recordedVersion = "1.0.0";
  row.versionOk = true;
  row.durationS = 2700.0005;  // needs every bit of a double
  row.presses = 412;
  row.erases = 3;
  row.beepingPresses = 2;
  row.firstBeepS = 0.1 + 0.2;
  row.items = {5, 6, 7, 1};
  row.probesElsewhere = 9;
  const std::string bytes = app::rowBytes(row);
  const std::optional<app::ReportRow> back = app::rowFromBytes(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->files, row.files);
  EXPECT_TRUE(back->unfinished);
  EXPECT_EQ(back->leastSpread, row.leastSpread);
  EXPECT_EQ(back->pupil, row.pupil);
  EXPECT_EQ(back->started, row.started);
  EXPECT_EQ(back->recordedVersion, row.recordedVersion);
  EXPECT_TRUE(back->versionOk);
  EXPECT_EQ(back->durationS, row.durationS);
  EXPECT_EQ(back->firstBeepS, row.firstBeepS);
  EXPECT_FALSE(back->closest);
  EXPECT_EQ(back->items, row.items);
  EXPECT_EQ(app::classCsv({*back}), app::classCsv({row}));

  app::ReportRow unread;
  unread.files = {"bad.txt"};
  unread.error = "bad.txt:2: time 50 is before 100";
  EXPECT_EQ(app::classCsv({*app::rowFromBytes(app::rowBytes(unread))}), app::classCsv({unread}));

  for (const std::string& damaged : {bytes.substr(0, bytes.size() - 1), bytes + "0:", std::string("x") + bytes})
    EXPECT_FALSE(app::rowFromBytes(damaged)) << damaged;
}

}  // namespace
