#include "app/live/teacher_routes.h"

#include "messages/messages.h"

namespace live {
namespace {

using boost::beast::http::status;

// The same time for every wrong secret, however much of it is right.
bool sameSecret(std::string_view given, std::string_view secret) {
  unsigned char differ = given.size() != secret.size();
  for (std::size_t i = 0; i < given.size() && i < secret.size(); ++i) differ |= given[i] ^ secret[i];
  return differ == 0 && !secret.empty();
}

}  // namespace

void answerTeacher(LiveClass& live, bool post, std::string_view target,
                   const std::function<void(TeacherAnswer)>& answer) {
  std::string_view rest = target.substr(0, target.find('?'));
  rest.remove_prefix(std::string_view("/teacher/").size());
  const std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos || !sameSecret(rest.substr(0, slash), live.settings().secret))
    return answer({status::not_found, "not found\n", "text/plain; charset=utf-8"});
  const std::string_view route = rest.substr(slash + 1);
  if (!post && route.empty()) {
    // The teacher's own view comes in later; until then, the way to the list.
    return answer({status::ok,
                   "<!doctype html><meta charset=utf-8><title>equidistant</title><p>" +
                       std::string(_("The class is open. The pupils who joined:")) +
                       " <a href=pupils.json>pupils.json</a>\n",
                   "text/html; charset=utf-8"});
  }
  if (!post && route == "pupils.json")
    return live.listPupils([answer](std::string json) { answer({status::ok, std::move(json)}); });
  if (post && live.teacherAction(std::string(route))) return answer({status::ok, "{\"ok\":true}"});
  answer({status::not_found, "not found\n", "text/plain; charset=utf-8"});
}

}  // namespace live
