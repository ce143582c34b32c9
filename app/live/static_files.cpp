/*
 * Turns the target of an HTTP request into the path and content type of a regular file in the
 * page's folder, or into nothing. The target is judged first as text, part by part, and then again
 * as the real path the file system resolves it to. No file is read here.
 */
#include "app/live/static_files.h"

#include <filesystem>
#include <utility>

namespace live {
namespace {

namespace fs = std::filesystem;

std::string mimeTypeOf(const fs::path& file) {
  static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
    {".html", "text/html; charset=utf-8"},   {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"}, {".css", "text/css; charset=utf-8"},
    {".wasm", "application/wasm"},            {".json", "application/json"},
    {".webmanifest", "application/manifest+json"}, {".png", "image/png"},
    {".svg", "image/svg+xml"},                {".ico", "image/x-icon"},
    {".txt", "text/plain; charset=utf-8"},    {".md", "text/plain; charset=utf-8"},
  };
  // Only the last extension counts ("app.min.js" gives ".js"), and case matters: ".PNG" is sent as
  // plain bytes.
  const std::string extension = file.extension().string();
  for (const auto& [ext, type] : kTypes)
    if (extension == ext) return std::string(type);
  return "application/octet-stream";
}

}  // namespace

std::optional<PageFile> findPageFile(const std::string& pageDir, std::string_view target) {
  // The query and the fragment play no part in the choice: "/a.js?v=2" looks for "/a.js".
  const std::string_view path = target.substr(0, target.find_first_of("?#"));
  if (path.empty() || path.front() != '/') return std::nullopt;
  // Each part of the path must be a plain name: no escapes to decode, no
  // parent, no hidden file, nothing a file system reads as more.
  std::string relative;
  std::size_t start = 1;
  // Empty parts are dropped, so "/web//a.js" becomes "web/a.js". The last part has no slash after
  // it: its end is the path's size, and start then passes that and ends the loop.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (!part.empty()) {
      // The leading dot covers ".", ".." and hidden names in one test, so "/./a.js" is refused
      // rather than simplified.
      if (part.front() == '.' || part.find_first_of("%\\:") != std::string_view::npos) return std::nullopt;
      for (const char c : part)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
      if (!relative.empty()) relative += '/';
      relative += part;
    }
    start = end + 1;
  }
  // "/" gives "index.html" and "/docs/" gives "docs/index.html". "/docs" stays as it is and, when
  // it is a folder, is turned down below as no regular file.
  if (relative.empty() || path.back() == '/') relative += relative.empty() ? "index.html" : "/index.html";
  std::error_code error;
  // Follows every link and fails when the file does not exist, which counts as not found.
  const fs::path file = fs::canonical(fs::path(pageDir) / relative, error);
  if (error || !fs::is_regular_file(file, error)) return std::nullopt;
  // A link inside the folder may point anywhere: only what lies inside counts.
  const std::string resolved = file.string();
  // A shared beginning is not enough: with the folder "/srv/page", the file "/srv/page2/a.js"
  // passes the comparison, but its character 9 is "2", not a slash. The size is tested before that
  // character is read. pageDir must be canonical with no slash at its end, or nothing under it
  // would match.
  if (resolved.compare(0, pageDir.size(), pageDir) != 0 || resolved.size() <= pageDir.size() ||
      resolved[pageDir.size()] != '/')
    return std::nullopt;
  return PageFile{resolved, mimeTypeOf(file)};
}

}  // namespace live
