/*
 * Builds the class report as one HTML string, with the style, script and class picture held inside
 * it. One pass over the rows sorts them into unreadable recordings, readable pupils, and the names
 * of those who have not yet found the centre; the page is then put together from these in reading
 * order. Every name and file is written beside a number, and the style alone decides which of the
 * two shows.
 */
#include "app/class_report/class_page.h"

#include "app/class_report/html_text.h"
#include "app/class_report/pupil_table.h"
#include "app/class_report/report_table_script.h"
#include "app/class_report/search_verdict.h"
#include "app/class_report/start_time.h"

namespace app {
namespace {

// Paper: A4 landscape, a row a pupil on one line (only the items wrap), the
// class picture small enough to leave rows on the first page, the files'
// names and the switch left off. 「名前を隠す」 is a checkbox before all
// that it hides, so the style alone shows the names or their numbers, on
// the screen and on paper alike.
constexpr const char* kStyle = R"(<style>
@page { size: A4 landscape; margin: 10mm; }
body { font-family: sans-serif; color: #000; background: #fff; margin: 1em; line-break: strict; }
h1 { font-size: 1.4em; margin: 0 0 .3em; }
.switch { float: right; margin-left: .3em; }
.summary { margin: .3em 0 .8em; }
figure { margin: 0 0 1em; }
figure img { width: 100%; max-width: 180mm; border: 1px solid #999; }
figcaption { font-size: .85em; }
.legend span { display: inline-block; width: .8em; height: .8em; border-radius: 50%; vertical-align: middle; }
table { border-collapse: collapse; width: 100%; font-size: .8em; }
th, td { border: 1px solid #999; padding: 2px 4px; vertical-align: top; text-align: left; }
th, td { white-space: nowrap; }
tr { break-inside: avoid; }
th button { font: inherit; font-weight: bold; color: inherit; background: none; border: 0; padding: 0;
            text-align: inherit; cursor: pointer; }
th[aria-sort=ascending] button::after { content: " ▲"; }
th[aria-sort=descending] button::after { content: " ▼"; }
td img { width: 40mm; display: block; }
.file, .note { font-size: .8em; color: #555; }
.file { white-space: normal; word-break: break-all; }
td.items { white-space: normal; min-width: 25mm; }
.number { display: none; }
#hide-names:checked ~ * .name, #hide-names:checked ~ * .file { display: none; }
#hide-names:checked ~ * .number { display: inline; }
.found { font-weight: bold; color: #060; }
.near { color: #850; }
.help { font-weight: bold; color: #a00; }
@media print {
  body { margin: 0; }
  .switch, .file { display: none; }
  figure img { max-width: 100mm; }
  td img { width: 20mm; }
  th[aria-sort] button::after { content: none; }
}
</style>
)";

// Escapes each text as it joins them, so the result is HTML already and must not be escaped again.
std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& text : texts) out += (out.empty() ? "" : "、") + htmlEscaped(text);
  return out;
}

// What the summary says first: how many found the centre, or that there
// was nothing to read in the places read.
std::string firstSummary(int good, int found, bool anyUnread, const std::string& generatedAt,
                         const std::vector<std::string>& sources) {
  std::string text = "<p class=summary>" + htmlEscaped(generatedAt) + " 作成。";
  if (good > 0) {
    text += "記録 " + std::to_string(good) + " 人分のうち、中心を見つけた（音が鳴った）のは " + std::to_string(found) +
            " 人です。";
  } else {
    // Tells rows that all failed to read from no rows at all.
    text += anyUnread ? "読める記録がありませんでした" : "記録が見つかりませんでした";
    text += sources.empty() ? "。" : "（読んだ場所: " + joined(sources) + "）。";
  }
  // Can follow either sentence above. It points at the list that classPage writes under the same
  // condition, at least one row with an error.
  if (anyUnread) text += "読めなかった記録があります（下の一覧）。";
  return text + "</p>\n";
}

}  // namespace

// Packs three bytes into 24 bits and cuts them into four 6-bit digits: "Man" gives "TWFu". Empty
// input gives an empty string.
std::string base64(const std::string& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  // Written as i + 2 < size because size() - 2 would wrap round for fewer than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    // Through unsigned char, since a plain char may be signed: a byte from 0x80 up would then set
    // bits above the 24 and send n >> 18 past the end of kDigits.
    const unsigned n = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
    out += {kDigits[n >> 18], kDigits[(n >> 12) & 63], kDigits[(n >> 6) & 63], kDigits[n & 63]};
  }
  // One byte left fills two digits, the low bits zero: "M" gives "TQ==".
  if (i + 1 == bytes.size()) {
    const unsigned n = (unsigned char)bytes[i] << 16;
    out += {kDigits[n >> 18], kDigits[(n >> 12) & 63], '=', '='};
  } else if (i + 2 == bytes.size()) {
    // Two bytes left fill three digits: "Ma" gives "TWE=".
    const unsigned n = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8;
    out += {kDigits[n >> 18], kDigits[(n >> 12) & 63], kDigits[(n >> 6) & 63], '='};
  }
  return out;
}

std::string classPage(const std::vector<ReportRow>& rows, const std::string& classPng, const std::string& generatedAt,
                      const std::vector<std::string>& sources) {
  // Points into `rows`, so it holds only as long as they do.
  std::vector<const ReportRow*> pupils;
  int found = 0, elsewhere = 0, unread = 0;
  std::string bad, help, near;
  for (const ReportRow& row : rows) {
    if (!row.error.empty()) {
      // A row with an error must name at least one file, as front() needs one.
      bad += "<li><span class=file><b>" + htmlEscaped(row.files.front()) + "</b>: " + htmlEscaped(row.error) +
             "</span><span class=number>読めなかった記録 " + std::to_string(++unread) + "</span></li>\n";
      continue;
    }
    // Adds one for a pupil, however many presses beeped.
    found += row.beepingPresses > 0;
    elsewhere += row.probesElsewhere;
    // Taken before the push, so size() is this pupil's place from 0 among the readable rows;
    // unreadable ones use up no number.
    const std::string name = hideableName(row.pupil, pupilNumber(pupils.size()));
    pupils.push_back(&row);
    if (row.beepingPresses > 0) continue;
    // Any verdict but kNear counts as needing help.
    std::string& list = searchVerdict(row) == SearchVerdict::kNear ? near : help;
    list += (list.empty() ? "" : "、") + name;
  }
  // The checkbox must stay a direct child of body: the style's ~ reaches only later siblings and
  // what is inside them.
  std::string page = "<!DOCTYPE html>\n<html lang=ja>\n<head>\n<meta charset=utf-8>\n<title>クラスの記録 " +
                     htmlEscaped(generatedAt) + "</title>\n" + kStyle + "</head>\n<body>\n" +
                     "<input type=checkbox id=hide-names class=switch><label for=hide-names class=switch>名前を隠す"
                     "</label>\n<h1>クラスの記録</h1>\n" +
                     firstSummary(int(pupils.size()), found, unread > 0, generatedAt, sources);
  if (!help.empty()) page += "<p class=summary><span class=help>手助けを</span>（中心から遠いまま）: " + help + "</p>\n";
  if (!near.empty()) page += "<p class=summary><span class=near>あと少し</span>（近くまで来た）: " + near + "</p>\n";
  if (!pupils.empty()) {
    // The first two legend colours are kProbeInk (30, 80, 200) and kBeepInk (230, 110, 0) of
    // class_picture.cpp in hex; change them together.
    page += "<figure><img alt=\"クラス全員がさがした点\" src=\"data:image/png;base64," + base64(classPng) +
            "\">\n<figcaption class=legend><span style=\"background:#1e50c8\"></span> さがした点（重なるほど濃い）"
            "　<span style=\"background:#e66e00\"></span> 音が鳴った点　<span style=\"background:#a32\"></span> "
            "中心（３点から等しい距離にある点）。Ａを最初の位置から動かしている間にさがした点は、表の数には入っていますが、"
            "この図には描いていません";
    page += elsewhere ? "（" + std::to_string(elsewhere) + " 点）。" : "。";
    // The zone comes from all rows, as in classCsv, so that both reports give the starts alike.
    page += "</figcaption></figure>\n" + pupilTable(pupils, reportZone(rows));
  }
  if (!bad.empty()) page += "<h2>読めなかった記録</h2>\n<ul>\n" + bad + "</ul>\n";
  // Last in the body, so that the table is already parsed when the script looks for it.
  page += "<script>\n" + std::string(kReportTableScript) + "sortableReportTable(document);\n</script>\n";
  return page + "</body>\n</html>\n";
}

}  // namespace app
