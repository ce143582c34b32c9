#pragma once
// The command's answers that run no lesson: a bad command line, --help, the
// class report, the live class, the school's certificate authority, its
// export, a folder opened, --version.
#include <optional>

#include "app/hosts/options.h"

namespace app {

// Their exit code; nothing when the command line asks for a lesson.
std::optional<int> answerWithoutLesson(const ParsedOptions& parsed);

}  // namespace app
