/*
 * Exercises the glyph lookup, then a Screen's text, pixels, composed output and record of changes.
 * Many tests draw on a heap-allocated Screen, compose it into an RGB frame and compare that with a
 * second frame built another way: the blank one, a screen that got a simpler drawing, or slices of
 * the whole. Equality of frames thus stands for "looks the same to the user". The tests of the
 * generation, the change marks and the finished flag instead run a sequence on one screen, where a
 * step depends on what the steps before it left behind.
 */
#include "runtime/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/glyphs.h"

namespace runtime {
namespace {

using Frame = std::vector<std::uint8_t>;

// The span has a fixed extent, so the vector must hold exactly kRgbFrameBytes before it is
// wrapped.
Frame composed(const Screen& screen) {
  Frame rgb(kRgbFrameBytes);
  screen.compose(std::span<std::uint8_t, kRgbFrameBytes>(rgb));
  return rgb;
}

// The returned frame owns its bytes, so it stays valid after the temporary screen is destroyed
// here.
Frame composedAfter(const std::function<void(Screen&)>& write) {
  auto screen = std::make_unique<Screen>();
  write(*screen);
  return composed(*screen);
}

// Composed once, on the first call, and shared by the later ones; callers get a const reference to
// the same frame.
const Frame& blankFrame() {
  static const Frame blank = composedAfter([](Screen&) {});
  return blank;
}

// Three bytes a pixel, rows stored one after another: (1, 2) starts at byte (2 * kScreenWidth + 1)
// * 3. Nothing checks the range, so x and y must lie on the screen.
Rgb colourAt(const Frame& rgb, int x, int y) {
  const std::uint8_t* p = &rgb[(y * kScreenWidth + x) * 3];
  return {p[0], p[1], p[2]};
}

// The tests use this inside EXPECT_TRUE rather than through EXPECT_EQ, since argument-dependent
// lookup from gtest's templates does not reach into an unnamed namespace.
bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

TEST(Glyphs, TableHoldsCodePage932) {
  struct Case {
    char32_t ch;
    int width;  // 0: no glyph
  };
  // Half-width katakana count as 8 wide like ASCII, while the full-width forms of Latin letters
  // and signs take 16.
  for (const Case& c : {Case{U' ', 8}, {U'A', 8}, {U'~', 8}, {U'ｱ', 8}, {U'点', 16}, {U'Ａ', 16}, {U'！', 16},
                        {U'\uE000', 0}, {U'é', 0}, {U'\uFFFD', 0}}) {
    const std::optional<Glyph> glyph = findGlyph(c.ch);
    EXPECT_EQ(glyph ? glyph->width : 0, c.width) << std::hex << unsigned(c.ch);
  }
}

// A half-width character advances one cell and a full-width one two: " 消去" is 1 + 2 + 2 = 5, so
// printing it at column 3 returns 8.
TEST(Screen, PrintReturnsTheColumnAfterTheText) {
  struct Case {
    std::string text;
    int columns;
  };
  // Among the last cases, "é" is valid UTF-8 and takes one cell for its two bytes, but malformed
  // input takes one cell per byte: the cut-off, overlong and surrogate sequences count 2, 2 and 3.
  const Case cases[] = {
      {"点のみ", 6}, {"線つき", 6}, {"円つき", 6}, {"線・円", 6}, {"三角形", 6}, {"垂直２", 6}, {"移動左", 6},
      {"移動右", 6}, {" 消去", 5}, {" 終了", 5}, {"３点Ａ，Ｂ，Ｃから等しい距離", 28}, {"にある点をさがそう！", 20},
      {"", 0},
      // Characters without a glyph, malformed bytes among them, take one cell each.
      {"é", 1}, {"\xFF", 1}, {"\xE3\x81", 2}, {"\xC0\xAF", 2}, {"\xED\xA0\x80", 3}, {"a\xE7\x82\xB9", 3},
  };
  for (const Case& c : cases) {
    auto screen = std::make_unique<Screen>();
    EXPECT_EQ(screen->print(3, 2, c.text, 7), 3 + c.columns) << c.text;
  }
}

// The returned column still advances over skipped cells: "点" at -2 would fill -2 and -1, so print
// returns 0 although nothing was drawn and the generation stood still.
TEST(Screen, CellsOffTheLayerAreSkipped) {
  struct Case {
    int column, row;
    std::string text;
    int columnAfter;
  };
  for (const Case& c : {Case{-6, 0, "", -6}, {-6, 0, "ab", -4}, {-2, 5, "点", 0}, {80, 5, "点", 82},
                        {0, -1, "点", 2}, {0, 25, "ab", 2}}) {
    auto screen = std::make_unique<Screen>();
    const std::uint64_t generation = screen->generation();
    EXPECT_EQ(screen->print(c.column, c.row, c.text, 7), c.columnAfter) << c.column << "," << c.row;
    EXPECT_EQ(screen->generation(), generation);
    EXPECT_EQ(composed(*screen), blankFrame());
  }
  // A full-width character on the last column keeps its left half.
  auto screen = std::make_unique<Screen>();
  // The left half lands on column 79 and the right half would fall on 80, past the edge; the
  // result counts both, 79 + 2 = 81.
  EXPECT_EQ(screen->print(79, 24, "点", 7), 81);
  EXPECT_NE(composed(*screen), blankFrame());
}

TEST(Screen, OverwritingHalfAFullWidthCharacterBlanksTheOtherHalf) {
  struct Case {
    int firstColumn;
    std::string first;
    int secondColumn;
    std::string second;
  };
  // "点" at 10 fills cells 10 and 11. Writing "a" at 11 must blank 10, and writing "点" at 10 over
  // one at 11 must blank the orphaned right half at 12.
  for (const Case& c : {Case{10, "点", 11, "a"}, {10, "点", 10, "a"}, {10, "点", 11, "点"}, {11, "点", 10, "点"},
                        {10, "ab", 10, "点"}, {10, "点", 11, " "}}) {
    SCOPED_TRACE(c.first + " then " + c.second + " at " + std::to_string(c.secondColumn));
    // The second text alone is the reference, so any remnant of the first one makes the frames
    // differ.
    EXPECT_EQ(composedAfter([&](Screen& s) {
                s.print(c.firstColumn, 4, c.first, 7);
                s.print(c.secondColumn, 4, c.second, 7);
              }),
              composedAfter([&](Screen& s) { s.print(c.secondColumn, 4, c.second, 7); }));
  }
}

TEST(Screen, TextShowsOverTheGraphics) {
  auto screen = std::make_unique<Screen>();
  const int column = 5, row = 3;
  // Fills the whole cell with colour 1, so that the glyph's unlit pixels must let the graphics
  // through instead of showing black.
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) screen->plot(column * kCellWidth + x, row * kCellHeight + y, 1);
  }
  screen->print(column, row, "A", 6 + 8);  // colours wrap at 8
  const Frame rgb = composed(*screen);
  const Glyph glyph = *findGlyph(U'A');
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      const Rgb expected = glyph.pixel(x, y) ? kPalette[6] : kPalette[1];
      EXPECT_TRUE(colourAt(rgb, column * kCellWidth + x, row * kCellHeight + y) == expected) << x << "," << y;
    }
  }
}

