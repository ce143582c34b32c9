/*
 * Answers a teacher's request in two steps: the secret in the path is compared, then the rest of
 * the path picks a control, live data from the view or a file on disk. Answers go through a
 * callback rather than a return value, because a list, a screen or the end of the class may be
 * ready later. The waiting lambdas hold their own copy of `answer`, but the list's refers to the
 * context, which must outlive the wait.
 */
#include "app/live/teacher_routes.h"

#include <charconv>
#include <filesystem>

#include "app/live/join_qr.h"
#include "app/live/json_message.h"
#include "messages/messages.h"

namespace live {
namespace {

namespace fs = std::filesystem;
using boost::beast::http::status;

const TeacherAnswer kNotFound{status::not_found, "not found\n", "text/plain; charset=utf-8"};

// The same time for every wrong secret, however much of it is right.
bool sameSecret(std::string_view given, std::string_view secret) {
  // Differences are gathered with OR instead of returning at the first one. Unequal lengths start
  // it at 1, so a correct beginning is not enough, and an empty secret matches nothing.
  unsigned char differ = given.size() != secret.size();
  for (std::size_t i = 0; i < given.size() && i < secret.size(); ++i) differ |= given[i] ^ secret[i];
  return differ == 0 && !secret.empty();
}

// ?after=N of a screen's or the list's request.
std::optional<std::uint64_t> afterOf(std::string_view target) {
  const std::size_t query = target.find('?');
  if (query == std::string_view::npos) return std::nullopt;
  std::string_view rest = target.substr(query + 1);
  while (!rest.empty()) {
    const std::string_view pair = rest.substr(0, rest.find('&'));
    // Drops the pair and its '&'; the min covers the last pair, which has none.
    rest.remove_prefix(std::min(rest.size(), pair.size() + 1));
    if (!pair.starts_with("after=")) continue;
    std::uint64_t after = 0;
    const std::string_view digits = pair.substr(6);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), after);
    // The whole value must be a number that fits 64 bits: "x=1&after=12" gives 12, while
    // "after=12x" is passed over and a later pair may still count.
    if (error == std::errc() && end == digits.data() + digits.size()) return after;
  }
  return std::nullopt;
}

// A file of a folder inside the data or page folder, by the page's rules.
std::optional<PageFile> fileIn(const fs::path& folder, std::string_view rest) {
  std::error_code error;
  // findPageFile() needs an absolute, canonical folder. A folder that does not exist fails here
  // and counts as no file.
  const fs::path canonical = fs::canonical(folder, error);
  if (error) return std::nullopt;
  std::string target = "/";
  target += rest;
  return findPageFile(canonical.string(), target);
}

void screen(ServerContext& context, std::string_view route, std::string_view target,
            const std::function<void(TeacherAnswer)>& answer) {
  // 7 and 4 are the lengths of "screen/" and ".png": "screen/ab.png" has 13 characters, which
  // leaves 2 for the key "ab". The caller's check for more than 11 keeps the key from being empty.
  const std::string key(route.substr(7, route.size() - 7 - 4));
  context.live.view().screen(key, afterOf(target), [answer](std::optional<ScreenPng> png) {
    if (!png) return answer(kNotFound);
    answer({status::ok, std::move(png->png), "image/png", std::nullopt, std::to_string(png->generation)});
  });
}

void endClass(ServerContext& context, const std::function<void(TeacherAnswer)>& answer) {
  const std::string prefix = "/teacher/" + context.live.settings().secret + "/reports/";
  context.live.endClass([answer, prefix](std::string stamp) {
    if (stamp.empty()) return answer({status::internal_server_error, "{\"ok\":false}"});
    answer({status::ok, "{\"ok\":true,\"report\":" + jsonString(prefix + stamp + "/index.html") + "}"});
  });
}

}  // namespace

void answerTeacher(ServerContext& context, bool post, std::string_view target,
                   const std::function<void(TeacherAnswer)>& answer) {
  std::string_view rest = target.substr(0, target.find('?'));
  // The prefix is removed unchecked, so the caller must pass a target that begins with
  // "/teacher/".
  rest.remove_prefix(std::string_view("/teacher/").size());
  const std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos || !sameSecret(rest.substr(0, slash), context.live.settings().secret))
    return answer(kNotFound);
  const std::string_view route = rest.substr(slash + 1);
  // A POST is settled inside this block and does not reach the pages below; a name teacherAction()
  // turns down is not found.
  if (post) {
    if (route == "end") return endClass(context, answer);
    if (context.live.teacherAction(std::string(route))) return answer({status::ok, "{\"ok\":true}"});
    return answer(kNotFound);
  }
  if (route == "pupils.json") {
    // With ?after=SERIAL, once the class has changed since that list.
    const auto list = [&context, answer] { answer({status::ok, context.live.pupilsJson()}); };
    const std::optional<std::uint64_t> after = afterOf(target);
    return after ? context.live.view().afterChange(*after, list) : list();
  }
  if (route.starts_with("screen/") && route.ends_with(".png") && route.size() > 11)
    return screen(context, route, target, answer);
  if (route == "class.png") return answer({status::ok, context.live.view().classPng(), "image/png"});
  if (route == "join.svg") {
    std::string svg = qrSvg(context.live.pupilsUrl());
    if (svg.empty()) return answer(kNotFound);
    return answer({status::ok, std::move(svg), "image/svg+xml"});
  }
  const bool report = route.starts_with("reports/");
  const std::optional<PageFile> file =
      report ? fileIn(fs::path(context.dataDir) / "reports", route.substr(8))
             : fileIn(fs::path(context.pageDir) / "teacher", route);
  if (file) return answer({status::ok, {}, "", file});
  if (!report && route.empty()) {
    // A page folder without the teacher's view: the way to the list.
    return answer({status::ok,
                   "<!doctype html><meta charset=utf-8><title>equidistant</title><p>" +
                       std::string(_("The class is open. The pupils who joined:")) +
                       " <a href=pupils.json>pupils.json</a>\n",
                   "text/html; charset=utf-8"});
  }
  answer(kNotFound);
}

}  // namespace live
