#pragma once
// The teacher's routes, under /teacher/SECRET/ (the caller has made sure the
// request comes from the laptop itself): the teacher's view page (the page
// folder's teacher/), the list of pupils (with ?after=SERIAL, once the class
// has changed since the list of that serial), each pupil's live screen, the
// class picture, the QR code of the pupils' address, the controls that
// pause, resume or end every pupil's lesson, and the class reports written
// at the end.
#include <boost/beast/http/status.hpp>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/live/server_context.h"
#include "app/live/static_files.h"

namespace live {

struct TeacherAnswer {
  boost::beast::http::status status;
  std::string body;
  const char* type = "application/json";
  std::optional<PageFile> file = std::nullopt;  // served instead of the body
  std::string generation = {};  // the X-Generation header of a screen, if any
};

// Answers `target` (GET, or POST for the controls); a wrong secret is told
// the same as a missing page.
void answerTeacher(ServerContext& context, bool post, std::string_view target,
                   const std::function<void(TeacherAnswer)>& answer);

}  // namespace live
