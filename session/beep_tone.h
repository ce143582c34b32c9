#pragma once
// The beep, the same in the window and on the page: a 2 kHz tone of 100 ms
// that fades in and out over 5 ms, so it does not click.
namespace session {

inline constexpr double kBeepHz = 2000;
inline constexpr int kBeepMs = 100;
inline constexpr int kBeepRampMs = 5;

}  // namespace session
