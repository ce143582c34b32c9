// The class report on three pupils whose searches are known: one who finds
// the centre, one with no header who never comes near, and a file that is no
// recording at all; and a pupil with two sessions, one still open, which the
// report reads and tells of.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/class_report/class_page.h"
#include "app/class_report/class_report.h"
#include "app/class_report/report_row.h"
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
  ASSERT_EQ(rows.size(), 4u);  // the header row, the pupils by name, and the file that could not be read
  EXPECT_EQ(rows[0], (std::vector<std::string>{"pupil", "files", "started", "duration_s", "presses", "erases",
                                                "beeping_presses", "first_beep_s", "items", "closest",
                                                "unfinished", "version_ok", "error", "status", "items_named"}));
  const auto& h = rows[2];
  EXPECT_EQ(h[0], "花子");
  EXPECT_EQ(h[2], "2026-12-24 09:40:12");  // in its own zone, the only one: as a spreadsheet reads a time
  EXPECT_NEAR(std::stod(h[3]), 10.0, 0.01);
  EXPECT_EQ(h[4], "3");
  EXPECT_EQ(h[5], "1");
  EXPECT_EQ(h[6], "1");
  EXPECT_NEAR(std::stod(h[7]), 1.0, 0.05);
  EXPECT_EQ(h[8], "5 6 7 1");
  EXPECT_LT(std::stod(h[9]), 1.0);
  EXPECT_EQ(h[10], "0");
  EXPECT_EQ(h[11], "1");
  EXPECT_EQ(h[13], "見つけた");
  EXPECT_EQ(h[14], "5 三角形→6 垂直２→7 移動左→1 点のみ");
  EXPECT_EQ(rows[3][0], "");
  EXPECT_NE(rows[3][12].find("photo.txt: not a recording file"), std::string::npos);
  EXPECT_EQ(rows[3].size(), 15u);
  const auto& t = rows[1];
  EXPECT_EQ(t[0], "taro.txt");
  EXPECT_EQ(t[2], "");  // no header, no start
  EXPECT_EQ(t[6], "0");
  EXPECT_EQ(t[7], "");
  EXPECT_NEAR(std::stod(t[9]), std::hypot(600 - 300, 420 / 1.09 - 285), 1.0);
  EXPECT_EQ(t[11], "0");
  EXPECT_EQ(t[13], "手助けを");
  EXPECT_EQ(t[14], "");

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
  EXPECT_EQ(errors.str(), "equidistant: " + (dir_ / "in" / "hayami-2.txt.partial").string() +
                              " is a session not closed (still under way, or its run ended abruptly): read up to its "
                              "last whole line\n");
  const auto rows = csvRows(readAll(dir_ / "out" / "class.csv"));
  ASSERT_EQ(rows.size(), 3u);
  const auto& hayami = rows[1];
  EXPECT_EQ(hayami[0], "1組01 速水");
  EXPECT_EQ(hayami[1], (dir_ / "in" / "hayami-1.txt").string() + "; " + (dir_ / "in" / "hayami-2.txt.partial").string());
  EXPECT_EQ(hayami[2], "2026-12-24 09:40:12");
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
  EXPECT_NE(page.find("<span class=note>途中まで</span>"), std::string::npos);
  EXPECT_NE(page.find("（中心から遠いまま）: <span class=name>1組02 楓</span><span class=number>2番</span></p>"),
            std::string::npos);
  EXPECT_NE(page.find("開始（UTC+09:00）"), std::string::npos);
}

// 「名前を隠す」 has a number in every place where a name or a file's name
// stands: the lists at the top, the table, the files that could not be read.
TEST(ClassPage, EveryNameAndFileNameCanBeHidden) {
  const auto pupil = [](const char* name, const char* file) {
    app::ReportRow row;
    row.pupil = name;
    row.files = {file};
    row.started = "2026-12-24T09:40:12+09:00";
    return row;
  };
  const app::ReportRow help = pupil("1組02 乱田", "in/1組02-乱田.txt");
  app::ReportRow near = pupil("1組04 諦野", "in/1組04-諦野.txt");
  near.leastSpread = 1.0;
  app::ReportRow found = pupil("速水", "in/速水.txt");
  found.beepingPresses = 1;
  app::ReportRow unread;
  unread.files = {"in/乱田-前.txt"};
  unread.error = "in/乱田-前.txt: not a recording file";
  const std::string page = app::classPage({help, near, found, unread}, "png", "2026-12-24 10:00", {"in"});
  EXPECT_NE(page.find("手助けを</span>（中心から遠いまま）: <span class=name>1組02 乱田</span><span class=number>1番"),
            std::string::npos);
  EXPECT_NE(page.find("<span class=name>1組04 諦野</span><span class=number>2番"), std::string::npos);
  EXPECT_NE(page.find("<span class=number>読めなかった記録 1</span>"), std::string::npos);
  // The switch comes before all it hides, for its style to reach them.
  EXPECT_LT(page.find("<input type=checkbox id=hide-names"), page.find("<h1>"));
  const std::string hidden = std::regex_replace(
      page, std::regex("<span class=name>[^<]*</span>|<div class=file>[^<]*</div>|<span class=file>.*?</span>"), "");
  for (const char* name : {"乱田", "諦野", "速水"}) EXPECT_EQ(hidden.find(name), std::string::npos) << name;
}

TEST(ClassPage, SaysWhenThereWasNothingToReadAndWhere) {
  const std::string none = app::classPage({}, "png", "2026-12-24 10:00", {"/home/先生/記録", "usb"});
  EXPECT_NE(none.find("記録が見つかりませんでした（読んだ場所: /home/先生/記録、usb）。"), std::string::npos) << none;
  app::ReportRow unread;
  unread.files = {"a.txt"};
  unread.error = "a.txt: not a recording file";
  const std::string bad = app::classPage({unread}, "png", "2026-12-24 10:00", {"a.txt"});
  EXPECT_NE(bad.find("読める記録がありませんでした（読んだ場所: a.txt）。読めなかった記録があります"), std::string::npos);
  for (const std::string& page : {none, bad}) {
    EXPECT_EQ(page.find("人分のうち"), std::string::npos);
    EXPECT_EQ(page.find("<table"), std::string::npos);  // nor a picture of no one's search
    EXPECT_EQ(page.find("<figure"), std::string::npos);
  }
}

}  // namespace
