#pragma once
// The lesson's beep through SDL audio: a clear 2 kHz tone of 0.1 s, made in
// the audio callback. A beep while one sounds carries the tone on for a full
// 0.1 s from then, so beeps never pile up, and a button held on the beeping
// spot gives one steady tone instead of a buzz of restarted fade-ins.
#include <SDL.h>

#include <optional>
#include <string>

namespace platform {

class SdlBeep {
 public:

  SdlBeep() = default;
  SdlBeep(const SdlBeep&) = delete;
  SdlBeep& operator=(const SdlBeep&) = delete;
  ~SdlBeep();

  // False, with the reason, when no audio device opens; beep() then does nothing.
  bool open(std::string& why);
  void beep();
  // An open device keeps a thread waking for every buffer, silent or not.
  // rest() closes it 3 s after the last beep or wake(); wake() opens it
  // again (the window calls it on the pupil's input), so it is ready before
  // the next beep.
  void rest();
  void wake();
  // How long until rest() would close the open device; none when it is closed.
  std::optional<Uint64> msUntilRest() const;

 private:
  static void fill(void* self, Uint8* stream, int bytes);
  bool openDevice();

  bool ready_ = false;  // an audio driver is up
  SDL_AudioDeviceID device_ = 0;
  Uint64 neededAt_ = 0;  // SDL's ticks, of the last beep or wake()
  Uint64 retryAt_ = 0;  // after a failed wake(), no sooner than this
  // Touched by the audio thread; beep() changes them under the device's lock.
  int remaining_ = 0;   // samples of full tone still to come
  double level_ = 0;    // the envelope, 0 to 1, ramped so the tone never clicks
  double phase_ = 0;    // accumulated, so the pitch is exact, not rounded to whole samples
};

}  // namespace platform
