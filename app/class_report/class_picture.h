#pragma once
// The class picture: the lesson's figure with A at its start place, as the
// lesson draws it (A, B and C; the triangle, the bisectors and the circle
// through the three drawn faintly; the centre marked) and
// every pupil's probe points over it, the points that beeped shown apart.
// Drawn for white paper at twice the screen's size; where many pupils probed
// the same spot, its colour grows deeper.
#include <cstdint>
#include <span>
#include <vector>

#include "app/class_report/pupil_facts.h"

namespace app {

inline constexpr int kClassPictureScale = 2;
inline constexpr int kClassPictureWidth = runtime::kScreenWidth * kClassPictureScale;
inline constexpr int kClassPictureHeight = runtime::kScreenHeight * kClassPictureScale;

class ClassPicture {
 public:
  // One pupil's probe points: PupilFacts::probes.
  void add(std::span<const std::uint8_t> probes);
  // RGB, row by row.
  std::vector<std::uint8_t> render() const;
  // The rows [first, last) of what render() gives, into `rgb`, which holds
  // the whole picture, over the figure (classFigure): bands of one picture
  // can be drawn on several threads.
  void renderRows(std::span<std::uint8_t> rgb, int first, int last, const runtime::Screen& figure) const;

 private:
  static constexpr std::size_t kPixels = std::size_t{runtime::kScreenWidth} * runtime::kScreenHeight;
  // How many pupils probed each screen pixel, and how many beeped there.
  std::vector<std::uint16_t> probedBy_ = std::vector<std::uint16_t>(kPixels);
  std::vector<std::uint16_t> beepedBy_ = std::vector<std::uint16_t>(kPixels);
};

// The lesson's figure with A at its start place, as the lesson draws it.
runtime::Screen classFigure();

// The screen as the pupil left it, halved, in print colours (white paper).
std::vector<std::uint8_t> printThumbnail(const runtime::Screen& screen, int& width, int& height);

}  // namespace app
