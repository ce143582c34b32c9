#pragma once
// A report row as bytes, to hand it from where a recording was replayed to
// where the report is put together (the page's workers and the page): every
// field but the thumbnail, the numbers exact.
#include <optional>
#include <string>
#include <string_view>

#include "app/class_report/report_row.h"

namespace app {

std::string rowBytes(const ReportRow& row);
// Nothing when `bytes` are not a row's.
std::optional<ReportRow> rowFromBytes(std::string_view bytes);

}  // namespace app
