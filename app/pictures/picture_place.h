#pragma once
// Where the window keeps the pictures for print that P asks for: the user's
// data folder, $XDG_DATA_HOME/equidistant/pictures/, each under the date and
// time it was taken (2026-12-24-094012.png), with a counter where two come
// in the same second.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace app {

// Saves the frame on show (640 x 400 RGB) there as a print picture, with
// `caption` under it unless it is empty; returns the line for the window's
// title that says so, or that it failed (the reason goes to stderr).
std::string savePrintPictureInDataFolder(std::span<const std::uint8_t> frame, std::string_view caption);

}  // namespace app
