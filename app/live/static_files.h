#pragma once
// The page's files, served from its folder: a request's path maps to a
// regular file inside the folder or to nothing (no "..", no escapes, no
// link leading out), with the MIME type its extension says.
#include <optional>
#include <string>
#include <string_view>

namespace live {

struct PageFile {
  std::string path;
  std::string mimeType;
};

// The file for `target` (the request's path, its query ignored) in
// `pageDir`, which must be an absolute, canonical path.
std::optional<PageFile> findPageFile(const std::string& pageDir, std::string_view target);

}  // namespace live
