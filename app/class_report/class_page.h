#pragma once
// The class report's page: one self-contained HTML file in Japanese, printable
// on A4, that shows where the class searched (the class picture), who found
// the centre and how, who may need help, each pupil's last screen, and the
// recordings that could not be read.
#include <string>
#include <vector>

#include "app/class_report/report_row.h"

namespace app {

// `classPng`: the class picture as PNG; `generatedAt`: when, for the title.
std::string classPage(const std::vector<ReportRow>& rows, const std::string& classPng, const std::string& generatedAt);

// Standard base64, for pictures inside the page.
std::string base64(const std::string& bytes);

}  // namespace app
