// A recording's header: written and read back, absent from a plain script,
// and never more than one line a value.
#include <gtest/gtest.h>

#include "app/run/replay_fingerprint.h"
#include "recording/header.h"

namespace {

using recording::RecordingHeader;

TEST(RecordingHeader, IsReadBackAsWrittenEvenBehindAByteOrderMarkAndWithCrlf) {
  const RecordingHeader header{"山田 花子", "2026-12-24T09:40:12+09:00", "1.0.0", app::replayFingerprint()};
  std::string text = recording::formatRecordingHeader(header) + "0 320 200 0\n";
  for (const std::string& form : {text, "\xef\xbb\xbf" + text}) {
    const auto read = recording::parseRecordingHeader(form);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->pupil, header.pupil);
    EXPECT_EQ(read->started, header.started);
    EXPECT_EQ(read->version, header.version);
    EXPECT_EQ(read->fingerprint, header.fingerprint);
  }
  std::string crlf;
  for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(recording::parseRecordingHeader(crlf)->pupil, header.pupil);
}

TEST(RecordingHeader, APlainScriptHasNone) {
  for (const char* text : {"", "0 1 2 0\n", "# a comment\n0 1 2 0\n", "\n# equidistant recording\n"})
    EXPECT_FALSE(recording::parseRecordingHeader(text)) << text;
}

TEST(RecordingHeader, AValueStaysOnItsLine) {
  const RecordingHeader header{"a\nb\r\x1b[2J", "t", "v", "f"};
  const std::string text = recording::formatRecordingHeader(header);
  EXPECT_EQ(recording::parseRecordingHeader(text)->pupil, "a b  [2J");
  EXPECT_EQ(text.find("\x1b"), std::string::npos);
}

// A long name is cut at 200 bytes or just before, never inside a character.
TEST(RecordingHeader, ALongValueIsCutBetweenCharacters) {
  std::string kana, mixed = "a";
  for (int i = 0; i < 100; ++i) kana += "あ";  // 3 bytes each: 200 falls inside the 67th
  for (int i = 0; i < 60; ++i) mixed += "😀";  // 4 bytes each, after one: 200 falls inside the 50th
  const struct {
    std::string pupil;
    std::size_t kept;
  } cases[] = {{kana, 66 * 3}, {mixed, 1 + 49 * 4}, {std::string(300, 'x'), 200}};
  for (const auto& c : cases) {
    const std::string text = recording::formatRecordingHeader({c.pupil, "t", "v", "f"});
    EXPECT_EQ(recording::parseRecordingHeader(text)->pupil, c.pupil.substr(0, c.kept));
    EXPECT_NE(text.find("# pupil: " + c.pupil.substr(0, c.kept) + "\n"), std::string::npos);
  }
}

TEST(RecordingHeader, TheFingerprintIsSixteenHexDigitsOfItsDescription) {
  EXPECT_EQ(recording::fingerprintOf(""), "cbf29ce484222325");  // FNV-1a's offset basis
  EXPECT_NE(recording::fingerprintOf("check=125;"), recording::fingerprintOf("check=126;"));
  EXPECT_EQ(app::replayFingerprint().size(), 16u);
}

}  // namespace