// The cases share one screen and their order matters: "the same pixel again" is invisible only
// because the case before it drew that pixel. A blank in another colour lights no pixel, so it
// does not count as a change.
TEST(Screen, GenerationMovesWithEveryVisibleChangeAndOnlyThen) {
  auto screen = std::make_unique<Screen>();
  struct Case {
    const char* what;
    std::function<void(Screen&)> change;
    bool visible;
  } cases[] = {
      {"clearing the blank screen", [](Screen& s) { s.clear(); }, false},
      {"a pixel", [](Screen& s) { s.plot(0, 0, 3); }, true},
      {"the same pixel again", [](Screen& s) { s.plot(0, 0, 3); }, false},
      {"the far corner", [](Screen& s) { s.plot(639, 399, 3); }, true},
      {"points off the screen", [](Screen& s) { for (auto [x, y] : {std::pair{-1, 0}, {640, 0}, {0, -1}, {0, 400}}) s.plot(x, y, 3); }, false},
      {"a letter", [](Screen& s) { s.print(0, 0, "a", 7); }, true},
      {"the same letter again", [](Screen& s) { s.print(0, 0, "a", 7); }, false},
      {"the letter in another colour", [](Screen& s) { s.print(0, 0, "a", 5); }, true},
      {"a blank in another colour", [](Screen& s) { s.print(5, 0, " ", 5); }, false},
      {"a full-width letter over the letter", [](Screen& s) { s.print(0, 0, "点", 5); }, true},
      {"the full-width letter again", [](Screen& s) { s.print(0, 0, "点", 5); }, false},
      {"clearing", [](Screen& s) { s.clear(); }, true},
  };
  for (const auto& c : cases) {
    const std::uint64_t before = screen->generation();
    c.change(*screen);
    // Only a difference is required; how far the generation moves is left open.
    EXPECT_EQ(screen->generation() != before, c.visible) << c.what;
  }
}

