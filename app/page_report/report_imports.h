#pragma once
// What the class report's module calls on the page or the worker that
// started it: every function here is implemented in
// app/page_report/report_imports.js, the module's one JavaScript library,
// and calls the hooks its starter gave it (web/report_module.js): the
// chosen file as `recording` and `replayed` in a worker
// (web/report_worker.js), `classPicture` and `classReport` in the page
// (web/report_builder.js). A name here that the library lacks fails the link.
#include <cstddef>
#include <cstdint>

extern "C" {

// The recording a worker replays: up to `size` bytes from where its reading
// stands, 0 at the end, -1 when the file cannot be read; back to its start;
// and why it could not be read, as UTF-8 of `size` bytes at most with the
// zero that ends it (reportRecordingErrorSize() bytes hold it).
long reportReadRecording(char* into, std::size_t size);
void reportRewindRecording();
int reportRecordingErrorSize();
void reportRecordingError(char* into, int size);

// What a worker's replay found: the row's bytes, the last screen's
// thumbnail as RGB (`width` 0: none) and the probe points (none: 0 bytes).
void reportReplayed(const char* row, int rowSize, const std::uint8_t* thumbnail, int width, int height,
                    const std::uint8_t* probes, int probesSize);

// The class picture's pixels as RGB, and the report's index.html and class.csv.
void reportClassPicture(const std::uint8_t* rgb, int width, int height);
void reportClassFiles(const char* html, int htmlSize, const char* csv, int csvSize);

}
