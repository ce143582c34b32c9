/*
 * Turns the command's words into an Options and holds the usage text. The parsing has two stages:
 * a loop reads the words from left to right into the fields and stops at the first one it cannot
 * take, then a single chain of conditions looks at the filled fields together and refuses those
 * that do not combine. Both stages report through the error string of ParsedOptions, so a caller
 * looks at it before using the options, which may be half filled when it is set. No file is opened
 * and nothing is printed at this point.
 */
#include "app/hosts/options.h"

#include <charconv>

#include "messages/messages.h"
#include "session/message_escape.h"

namespace app {

// The adjacent literals join into one string, so _() gets the whole text as a single message. The
// columns are lined up by hand, and a new option needs its lines here as well as a branch in
// parseOptions.
const char* usage() {
  return _(
    "Usage: equidistant [--scale N] [--fullscreen] [--no-visual-beep] [--screenshot FILE.png]\n"
    "                   [--print-picture FILE.png] [--pupil NAME] [--record FILE | --no-record | --replay FILE]\n"
    "       equidistant --headless --input SCRIPT [--trace FILE] [--screenshot FILE.png]\n"
    "                   [--print-picture FILE.png] [--record FILE]\n"
    "       equidistant --headless --input SCRIPT --join URL --pupil NAME [--record FILE]\n"
    "                   [--join-ca CA.pem]\n"
    "       equidistant --class OUTDIR RECORDING...\n"
    "       equidistant --live [--port N] [--data DIR] [--page DIR] [--no-browser]\n"
    "                  [--tls-ca CA.pem --tls-ca-key CA.key]\n"
    "       equidistant --live-export DATA OUTDIR\n"
    "       equidistant --open-folder recordings|pictures\n"
    "       equidistant --make-school-ca [DIR]\n"
    "\n"
    "The lesson: find the point at equal distances from A, B and C.\n"
    "With no options it opens the lesson window.\n"
    "\n"
    "  --scale N            show the screen N times its size (default: the largest that fits)\n"
    "  --fullscreen         fill the display (F11 in the window toggles it, Esc leaves it)\n"
    "  --no-visual-beep     beep without the sign in the title and around the picture\n"
    "  --screenshot FILE    save the screen as PNG when the lesson ends\n"
    "  --print-picture FILE save the screen for print when the lesson ends: PNG, 2560 x 1600,\n"
    "                       dark lines on white, the pupil's name and the date under it (P in the\n"
    "                       window saves one into ~/.local/share/equidistant/pictures)\n"
    "  --plain              pictures for print without the name and the date\n"
    "  --pupil NAME         whose session it is (default: the account's name), for the recording\n"
    "  --record FILE        record the session into FILE (a script for --replay or --input);\n"
    "                       the window otherwise records into ~/.local/share/equidistant/recordings\n"
    "  --no-record          record nothing\n"
    "  --replay FILE        play a recording in the window (Space: pause, 1 2 4: speed)\n"
    "  --headless           run with no window, on the lesson clock, fed by a script\n"
    "  --input SCRIPT       the script: lines 'MS X Y BUTTONS' or 'MS close'\n"
    "  --join URL           play the script at a pupil's pace in the live class at URL (the pupils'\n"
    "                       address, http(s)://ADDRESS:PORT/?class=CODE), sending the session as it goes\n"
    "  --join-ca CA.pem     for an https address: the CA the class's certificate must come from\n"
    "                       (default: the system's trusted ones)\n"
    "  --trace FILE         write every drawing, print, beep and pause to FILE (- for stdout)\n"
    "  --class OUTDIR       replay the recordings (files or folders) and write the class report\n"
    "                       into OUTDIR: index.html, class.png, class.csv\n"
    "  --live               serve the class to the pupils' tablets from this computer; prints\n"
    "                       the pupils' and the teacher's addresses and opens the teacher's view\n"
    "  --port N             the live class's port (default 8765; 0: any free one)\n"
    "  --data DIR           the live class's folder (default: today's, in\n"
    "                       ~/.local/share/equidistant/classes); the same again carries on the class\n"
    "  --page DIR           the pupils' page to serve (default: the installed one)\n"
    "  --no-browser         do not open the teacher's view\n"
    "  --tls-ca CA.pem      serve the pupils' page over https, with a certificate for this\n"
    "  --tls-ca-key CA.key  computer issued from the school's certificate authority (the CA's\n"
    "                       key must be readable by its owner only; default: the one\n"
    "                       --make-school-ca made with no DIR, if any)\n"
    "  --live-export DATA OUTDIR  write every session of the class in DATA as a recording into OUTDIR\n"
    "  --open-folder KIND   open the folder of the window's recordings or pictures in the file manager\n"
    "  --make-school-ca DIR make the school's certificate authority: DIR/ca.pem to install on the\n"
    "                       pupils' devices, DIR/ca.key to keep on the teacher's computer; with\n"
    "                       no DIR, in ~/.local/share/equidistant/school-ca, where --live finds it\n"
    "  --help, --version\n");
}

// The words come without the program's name: the first one is already read as an option. No words
// at all give the defaults and no error. An option given twice keeps its later value.
ParsedOptions parseOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  Options& o = parsed.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the word after the option and moves i onto it, so that the loop's own step goes past
    // it. The word is taken whatever it looks like: in --record --headless the recording is named
    // --headless and i goes from 0 to 1. With no word left, both i and the target stay as they
    // were.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    // Stays true for the options that are mere switches; only a missing value makes it false, and
    // that is reported once, after the branches.
    bool ok = true;
    if (arg == "--help" || arg == "-h") {
      // The loop goes on after this, so --help followed by an unknown option still ends in an
      // error.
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
    } else if (arg == "--print-picture") {
      ok = value(o.printPicture);
    } else if (arg == "--plain") {
      o.plainPrint = true;
    } else if (arg == "--record") {
      ok = value(o.record);
    } else if (arg == "--no-record") {
      o.noRecord = true;
    } else if (arg == "--pupil") {
      ok = value(o.pupil);
    } else if (arg == "--class") {
      // After value() i stands on the folder, so the recordings begin one further: in --class out
      // a b, i is 1 and the list becomes a and b. Other options therefore have to come before
      // --class.
      ok = value(o.classDir);
      // Every word after the folder is a recording.
      if (ok) o.classRecordings.assign(args.begin() + std::ptrdiff_t(i) + 1, args.end());
      // Ends the loop, because a word after the folder is a recording even when it looks like an
      // option. When the folder itself is missing, the check after the branches still runs and
      // says so.
      i = args.size();
    } else if (arg == "--live") {
      o.live = true;
    } else if (arg == "--no-browser") {
      o.noBrowser = true;
    } else if (arg == "--data") {
      ok = value(o.data);
    } else if (arg == "--page") {
      ok = value(o.page);
    } else if (arg == "--tls-ca") {
      ok = value(o.tlsCa);
    } else if (arg == "--tls-ca-key") {
      ok = value(o.tlsCaKey);
    } else if (arg == "--make-school-ca") {
      // Alone, it makes the CA in the default place.
      o.makeSchoolCa = i + 1 < args.size() ? args[++i] : std::string();
    } else if (arg == "--live-export") {
      // The && reads DATA before OUTDIR. With one word given, only the first is filled and the
      // option is reported as lacking a value, so a filled liveExportDir means that both were
      // there; the checks below rely on that.
      ok = value(o.liveExportData) && value(o.liveExportDir);
    } else if (arg == "--open-folder") {
      ok = value(o.openFolder);
      // An empty word is refused here too, so after the loop an empty openFolder can only mean
      // that the option was not given.
      if (ok && o.openFolder != "recordings" && o.openFolder != "pictures") {
        parsed.error = _("--open-folder takes recordings or pictures");
        return parsed;
      }
    } else if (arg == "--port") {
      std::string n;
      ok = value(n);
      // from_chars takes no leading space or plus sign and leaves the port alone when it finds no
      // number. If the value is missing, n is empty and ok is false, so the test below is skipped
      // and the missing value is what gets reported.
      const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), o.port);
      // Comparing end with the end of the word refuses a number with something after it: 80x stops
      // at the x. Too many digits for an int show in ec, and -1 is read well, so the range has to
      // be tested as well.
      if (ok && (ec != std::errc() || end != n.data() + n.size() || o.port < 0 || o.port > 65535)) {
        parsed.error = _("--port takes a whole number from 0 to 65535");
        return parsed;
      }
    } else if (arg == "--replay") {
      ok = value(o.replay);
    } else if (arg == "--join") {
      ok = value(o.join);
    } else if (arg == "--join-ca") {
      ok = value(o.joinCa);
    } else if (arg == "--scale") {
      std::string n;
      ok = value(n);
      const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), o.window.scale);
      // The same whole-word test as for the port. The range begins at 1, so the 0 that
      // WindowChoice uses for the largest fitting size is reached only by leaving the option out.
      if (ok && (ec != std::errc() || end != n.data() + n.size() || o.window.scale < 1 || o.window.scale > 16)) {
        parsed.error = _("--scale takes a whole number from 1 to 16");
        return parsed;
      }
    } else {
      // The word is shown as the user typed it, so it is escaped before it goes into the message.
      parsed.error = messages::filled(_("unknown option '{0}'"), {session::escapedForMessage(arg)});
      return parsed;
    }
    if (!ok) {
      // arg was bound at the top of the loop and still names the option, even when value() has
      // moved i on: --live-export with a single word is reported under its own name and not under
      // that word.
      parsed.error = messages::filled(_("{0} needs a value"), {session::escapedForMessage(arg)});
      return parsed;
    }
  }
  // What belongs to --live alone. A default-made Options supplies the port to compare with, so the
  // number stands in the header only.
  const bool liveOption = o.port != Options().port || !o.data.empty() || !o.page.empty() || o.noBrowser ||
                          !o.tlsCa.empty() || !o.tlsCaKey.empty();
  // What belongs to a run of the lesson, in the window or headless; serving or exporting a class
  // refuses these.
  const bool windowOption = o.headless || !o.record.empty() || !o.replay.empty() || !o.screenshot.empty() ||
                            !o.printPicture.empty() || o.plainPrint || o.noRecord || !o.input.empty() || !o.trace.empty();
  // One chain, so there is at most one message, and the first condition that holds chooses it. The
  // order matters: --tls-ca without --live is told about --live before its missing key is looked
  // at, and --join need not test for --input, because --headless without it has been refused by
  // then. The counts are of all the words: --open-folder needs exactly 2, itself and its folder,
  // while --make-school-ca may stand alone or with one. A new rule goes before any broader one
  // that would hide it.
  if (!o.openFolder.empty() && args.size() != 2)
    parsed.error = _("--open-folder takes only its folder");
  else if (o.makeSchoolCa && args.size() > 2)
    parsed.error = _("--make-school-ca takes only its folder");
  else if ((o.live || !o.liveExportDir.empty()) && (windowOption || !o.classDir.empty()))
    parsed.error = _("--live and --live-export take only their own options");
  else if (o.live && !o.liveExportDir.empty())
    parsed.error = _("--live and --live-export do not go together");
  else if (!o.live && liveOption)
    parsed.error = _("--port, --data, --page, --no-browser, --tls-ca and --tls-ca-key go with --live");
  else if (o.tlsCa.empty() != o.tlsCaKey.empty())
    parsed.error = _("--tls-ca and --tls-ca-key go together: the CA's certificate and its key");
  else if (!o.classDir.empty() && (o.classRecordings.empty() || o.headless || !o.record.empty() || !o.replay.empty() ||
                              !o.screenshot.empty() || !o.printPicture.empty() || o.noRecord))
    parsed.error = o.classRecordings.empty() ? _("--class needs the recordings to report on")
                                             : _("--class takes only its folder and the recordings");
  else if (o.headless && o.input.empty()) parsed.error = _("--headless needs --input SCRIPT");
  else if (!o.headless && (!o.input.empty() || !o.trace.empty()))
    parsed.error = _("--input and --trace go with --headless");
  else if (o.headless && !o.replay.empty())
    parsed.error = _("--replay goes with the window (the headless player takes a recording as --input)");
  else if ((!o.record.empty() || o.noRecord) && !o.replay.empty())
    parsed.error = _("a replay records nothing: --record and --no-record do not go with --replay");
  else if (!o.record.empty() && o.noRecord)
    parsed.error = _("--record and --no-record do not go together");
  else if (!o.joinCa.empty() && o.join.empty())
    parsed.error = _("--join-ca goes with --join");
  else if (!o.join.empty() && (!o.headless || o.pupil.empty()))
    parsed.error = _("--join goes with --headless, --input SCRIPT and --pupil NAME");
  else if (!o.join.empty() && (!o.trace.empty() || !o.screenshot.empty() || !o.printPicture.empty() || o.noRecord))
    parsed.error = _("--join takes only --input, --pupil and --record");
  return parsed;
}

}  // namespace app
