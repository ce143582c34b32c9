/*
 * Opens the lesson window through the platform's SDL layer, passing on the command's choices and
 * two callbacks: one ends the program when the display is lost, the other saves the picture for
 * print.
 */
#include <string>

#include "app/files/abrupt_end.h"
#include "app/hosts/window_host.h"
#include "app/pictures/picture_place.h"
#include "messages/messages.h"
#include "platform/sdl/sdl_window.h"
#include "session/message_escape.h"

namespace app {
namespace {

// What was being written is cleaned up, and the program ends with 1.
[[noreturn]] void displayWentAway(const char* display) {
  const std::string why = messages::filled(
      _("the display {0} went away (its X server ended, or the connection to it broke)"), {session::escapedForMessage(display)});
  // Control does not come back from here, as [[noreturn]] promises to the caller.
  endAbruptly(why.c_str(), 1);
}

}  // namespace

std::unique_ptr<session::Backend> openLessonWindow(const WindowChoice& choice, const std::string& printCaption,
                                                   std::string& error) {
  // The caption is captured by copy, because the window calls savePicture after this function has
  // returned, when the caller's string may be gone.
  return platform::openWindow({.scale = choice.scale,
                               .fullscreen = choice.fullscreen,
                               .visualBeep = choice.visualBeep,
                               .displayLost = displayWentAway,
                               .savePicture =
                                   [printCaption](std::span<const std::uint8_t> frame) {
                                     return savePrintPictureInDataFolder(frame, printCaption);
                                   }},
                              error);
}

}  // namespace app
