#pragma once
// The program's messages in the user's language, the GNU gettext way: every
// message is written in English in the code, inside _(), and po/ja.po gives
// its Japanese form. The native program reads the catalog for the locale
// (LANG, LC_ALL, LANGUAGE: Japanese under ja_*, English otherwise and under
// C); the page, which speaks Japanese alone, has the Japanese forms built in
// (messages/japanese_table.h).
// A message with parts to fill in names them {0}, {1}..., so that a
// translation can put them in its own order.
#include <initializer_list>
#include <string>
#include <string_view>

namespace messages {

// The program's name: its gettext domain, and the head of each line it says
// on stderr.
inline constexpr char kProgramName[] = "equidistant";

// "equidistant: MESSAGE", a line the program says on stderr.
inline std::string fromProgram(std::string_view message) {
  return std::string(kProgramName) + ": " + std::string(message);
}

// Takes the language from the locale; the program calls it once, first.
void useUserLanguage();

// `pattern` with {0}, {1}... replaced by `parts`.
std::string filled(std::string_view pattern, std::initializer_list<std::string_view> parts);

#ifndef __EMSCRIPTEN__
// `english` in the user's language.
const char* translated(const char* english);
#endif

}  // namespace messages

#ifdef __EMSCRIPTEN__
#include "messages/japanese_table.h"
#define _(english) ::messages::builtInJapanese(english)
#else
#define _(english) ::messages::translated(english)
#endif
