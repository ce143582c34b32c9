// The class report put together in the page (web/report_builder.js) from
// what its workers found: the sessions' rows kept in the order of the
// recordings and merged into a row a pupil at the end, the
// probe points merged into the class picture as they come, and at the end
// the same index.html and class.csv as `equidistant --class` writes, with the
// pictures as PNG made by the page's canvas.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/class_report/class_page.h"
#include "app/class_report/class_picture.h"
#include "app/class_report/pupil_rows.h"
#include "app/class_report/recording_name.h"
#include "app/class_report/row_bytes.h"
#include "app/page_report/report_imports.h"

namespace {

struct Class {
  std::vector<app::ReportRow> rows;
  app::ClassPicture picture;
};
// Made by classStart: the workers' instances of the module never hold one.
std::unique_ptr<Class> theClass;

}  // namespace

// The exports, which app/page_report/report_exports.txt lists.
extern "C" {

// Whether a file found in a folder the teacher dropped is a recording.
int classTakesFile(const char* name) { return app::isRecordingName(name); }

// A new class of `count` recordings.
void classStart(int count) {
  theClass = std::make_unique<Class>();
  theClass->rows.resize(std::size_t(count));
}

// The recording at `index`, as a worker found it: its row (app::rowBytes),
// the thumbnail as PNG, and the probe points (none for a recording that
// could not be read). 0 when the row's bytes are no row.
int classAddRow(int index, const char* row, int rowSize, const char* png, int pngSize,
                                     const std::uint8_t* probes, int probesSize) {
  std::optional<app::ReportRow> decoded = app::rowFromBytes({row, std::size_t(rowSize)});
  if (!decoded || std::size_t(index) >= theClass->rows.size()) return 0;
  decoded->thumbnailPng.assign(png, std::size_t(pngSize));
  if (probesSize) theClass->picture.add(std::span(probes, std::size_t(probesSize)));
  theClass->rows[std::size_t(index)] = std::move(*decoded);
  return 1;
}

// A recording that no worker could replay, and why.
void classAddUnread(int index, const char* file, const char* reason) {
  if (std::size_t(index) >= theClass->rows.size()) return;
  theClass->rows[std::size_t(index)] = app::ReportRow{.files = {file}, .error = reason};
}

// Hands the page the class picture's pixels, RGB, to make its PNG.
void classRenderPicture() {
  const std::vector<std::uint8_t> rgb = theClass->picture.render();
  reportClassPicture(rgb.data(), app::kClassPictureWidth, app::kClassPictureHeight);
}

// Hands the page index.html and class.csv; `classPng` is the class picture,
// `generatedAt` the page's local time, `sources` the folders dropped, a line
// each.
void classFinish(const char* classPng, int classPngSize, const char* generatedAt, const char* sources) {
  std::vector<std::string> read;
  for (std::string_view rest = sources; !rest.empty();) {
    const std::string_view line = rest.substr(0, rest.find('\n'));
    read.emplace_back(line);
    rest.remove_prefix(std::min(rest.size(), line.size() + 1));
  }
  const std::vector<app::ReportRow> pupils = app::pupilRows(theClass->rows);
  const std::string html = app::classPage(pupils, {classPng, std::size_t(classPngSize)}, generatedAt, read);
  const std::string csv = app::classCsv(pupils);
  reportClassFiles(html.data(), int(html.size()), csv.data(), int(csv.size()));
}

}  // extern "C"
