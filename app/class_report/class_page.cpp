#include "app/class_report/class_page.h"

#include <cstdio>

#include "app/class_report/item_labels.h"
#include "app/class_report/search_verdict.h"
#include "messages/messages.h"
#include "session/clock_text.h"

namespace app {
namespace {

std::string escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The lesson clock as the replay and the page's list show it.
std::string minutes(double seconds) { return session::minutes(runtime::Micros(seconds * 1e6)); }

std::string oneDecimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// How the pupil's search went, in a word for the teacher.
std::string verdict(const ReportRow& row) {
  switch (searchVerdict(row)) {
    case SearchVerdict::kFound: return "<span class=found>見つけた</span>";
    case SearchVerdict::kNear: return "<span class=near>あと少し</span>";
    case SearchVerdict::kHelp: break;
  }
  return "<span class=help>手助けを</span>";
}

// 2026-12-24T09:40:12+09:00 as 12/24 09:40: the day and the time the pupil saw.
std::string shortStart(const std::string& started) {
  if (started.size() < 16 || started[10] != 'T') return started;
  return started.substr(5, 2) + "/" + started.substr(8, 2) + " " + started.substr(11, 5);
}

std::string fileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

std::string rowHtml(const ReportRow& row) {
  std::string items;
  for (const int item : row.items) items += (items.empty() ? "" : "→") + itemLabel(item);
  std::string notes = row.versionOk ? "" : row.recordedVersion.empty()
                                                 ? "<div class=note>版の記載なし</div>"
                                                 : "<div class=note>別の版 " + escaped(row.recordedVersion) + " で記録</div>";
  // The report speaks Japanese whatever the locale, as the rest of this page.
  if (row.unfinished) notes += "<div class=note>途中まで</div>";
  std::string files;
  for (const std::string& file : row.files) files += "<div class=file>" + escaped(fileName(file)) + "</div>";
  return "<tr><td>" + escaped(row.pupil) + notes + files + "</td><td>" +
         escaped(shortStart(row.started)) + "</td><td>" + minutes(row.durationS) + "</td><td>" + verdict(row) + "</td><td>" +
         std::to_string(row.presses) + "</td><td>" + std::to_string(row.erases) + "</td><td>" +
         std::to_string(row.beepingPresses) + "</td><td>" + (row.firstBeepS ? minutes(*row.firstBeepS) : "—") +
         "</td><td>" + (row.closest ? oneDecimal(*row.closest) : "—") + "</td><td class=items>" + items +
         "</td><td><img alt=\"" + escaped(row.pupil) + "さんの最後の画面\" src=\"data:image/png;base64," +
         base64(row.thumbnailPng) + "\"></td></tr>\n";
}

constexpr const char* kStyle = R"(<style>
@page { size: A4; margin: 12mm; }
body { font-family: sans-serif; color: #000; background: #fff; margin: 1em; line-break: strict; }
h1 { font-size: 1.4em; margin: 0 0 .3em; }
.summary { margin: .3em 0 .8em; }
figure { margin: 0 0 1em; }
figure img { width: 100%; max-width: 180mm; border: 1px solid #999; }
figcaption { font-size: .85em; }
.legend span { display: inline-block; width: .8em; height: .8em; border-radius: 50%; vertical-align: middle; }
table { border-collapse: collapse; width: 100%; font-size: .8em; }
th, td { border: 1px solid #999; padding: 2px 4px; vertical-align: top; text-align: left; }
tr { break-inside: avoid; }
td img { width: 40mm; display: block; }
.file, .note { font-size: .8em; color: #555; word-break: break-all; }
.items { max-width: 30mm; }
.found { font-weight: bold; color: #060; }
.near { color: #850; }
.help { font-weight: bold; color: #a00; }
</style>
)";

}  // namespace

std::string base64(const std::string& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned n = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
    out += {kDigits[n >> 18], kDigits[(n >> 12) & 63], kDigits[(n >> 6) & 63], kDigits[n & 63]};
  }
  if (i + 1 == bytes.size()) {
    const unsigned n = (unsigned char)bytes[i] << 16;
    out += {kDigits[n >> 18], kDigits[(n >> 12) & 63], '=', '='};
  } else if (i + 2 == bytes.size()) {
    const unsigned n = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8;
    out += {kDigits[n >> 18], kDigits[(n >> 12) & 63], kDigits[(n >> 6) & 63], '='};
  }
  return out;
}

std::string classPage(const std::vector<ReportRow>& rows, const std::string& classPng, const std::string& generatedAt) {
  int good = 0, found = 0, elsewhere = 0;
  std::string table, bad, help, near;
  for (const ReportRow& row : rows) {
    if (!row.error.empty()) {
      bad += "<li><b>" + escaped(row.files.front()) + "</b>: " + escaped(row.error) + "</li>\n";
      continue;
    }
    ++good;
    found += row.beepingPresses > 0;
    elsewhere += row.probesElsewhere;
    table += rowHtml(row);
    if (row.beepingPresses > 0) continue;
    std::string& list = searchVerdict(row) == SearchVerdict::kNear ? near : help;
    list += (list.empty() ? "" : "、") + escaped(row.pupil);
  }
  std::string page = "<!DOCTYPE html>\n<html lang=ja>\n<head>\n<meta charset=utf-8>\n<title>クラスの記録 " +
                     escaped(generatedAt) + "</title>\n" + kStyle + "</head>\n<body>\n<h1>クラスの記録</h1>\n" +
                     "<p class=summary>" + escaped(generatedAt) + " 作成。記録 " + std::to_string(good) +
                     " 人分のうち、中心を見つけた（音が鳴った）のは " + std::to_string(found) + " 人です。";
  if (!bad.empty()) page += "読めなかった記録があります（下の一覧）。";
  page += "</p>\n";
  if (!help.empty()) page += "<p class=summary><span class=help>手助けを</span>（中心から遠いまま）: " + help + "</p>\n";
  if (!near.empty()) page += "<p class=summary><span class=near>あと少し</span>（近くまで来た）: " + near + "</p>\n";
  page += "<figure><img alt=\"クラス全員がさがした点\" src=\"data:image/png;base64," + base64(classPng) +
          "\">\n<figcaption class=legend><span style=\"background:#1e50c8\"></span> さがした点（重なるほど濃い）"
          "　<span style=\"background:#e66e00\"></span> 音が鳴った点　<span style=\"background:#a32\"></span> "
          "中心（３点から等しい距離にある点）。Ａを最初の位置から動かしている間にさがした点は、表の数には入っていますが、"
          "この図には描いていません";
  page += elsewhere ? "（" + std::to_string(elsewhere) + " 点）。" : "。";
  page += "</figcaption></figure>\n<table>\n<thead><tr><th>名前</th><th>開始</th><th>時間</th><th>様子</th>"
          "<th>置いた点</th><th>消した点</th><th>音が鳴った回数</th><th>初めて鳴った時刻</th>"
          "<th>中心までの最短距離</th><th>選んだ項目</th><th>最後の画面</th></tr></thead>\n<tbody>\n" +
          table + "</tbody>\n</table>\n";
  if (!bad.empty()) page += "<h2>読めなかった記録</h2>\n<ul>\n" + bad + "</ul>\n";
  return page + "</body>\n</html>\n";
}

}  // namespace app
