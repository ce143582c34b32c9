// The class report's rows: a recording read up to its last whole line, the
// sessions of one pupil made one row, the rows in the order of the names,
// the starts in one zone, and a row handed over as bytes, as the page's
// workers hand it to the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/class_report/name_order.h"
#include "app/class_report/pupil_rows.h"
#include "app/class_report/report_row.h"
#include "app/class_report/row_bytes.h"
#include "app/class_report/start_time.h"
#include "app/class_report/whole_lines.h"
#include "session/script.h"

namespace {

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

// Each case: names in the order a register lists them.
TEST(PupilRows, ComeInTheOrderOfTheNamesWithTheirNumbersByValue) {
  const std::vector<std::vector<std::string>> cases = {
      {"1組2 乱田", "1組10 諦野"},
      {"1組２", "1組３", "1組10"},          // full-width digits are digits
      {"１組９ 青木", "1組10 青木", "２組1"},
      {"1組02", "1組2", "1組２"},          // the same number: by their bytes, so each has its place
      {"20-清水", "21-山崎", "100-森"},
      {"1組", "1組1", "1組1a", "1組a"},
      {"a9", "a10", "b1"},
      {"abc", "abd", "太郎", "花子"},
      {"9999999999999999999998", "9999999999999999999999", "10000000000000000000000"},  // longer than any integer
  };
  for (const std::vector<std::string>& order : cases) {
    for (std::size_t i = 0; i < order.size(); ++i) {
      for (std::size_t j = 0; j < order.size(); ++j)
        EXPECT_EQ(app::nameBefore(order[i], order[j]), i < j) << order[i] << " / " << order[j];
    }
    std::vector<app::ReportRow> sessions;
    for (auto name = order.rbegin(); name != order.rend(); ++name) {
      app::ReportRow& row = sessions.emplace_back();
      row.pupil = *name;
      row.files = {*name + ".txt"};
    }
    app::ReportRow unread;
    unread.files = {"bad.txt"};
    unread.error = "bad.txt: no";
    sessions.insert(sessions.begin() + 1, unread);
    const std::vector<app::ReportRow> rows = app::pupilRows(sessions);
    ASSERT_EQ(rows.size(), order.size() + 1);
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(rows[i].pupil, order[i]);
    EXPECT_EQ(rows.back().error, "bad.txt: no");  // the unread after the pupils
  }
}

TEST(StartTime, EveryStartInTheZoneMostOfTheClassWroteItIn) {
  const auto row = [](const char* started) {
    app::ReportRow row;
    row.started = started;
    return row;
  };
  EXPECT_EQ(app::reportZone({row("2026-12-24T09:40:12Z"), row("2026-12-24T09:40:12+09:00"), row("?"),
                             row("2026-12-24T10:00:00+09:00")}),
            9 * 60);
  EXPECT_EQ(app::reportZone({row("2026-12-24T09:40:12-03:30"), row("2026-12-24T09:40:12+01:00")}), -210);
  EXPECT_FALSE(app::reportZone({row(""), row("yesterday")}));
  const struct {
    const char* started;
    int zone;
    const char* shown;
  } cases[] = {
      {"2026-12-24T09:40:12+09:00", 9 * 60, "2026-12-24 09:40:12"},
      {"2027-01-04T11:50:55+00:00", 9 * 60, "2027-01-04 20:50:55"},
      {"2026-12-31T23:30:00Z", 9 * 60, "2027-01-01 08:30:00"},  // into the next year
      {"2028-03-01T01:00:00+09:00", 0, "2028-02-29 16:00:00"},  // back into a leap day
      {"1969-12-31T23:59:59-00:30", 0, "1970-01-01 00:29:59"},
      {"2026-12-24T09:40:12+0900", 0, "2026-12-24T09:40:12+0900"},  // not read: as it is
      {"", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(app::startInZone(c.started, c.zone), c.shown) << c.started;
  EXPECT_EQ(app::zoneName(9 * 60), "UTC+09:00");
  EXPECT_EQ(app::zoneName(-210), "UTC-03:30");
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
