#pragma once
// The teacher's routes, under /teacher/SECRET/ (the caller has made sure the
// request comes from the laptop itself): the list of pupils, and the
// controls that pause, resume or end every pupil's lesson.
#include <boost/beast/http/status.hpp>
#include <functional>
#include <string>
#include <string_view>

#include "app/live/live_class.h"

namespace live {

struct TeacherAnswer {
  boost::beast::http::status status;
  std::string body;
  const char* type = "application/json";
};

// Answers `target` (GET, or POST for the controls); a wrong secret is told
// the same as a missing page.
void answerTeacher(LiveClass& live, bool post, std::string_view target,
                   const std::function<void(TeacherAnswer)>& answer);

}  // namespace live
