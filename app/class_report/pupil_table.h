#pragma once
// The class report's table: a row a pupil, in the order of `rows`, each
// cell with the key that the page's script sorts the column by
// (web/report_table.js), names hideable as their numbers (html_text.h).
#include <optional>
#include <string>
#include <vector>

#include "app/class_report/report_row.h"

namespace app {

// `rows`: the pupils' alone; a pupil's number is their place there, from 1.
// `zone`: the one the starts are shown in (start_time.h), named in the heading.
std::string pupilTable(const std::vector<const ReportRow*>& rows, std::optional<int> zone);

// The number that stands for the pupil at `index` while names are hidden.
std::string pupilNumber(std::size_t index);

}  // namespace app
