// The class report on three pupils whose searches are known: one who finds
// the centre, one with no header who never comes near, and a file that is no
// recording at all; and a row handed over as bytes, as the page's workers
// hand it to the page.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/class_report/class_report.h"
#include "app/class_report/row_bytes.h"
#include "app/replay_fingerprint.h"
#include "recording/header.h"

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
  EXPECT_EQ(rows[0], (std::vector<std::string>{"pupil", "file", "started", "duration_s", "presses", "erases",
                                                "beeping_presses", "first_beep_s", "items", "closest",
                                                "version_ok", "error"}));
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
  EXPECT_EQ(h[10], "1");
  EXPECT_EQ(rows[2][0], "");
  EXPECT_NE(rows[2][11].find("photo.txt: not a recording file"), std::string::npos);
  const auto& t = rows[3];
  EXPECT_EQ(t[0], "taro.txt");
  EXPECT_EQ(t[6], "0");
  EXPECT_EQ(t[7], "");
  EXPECT_NEAR(std::stod(t[9]), std::hypot(600 - 300, 420 / 1.09 - 285), 1.0);
  EXPECT_EQ(t[10], "0");

  const std::string page = readAll(dir_ / "out" / "index.html");
  for (const char* expected : {"花子", "taro.txt", "photo.txt", "見つけた", "手助けを", "版の記載なし", "（1 点）"})
    EXPECT_NE(page.find(expected), std::string::npos) << expected;
  const std::string png = readAll(dir_ / "out" / "class.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x05\x00\0\0\x03\x20", 8));  // 1280 x 800
}

TEST(RowBytes, ARowComesBackExactlyAndDamagedBytesAreRefused) {
  app::ReportRow row;
  row.file = "12:3:ク,ラス\n.txt";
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
  EXPECT_EQ(back->file, row.file);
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
  unread.file = "bad.txt";
  unread.error = "bad.txt:2: time 50 is before 100";
  EXPECT_EQ(app::classCsv({*app::rowFromBytes(app::rowBytes(unread))}), app::classCsv({unread}));

  for (const std::string& damaged : {bytes.substr(0, bytes.size() - 1), bytes + "0:", std::string("x") + bytes})
    EXPECT_FALSE(app::rowFromBytes(damaged)) << damaged;
}

}  // namespace