// Rows as [first, last) ranges, for reading.
std::vector<std::pair<int, int>> rangesOf(const std::bitset<kScreenHeight>& rows) {
  std::vector<std::pair<int, int>> ranges;
  for (int y = 0; y < kScreenHeight; ++y) {
    if (!rows[std::size_t(y)]) continue;
    // A gap, or the first set row, opens an empty range at y, which the next line then extends by
    // one. Rows 0 to 15 and 399 give {0, 16} and {399, 400}.
    if (ranges.empty() || ranges.back().second != y) ranges.emplace_back(y, y);
    ranges.back().second = y + 1;
  }
  return ranges;
}

TEST(Screen, RowsChangedSinceAMarkAreThoseItsVisibleChangesTouched) {
  auto screen = std::make_unique<Screen>();
  using Ranges = std::vector<std::pair<int, int>>;
  const Ranges all{{0, kScreenHeight}};
  struct Case {
    const char* what;
    std::function<void(Screen&)> change;
    // Expected rows with any change, and those where text changed. A letter on text row 3 covers
    // pixel rows 3 * 16 = 48 up to 64 in both; a plotted pixel appears in the first alone.
    Ranges rows, text;
  } cases[] = {
      {"nothing", [](Screen&) {}, {}, {}},
      {"a pixel", [](Screen& s) { s.plot(3, 7, 2); }, {{7, 8}}, {}},
      {"the same pixel again, and one off the screen", [](Screen& s) { s.plot(3, 7, 2); s.plot(3, 400, 2); }, {}, {}},
      // A pen's rows from the first to the last it changed: (3, 7) is that colour already.
      {"a pen's pixels", [](Screen& s) { Screen::Pen pen(s, 2); pen.plot(0, 12); pen.plot(3, 7); pen.plot(9, 10); }, {{10, 13}}, {}},
      {"a letter", [](Screen& s) { s.print(2, 3, "a", 7); }, {{48, 64}}, {{48, 64}}},
      {"the same letter again", [](Screen& s) { s.print(2, 3, "a", 7); }, {}, {}},
      {"a pixel and a letter", [](Screen& s) { s.plot(0, 399, 1); s.print(0, 0, "点", 7); }, {{0, 16}, {399, 400}}, {{0, 16}}},
      {"clearing", [](Screen& s) { s.clear(); }, all, all},
  };
  for (const auto& c : cases) {
    // Taken afresh for each case, so the rows reported are those of this change and not of the
    // earlier ones.
    const Screen::ChangeMark mark = screen->changeMark();
    c.change(*screen);
    const Screen::ChangedRows changed = screen->rowsChangedSince(mark);
    EXPECT_EQ(rangesOf(changed.any), c.rows) << c.what;
    EXPECT_EQ(rangesOf(changed.text), c.text) << c.what;
  }
  // Another screen's mark, or none, says nothing of this screen's rows; nor
  // does the original's of a copy.
  const Screen copy = *screen;
  for (const Screen::ChangedRows& changed : {copy.rowsChangedSince(screen->changeMark()), screen->rowsChangedSince({})}) {
    EXPECT_EQ(rangesOf(changed.any), all);
    EXPECT_EQ(rangesOf(changed.text), all);
  }
}

