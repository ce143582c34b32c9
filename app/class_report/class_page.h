#pragma once
// The class report's page: one self-contained HTML file in Japanese, printed
// on A4 landscape, that shows where the class searched (the class picture),
// who found the centre and how, who may need help, each pupil's last screen
// in a table sortable by any column, and the recordings that could not be
// read; 「名前を隠す」 puts numbers in the names' place, for the projector.
#include <string>
#include <vector>

#include "app/class_report/report_row.h"

namespace app {

// `rows`: as pupilRows gives them; `classPng`: the class picture as PNG;
// `generatedAt`: when, for the title; `sources`: the folders and files that
// were read, which the page names when they held no recording.
std::string classPage(const std::vector<ReportRow>& rows, const std::string& classPng, const std::string& generatedAt,
                      const std::vector<std::string>& sources);

// Standard base64, for pictures inside the page.
std::string base64(const std::string& bytes);

}  // namespace app
