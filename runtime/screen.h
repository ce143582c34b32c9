#pragma once
// The software screen: a 640 x 400 plane of palette indices and, shown over it,
// a text layer of 80 x 25 cells of 8 x 16 pixels. A full-width character takes
// two cells. Only the glyphs' set pixels are shown, so the graphics under a
// text cell stay visible between the strokes.
#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace runtime {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 400;
// The composed picture (Screen::compose): RGB, rows top to bottom.
inline constexpr std::size_t kRgbRowBytes = std::size_t{kScreenWidth} * 3;
inline constexpr std::size_t kRgbFrameBytes = kRgbRowBytes * kScreenHeight;
inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;
inline constexpr int kPaletteSize = 8;

struct Rgb {
  std::uint8_t r, g, b;
};
// 0 black ... 7 white; 5 is the highlight.
extern const std::array<Rgb, kPaletteSize> kPalette;

class Screen {
 public:
  Screen();

  // Graphics plane. plot ignores points off the screen.
  void plot(int x, int y, int colour) { Pen(*this, colour).plot(x, y); }
  std::uint8_t pixel(int x, int y) const { return plane_[y * kScreenWidth + x]; }

  // Plots many pixels in one colour, as plot does. The changes are counted
  // aside and added up at the end, with the rows they lie in: a pixel store
  // may alias the screen's count, so counting on the screen would reload it
  // for every pixel.
  class Pen {
   public:
    Pen(Screen& screen, int colour) : screen_(screen), colour_(std::uint8_t(colour & 7)) {}
    ~Pen() {
      if (changes_) screen_.noteChange(changes_, top_, bottom_ + 1);
    }
    Pen(const Pen&) = delete;
    Pen& operator=(const Pen&) = delete;
    void plot(int x, int y) {
      if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) put(x, y);
    }
    // For a point known to lie on the screen. A redraw mostly paints pixels
    // their colour again: those are left alone, not counted or stored.
    void put(int x, int y) {
      std::uint8_t& at = screen_.plane_[y * kScreenWidth + x];
      if (at != colour_) {
        ++changes_;
        top_ = std::min(top_, y);
        bottom_ = std::max(bottom_, y);
        at = colour_;
      }
    }

   private:
    Screen& screen_;
    std::uint8_t colour_;
    std::uint64_t changes_ = 0;
    int top_ = kScreenHeight, bottom_ = -1;  // the rows of the changes
  };

  // Text layer. Writes `text` (UTF-8) from the cell at column, row in colour;
  // a full-width glyph takes two cells, any other character one, and cells
  // off the layer are skipped. Returns the column after the text.
  int print(int column, int row, std::string_view text, int colour);

  // Clears the plane to colour 0 and the text layer to blanks.
  void clear();

  // The screen as the user sees it, 640 x 400 RGB, rows top to bottom; or
  // its rows [firstRow, lastRow) alone, which `rgb` holds from its start.
  void compose(std::span<std::uint8_t> rgb, int firstRow = 0, int lastRow = kScreenHeight) const;
  // The pixels [firstColumn, lastColumn) of row y alone, as compose() makes
  // them, into `rgb` from its start.
  void composeRun(int y, int firstColumn, int lastColumn, std::span<std::uint8_t> rgb) const;
  // The plane's row y: a palette index for each pixel.
  std::span<const std::uint8_t, kScreenWidth> planeRow(int y) const {
    return std::span<const std::uint8_t, kScreenWidth>(plane_.data() + std::size_t(y) * kScreenWidth, kScreenWidth);
  }

  // Moves on with every change the user could see, and only then, so a
  // platform can show only changed frames and a redraw that paints the same
  // pixels again leaves it alone.
  std::uint64_t generation() const { return generation_; }
  // Moves the generation on by `changes` that were undone before anyone saw
  // them: those of redraws the runtime repeats without running them. No row
  // counts as changed: no pixel did.
  void countUndoneChanges(std::uint64_t changes) { generation_ += changes; }

  // The screen as a platform composed it: which screen, at which generation.
  // A copy of a screen is another screen, with a number of its own.
  struct ChangeMark {
    std::uint64_t screen = 0;  // none
    std::uint64_t generation = 0;
  };
  ChangeMark changeMark() const { return {number_.value, generation_}; }
  // The rows whose pixels may have changed since the mark (`any`): those a
  // change has touched since, or all of them for a mark of another screen. A
  // platform composes these again and keeps its other rows. Of them, in the
  // rows where the text has not changed (not in `text`), a pixel changed
  // only where the plane did.
  struct ChangedRows {
    std::bitset<kScreenHeight> any, text;
  };
  ChangedRows rowsChangedSince(ChangeMark mark) const;
  // A copy of another screen kept up by rows: takes over `rows` of `from`'s
  // plane, and its text rows where `rows.text` is set.
  void copyRows(const Screen& from, const ChangedRows& rows);
  // Whether `other` shows the same `rows` of the plane and the same text rows
  // where `rows.text` is set, cell for cell.
  bool sameRows(const Screen& other, const ChangedRows& rows) const;

  // The runtime marks the screen finished where the lesson has done drawing
  // (see Runtime::check); a platform presents only a finished screen, so no
  // frame shows a redraw half done. Any change after the mark unfinishes it.
  // The blank screen before the lesson's first mark is not finished.
  void markFinished() { finishedGeneration_ = generation_; }
  bool finished() const { return finishedGeneration_ == generation_; }

 private:
  struct Cell {
    char32_t ch = U' ';
    std::uint8_t colour = 7;
    bool rightHalf = false;  // the second cell of a full-width character
    bool operator==(const Cell&) const = default;
  };
  void putCell(int column, int row, Cell cell);
  static bool looksTheSame(const Cell& a, const Cell& b);
  bool blank() const;
  // Counts `changes` visible changes in rows [top, bottom).
  void noteChange(std::uint64_t changes, int top, int bottom);
  void composeArea(std::uint8_t* rgb, int firstRow, int lastRow, int firstColumn, int lastColumn) const;

  // A number no other screen in the process has, a copy's its own.
  struct Number {
    Number();
    Number(const Number&) : Number() {}
    Number& operator=(const Number&) {
      value = Number().value;
      return *this;
    }
    std::uint64_t value;
  };

  std::array<std::uint8_t, kScreenWidth * kScreenHeight> plane_{};
  std::array<Cell, kTextColumns * kTextRows> cells_{};
  std::uint64_t generation_ = 0;
  std::uint64_t finishedGeneration_ = ~std::uint64_t{0};
  // The generation of each row's last change, and of each text row's.
  std::array<std::uint64_t, kScreenHeight> rowChangedAt_{};
  std::array<std::uint64_t, kTextRows> textChangedAt_{};
  Number number_;
};

}  // namespace runtime
