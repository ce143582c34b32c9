// The class store's offset rules against a real SQLite file: each case
// starts from a session holding a header and one step, appends one chunk,
// and checks the answer and what the export then writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/live/class_store.h"
#include "app/live/live_export.h"
#include "app/live/protocol.h"

namespace {

namespace fs = std::filesystem;
using Kind = live::AppendOutcome::Kind;

// Offsets count bytes, not characters: in UTF-8 each kanji takes three, so this header is 47 bytes
// long.
const std::string kHeader = "# equidistant recording\n# pupil: 1組01 速水\n";
const std::string kFirst = "100 1 2 0\n";
const std::string kSecond = "200 3 4 1\n";
// 47 bytes of header and 10 of first step, so 57 is where the next new byte belongs.
const long long kStored = static_cast<long long>((kHeader + kFirst).size());

class LiveStoreTest : public ::testing::Test {
 protected:
  // Leaves session s1 committed with kStored bytes and its token in token_. The process id in the
  // path keeps test processes running side by side out of each other's files.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("live_store_test." + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
    open();
    store_->begin();
    store_->settings({"K7Q2", "secret", true, "resume"});
    token_ = store_->join({"s1", "1組01 速水", "1.0.0", "f", ""}, "token-1", 1'700'000'000).token;
    EXPECT_EQ(store_->append("s1", token_, 0, kHeader + kFirst).offset, kStored);
    store_->commit();
  }
  // The store is closed before its files are deleted. OffsetRules also calls this by hand, so it
  // must bear being run more than once on one fixture.
  void TearDown() override {
    store_.reset();
    fs::remove_all(dir_);
  }
  void open() { store_ = std::make_unique<live::ClassStore>(live::classStorePath((dir_ / "data").string())); }

