#pragma once
// The script that sorts the class report's table (web/report_table.js),
// written into the report's page; the build makes its definition from the
// file, so the page and the report share the one script.
namespace app {

extern const char* const kReportTableScript;

}  // namespace app
