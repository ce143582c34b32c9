/*
 * Saves a frame as a print picture in the pictures folder and turns the outcome into one line for
 * the caller. The folder is found first, then a free name in it, then the file is opened, written
 * and committed. The first step that fails ends the save with its reason, which goes to stderr
 * while the caller gets a shorter line.
 */
#include "app/pictures/picture_place.h"

#include <ctime>
#include <filesystem>
#include <iostream>

#include "app/files/data_folder.h"
#include "app/files/output_file.h"
#include "app/pictures/print_picture.h"
#include "app/pictures/screenshot_writer.h"
#include "messages/messages.h"
#include "session/message_escape.h"

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr int kMostSameSecond = 100;

// A name no picture in `folder` has yet; empty when all are taken.
std::string freshName(const std::string& folder) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
  // The first picture of a second gets the bare stamp, as 2026-12-24-094012.png, and the next ones
  // -2, -3 and so on up to -100.
  for (int counter = 1; counter <= kMostSameSecond; ++counter) {
    std::string name = stamp;
    if (counter > 1) name += '-' + std::to_string(counter);
    name += ".png";
    std::error_code taken;
    // With an error code exists() does not throw; a check that fails gives false, so the name then
    // counts as free.
    if (!fs::exists(fs::path(folder) / name, taken)) return name;
  }
  return {};
}

// What went wrong, or nothing; `name` is the file's.
std::string save(std::span<const std::uint8_t> frame, std::string_view caption, std::string& name) {
  std::string error;
  const std::string folder = dataFolder("pictures", _("pictures"), error);
  if (folder.empty()) return error;
  name = freshName(folder);
  if (name.empty())
    return messages::filled(_("too many pictures in the same second in {0}"), {session::escapedForMessage(folder)});
  OutputFile file;
  if (error = file.open((fs::path(folder) / name).string()); !error.empty()) return error;
  // A picture can fail without the stream noticing, as when libpng cannot be set up, so the
  // failure is marked on the stream before commit().
  if (!writePicture(file.stream(), printPicture(frame, caption), kPrintWidth, printHeight(caption)))
    file.stream().setstate(std::ios::badbit);
  return file.commit();
}

}  // namespace

std::string savePrintPictureInDataFolder(std::span<const std::uint8_t> frame, std::string_view caption) {
  std::string name;
  if (const std::string error = save(frame, caption, name); !error.empty()) {
    std::cerr << messages::fromProgram(messages::filled(_("the picture for print was not saved: {0}"), {error}))
              << '\n';
    return _("the picture for print was not saved");
  }
  return messages::filled(_("picture for print saved as {0} in the pictures folder (open it from the desktop "
                             "menu: Open the pictures folder)"),
                          {name});
}

}  // namespace app