  // An empty token stands for the session's own. The commit comes before the return, so that
  // exported(), which is given only the directory, finds the chunk.
  live::AppendOutcome append(long long offset, const std::string& bytes, const std::string& token = {}) {
    store_->begin();
    live::AppendOutcome outcome = store_->append("s1", token.empty() ? token_ : token, offset, bytes);
    store_->commit();
    return outcome;
  }
  // What --live-export writes for the one session, while the store is open.
  std::string exported() {
    const fs::path out = dir_ / "out";
    // Files left from an earlier export would spoil the count below.
    fs::remove_all(out);
    std::ostringstream errors;
    EXPECT_EQ(live::exportClass((dir_ / "data").string(), out.string(), errors), 0) << errors.str();
    std::vector<fs::path> files(fs::directory_iterator(out), fs::directory_iterator{});
    // Matches no expected recording, so the caller's comparison fails and shows the count.
    if (files.size() != 1) return "files: " + std::to_string(files.size());
    std::ifstream in(files[0], std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
  std::unique_ptr<live::ClassStore> store_;
  std::string token_;
};

TEST_F(LiveStoreTest, OffsetRules) {
  const long long headerSize = static_cast<long long>(kHeader.size());
  struct Case {
    const char* what;
    long long offset;
    std::string bytes;
    Kind kind;
    long long answered;
    bool bad;
    std::string stored;
  };
  // The x's alone reach the limit, so the step before them takes the line over it.
  const std::string longLine = "200 3 4 1 #" + std::string(live::kLongestLine, 'x') + "\n";
  std::string bigChunk;
  while (bigChunk.size() <= live::kLongestChunk) bigChunk += "# " + std::string(60, 'c') + "\n";
  const long long grown = kStored + static_cast<long long>(kSecond.size());
  // The answered offset is where the pupil must go on from. A chunk sent from 47 with the first
  // step and a new one overlaps 10 stored bytes; they match, so only the last 10 are added and the
  // answer is 67. If they differ, nothing is stored and the answer stays 57. A chunk with a fault
  // is refused whole, even when its first line is good, and badChunk tells that from a chunk that
  // merely starts at the wrong place.
  const Case cases[] = {
    {"at the stored length", kStored, kSecond, Kind::kAck, grown, false, kHeader + kFirst + kSecond},
    {"behind, the overlap equal", headerSize, kFirst + kSecond, Kind::kAck, grown, false, kHeader + kFirst + kSecond},
    {"repeated", 0, kHeader + kFirst, Kind::kAck, kStored, false, kHeader + kFirst},
    {"behind, the overlap differing", headerSize, "100 9 9 0\n" + kSecond, Kind::kResend, kStored, false,
     kHeader + kFirst},
    {"ahead", kStored + 5, kSecond, Kind::kResend, kStored, false, kHeader + kFirst},
    {"a bad line", kStored, kSecond + "300 x 4 1\n", Kind::kResend, kStored, true, kHeader + kFirst},
    {"a time before the stored one", kStored, "50 1 1 0\n", Kind::kResend, kStored, true, kHeader + kFirst},
    {"no newline at the end", kStored, "200 3 4 1", Kind::kResend, kStored, true, kHeader + kFirst},
    {"a line over its limit", kStored, longLine, Kind::kResend, kStored, true, kHeader + kFirst},
    {"a chunk over its limit", kStored, bigChunk, Kind::kResend, kStored, true, kHeader + kFirst},
    {"a step after close", kStored, "150 close\n" + kSecond, Kind::kResend, kStored, true, kHeader + kFirst},
    {"close, then comments", kStored, "150 close\n# end\n", Kind::kAck, kStored + 16, false,
     kHeader + kFirst + "150 close\n# end\n"},
    {"another pupil's token", kStored, kSecond, Kind::kRefused, 0, false, kHeader + kFirst},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An accepted chunk lengthens the session, so each case gets a new one of kStored bytes.
    TearDown();
    SetUp();
    const live::AppendOutcome outcome =
        append(c.offset, c.bytes, c.kind == Kind::kRefused ? std::string("token-2") : std::string());
    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_EQ(outcome.offset, c.answered);
    EXPECT_EQ(outcome.badChunk, c.bad);
    EXPECT_EQ(exported(), c.stored);
  }
}

// The chunk after the restart starts at the right offset, 57 + 10 = 67, so only the stored close
// can be the reason for the resend. The reopened store has to know of it from its file.
TEST_F(LiveStoreTest, StepsAfterAClosedSessionAreRefusedAcrossChunksAndRestarts) {
  ASSERT_EQ(append(kStored, "150 close\n").kind, Kind::kAck);
  store_.reset();
  open();
  EXPECT_EQ(append(kStored + 10, kSecond).kind, Kind::kResend);
  EXPECT_EQ(exported(), kHeader + kFirst + "150 close\n");
}

TEST_F(LiveStoreTest, ASessionStopsAtItsLimit) {
  // Lines of 64 bytes, added only while another still fits, so the chunk itself keeps within its
  // limit.
  const std::string chunk = [] {
    std::string lines;
    while (lines.size() + 64 <= live::kLongestChunk) lines += "# " + std::string(61, 'c') + "\n";
    return lines;
  }();
  long long length = kStored;
  store_->begin();
  // Ends only if each append is accepted, since a resend would answer the same length again. It
  // stops with less than one chunk of room left, so the append after it must go over.
  while (length + static_cast<long long>(chunk.size()) <= live::kLongestSession)
    length = store_->append("s1", token_, length, chunk).offset;
  store_->commit();
  const live::AppendOutcome over = append(length, chunk);
  EXPECT_EQ(over.kind, Kind::kResend);
  EXPECT_EQ(over.offset, length);
  EXPECT_TRUE(over.badChunk);
}

TEST_F(LiveStoreTest, JoinsByTokenAndCode) {
  store_->begin();
  // A rejoin is told what is stored; a stranger with the session's id is not let in.
  const live::JoinOutcome again = store_->join({"s1", "1組01 速水", "1.0.0", "f", token_}, "unused", 0);
  EXPECT_EQ(again.refused, "");
  // The pupil's next chunk starts here.
  EXPECT_EQ(again.acked, kStored);
  EXPECT_EQ(store_->join({"s1", "someone", "1.0.0", "f", "guess"}, "unused", 0).refused, "token");
  // Once joining is closed, only pupils who joined before may start a session.
  store_->saveSettings({"K7Q2", "secret", false, "resume"});
  // Without a token the answer is closed, while a made-up token below is answered with token even
  // though joining is closed.
  EXPECT_EQ(store_->join({"s2", "late", "1.0.0", "f", ""}, "token-3", 0).refused, "closed");
  // A known pupil's new session keeps the token already held, and the fresh one offered is not
  // used.
  EXPECT_EQ(store_->join({"s3", "1組01 速水", "1.0.0", "f", token_}, "unused", 0).token, token_);
  EXPECT_EQ(store_->join({"s4", "late", "1.0.0", "f", "made-up"}, "unused", 0).refused, "token");
  store_->commit();
  // The class carries on after a restart: the same code and secret.
  store_.reset();
  open();
  // Settings already stored win over the ones passed in.
  EXPECT_EQ(store_->settings({"XXXX", "other", true, "resume"}).code, "K7Q2");
}

}  // namespace
