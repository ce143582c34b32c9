#include "recording/local_time.h"

#include <cstdlib>

namespace recording {
namespace {

// Written by hand rather than by strftime, which the page's module would
// bring in as a large piece of JavaScript.
void addNumber(std::string& out, long value, int digits) {
  std::string text = std::to_string(value);
  if (text.size() < std::size_t(digits)) out.append(std::size_t(digits) - text.size(), '0');
  out += text;
}

// YYYY-MM-DD, then `between`, then HH`colon`MM`colon`SS.
std::string dateAndTime(const std::tm& local, char between, const char* colon) {
  std::string out;
  addNumber(out, local.tm_year + 1900L, 4);
  out += '-';
  addNumber(out, local.tm_mon + 1, 2);
  out += '-';
  addNumber(out, local.tm_mday, 2);
  out += between;
  addNumber(out, local.tm_hour, 2);
  out += colon;
  addNumber(out, local.tm_min, 2);
  out += colon;
  addNumber(out, local.tm_sec, 2);
  return out;
}

std::tm localTime(std::time_t at) {
  std::tm local{};
  ::localtime_r(&at, &local);
  return local;
}

}  // namespace

std::string localTimeWithZone(std::time_t at) {
  const std::tm local = localTime(at);
  std::string out = dateAndTime(local, 'T', ":");
  const long offsetMinutes = local.tm_gmtoff / 60;
  out += offsetMinutes < 0 ? '-' : '+';
  addNumber(out, std::labs(offsetMinutes) / 60, 2);
  out += ':';
  addNumber(out, std::labs(offsetMinutes) % 60, 2);
  return out;
}

std::string localTimeInName(std::time_t at) { return dateAndTime(localTime(at), '-', ""); }

}  // namespace recording