TEST(Screen, ComposesSomeRowsAlone) {
  auto screen = std::make_unique<Screen>();
  screen->plot(100, 25, 3);
  screen->plot(100, 40, 3);
  screen->print(10, 1, "点A", 6);
  screen->print(10, 2, "B", 5);
  const Frame whole = composed(*screen);
  // From inside one text row to inside the next, into a buffer a row longer.
  const int first = 20, last = 37;
  // The spare row filled with 0xAB is a guard: it must come back unchanged, which shows that
  // compose stops at last.
  Frame some(std::size_t(last - first + 1) * kRgbRowBytes, 0xAB);
  screen->compose(some, first, last);
  EXPECT_TRUE(std::equal(whole.begin() + first * kRgbRowBytes, whole.begin() + last * kRgbRowBytes, some.begin()));
  EXPECT_EQ(Frame(some.end() - kRgbRowBytes, some.end()), Frame(kRgbRowBytes, 0xAB));
  // Runs of a row, odd and even, across the glyph's cells and the pixel.
  for (const auto [y, firstColumn, lastColumn] : {std::array{20, 83, 95}, {25, 99, 102}, {20, 0, 1}, {40, 0, 640}}) {
    Frame run(std::size_t(lastColumn - firstColumn + 1) * 3, 0xAB);
    screen->composeRun(y, firstColumn, lastColumn, run);
    const auto from = whole.begin() + y * kRgbRowBytes;
    EXPECT_TRUE(std::equal(from + firstColumn * 3, from + lastColumn * 3, run.begin())) << y << ": " << firstColumn;
    EXPECT_EQ(Frame(run.end() - 3, run.end()), Frame(3, 0xAB)) << "past the run";
  }
}

// The mark holds for the picture as it stood: a visible plot ends it, a plot that changes nothing
// does not, and a changed screen can be marked again.
TEST(Screen, IsFinishedFromItsMarkUntilItChanges) {
  auto screen = std::make_unique<Screen>();
  EXPECT_FALSE(screen->finished());  // the blank screen before the lesson drew
  screen->markFinished();
  EXPECT_TRUE(screen->finished());
  screen->plot(1, 1, 1);
  EXPECT_FALSE(screen->finished());
  screen->markFinished();
  screen->plot(1, 1, 1);  // no change
  EXPECT_TRUE(screen->finished());
}

TEST(Screen, ClearBlanksPlaneAndText) {
  auto screen = std::make_unique<Screen>();
  screen->plot(10, 10, 5);
  screen->print(0, 0, "点A", 7);
  screen->clear();
  EXPECT_EQ(screen->pixel(10, 10), 0);
  EXPECT_EQ(composed(*screen), blankFrame());
  // Pins the blank frame to real black, at least in its first pixel, since the other comparisons
  // with it would hold for any uniform background.
  EXPECT_TRUE(colourAt(blankFrame(), 0, 0) == (Rgb{0, 0, 0}));
  EXPECT_TRUE(kPalette[7] == (Rgb{0xFF, 0xFF, 0xFF}));
}

}  // namespace
}  // namespace runtime
