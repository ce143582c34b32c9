/*
 * Turns the command line into options, or into one error message for the user. A single pass over
 * the arguments fills the fields and returns at the first unknown option, missing value or bad
 * scale. Only when that pass succeeds are the options checked against each other, since they may
 * come in any order. No file is opened here, so a path is stored as it was typed.
 */
#include "app/options.h"

#include <charconv>

namespace app {

// Written by hand beside the branches of parseOptions, so a new option needs a line here and a
// branch there.
const char* const kUsage =
    "Usage: equidistant [--scale N] [--fullscreen] [--no-visual-beep] [--screenshot FILE.png]\n"
    "                   [--record FILE | --replay FILE]\n"
    "       equidistant --headless --input SCRIPT [--trace FILE] [--screenshot FILE.png]\n"
    "\n"
    "The lesson: find the point at equal distances from A, B and C.\n"
    "With no options it opens the lesson window.\n"
    "\n"
    "  --scale N            show the screen N times its size (default: the largest that fits)\n"
    "  --fullscreen         fill the display (F11 in the window toggles it, Esc leaves it)\n"
    "  --no-visual-beep     beep without the sign in the title and around the picture\n"
    "  --screenshot FILE    save the screen as PNG when the lesson ends\n"
    "  --record FILE        record the pupil's session (a script for --replay or --input)\n"
    "  --replay FILE        play a recording in the window (Space: pause, 1 2 4: speed)\n"
    "  --headless           run with no window, on the lesson clock, fed by a script\n"
    "  --input SCRIPT       the script: lines 'MS X Y BUTTONS' or 'MS close'\n"
    "  --trace FILE         write every drawing, print, beep and pause to FILE (- for stdout)\n"
    "  --help, --version\n";

// `args` must come without the program's name, which would be taken for an unknown option. An
// option given twice keeps its last value.
ParsedOptions parseOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  Options& o = parsed.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves `i` on to the value, so the loop does not read it as an option; whatever follows is
    // taken, even a word that starts with dashes.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    bool ok = true;
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--fullscreen") {
      o.window.fullscreen = true;
    } else if (arg == "--no-visual-beep") {
      o.window.visualBeep = false;
    } else if (arg == "--input") {
      ok = value(o.input);
    } else if (arg == "--trace") {
      ok = value(o.trace);
    } else if (arg == "--screenshot") {
      ok = value(o.screenshot);
    } else if (arg == "--record") {
      ok = value(o.record);
    } else if (arg == "--replay") {
      ok = value(o.replay);
    } else if (arg == "--scale") {
      std::string n;
      ok = value(n);
      const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), o.window.scale);
      // The whole text must be the number: at "8x" the parse stops before the x, and 0 and 17 are
      // out of range. With no value `ok` is false, and the message below about a missing value is
      // given instead.
      if (ok && (ec != std::errc() || end != n.data() + n.size() || o.window.scale < 1 || o.window.scale > 16)) {
        parsed.error = "--scale takes a whole number from 1 to 16";
        return parsed;
      }
    } else {
      parsed.error = "unknown option '" + arg + "'";
      return parsed;
    }
    if (!ok) {
      parsed.error = arg + " needs a value";
      return parsed;
    }
  }
  // The first rule broken gives the message. An option given an empty value counts as not given,
  // so --headless --input "" still ends in the first one.
  if (o.headless && o.input.empty()) parsed.error = "--headless needs --input SCRIPT";
  else if (!o.headless && (!o.input.empty() || !o.trace.empty()))
    parsed.error = "--input and --trace go with --headless";
  else if (o.headless && (!o.record.empty() || !o.replay.empty()))
    parsed.error = "--record and --replay go with the window (the headless player takes a recording as --input)";
  else if (!o.record.empty() && !o.replay.empty())
    parsed.error = "--record and --replay do not go together";
  return parsed;
}

}  // namespace app
