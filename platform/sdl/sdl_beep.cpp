#include "platform/sdl/sdl_beep.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string_view>
#include <vector>

#include "messages/messages.h"
#include "session/beep_tone.h"

namespace platform {
namespace {

constexpr int kSampleRate = 22050;
constexpr Uint16 kBufferSamples = 256;  // about 12 ms, so a beep starts at once
constexpr int kToneSamples = kSampleRate * session::kBeepMs / 1000;
constexpr double kRampStep = 1000.0 / (kSampleRate * session::kBeepRampMs);
constexpr double kAmplitude = 9000;
constexpr Uint64 kRestAfterMs = 3000;
// wake() comes on the way to the pupil's input: a device that would not open
// again is left alone this long before it is tried once more.
constexpr Uint64 kRetryAfterMs = 1000;

// The audio drivers worth trying, best first. SDL_AUDIODRIVER set by the user
// decides alone (nullptr: SDL's own choice); set empty, it counts as unset.
// ALSA, and sndio which goes through it here, are skipped on a machine with
// no sound card, where opening them fills stderr with ALSA's errors.
std::vector<const char*> audioDriverCandidates() {
  if (const char* chosen = SDL_getenv("SDL_AUDIODRIVER"); chosen && *chosen) return {nullptr};
  const bool hasSoundCard = std::filesystem::exists("/dev/snd");
  std::vector<const char*> names;
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    const std::string_view name = SDL_GetAudioDriver(i);
    if (name == "disk" || name == "dummy") continue;
    if ((name == "alsa" || name == "sndio") && !hasSoundCard) continue;
    names.push_back(name.data());
  }
  return names;
}

}  // namespace

SdlBeep::~SdlBeep() {
  if (device_) SDL_CloseAudioDevice(device_);
}

bool SdlBeep::open(std::string& why) {
  why = _("no audio driver fits this machine");
  for (const char* driver : audioDriverCandidates()) {
    // Over the environment: an empty SDL_AUDIODRIVER would win otherwise.
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      ready_ = true;
      if (openDevice()) return true;
      ready_ = false;
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    why = SDL_GetError();
  }
  return false;
}

bool SdlBeep::openDevice() {
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBufferSamples;
  want.callback = fill;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (!device_) return false;
  remaining_ = 0;
  level_ = 0;
  phase_ = 0;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlBeep::beep() {
  wake();
  if (!device_) return;
  SDL_LockAudioDevice(device_);
  remaining_ = kToneSamples;
  SDL_UnlockAudioDevice(device_);
  neededAt_ = SDL_GetTicks64();
}

void SdlBeep::rest() {
  if (!device_ || SDL_GetTicks64() - neededAt_ < kRestAfterMs) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

std::optional<Uint64> SdlBeep::msUntilRest() const {
  if (!device_) return std::nullopt;
  const Uint64 silent = SDL_GetTicks64() - neededAt_;
  return silent < kRestAfterMs ? kRestAfterMs - silent : 0;
}

void SdlBeep::wake() {
  if (!ready_) return;
  const Uint64 now = SDL_GetTicks64();
  if (device_) {
    neededAt_ = now;
  } else if (now >= retryAt_) {
    if (openDevice())
      neededAt_ = now;
    else
      retryAt_ = now + kRetryAfterMs;
  }
}

void SdlBeep::fill(void* self, Uint8* stream, int bytes) {
  SdlBeep& beep = *static_cast<SdlBeep*>(self);
  auto* out = reinterpret_cast<Sint16*>(stream);
  for (int i = 0; i < bytes / int(sizeof(Sint16)); ++i) {
    const bool sounding = beep.remaining_ > 0;
    if (sounding) --beep.remaining_;
    beep.level_ = std::clamp(beep.level_ + (sounding ? kRampStep : -kRampStep), 0.0, 1.0);
    if (beep.level_ == 0) {
      beep.phase_ = 0;
      out[i] = 0;
      continue;
    }
    out[i] = Sint16(std::lround(kAmplitude * beep.level_ * std::sin(beep.phase_)));
    beep.phase_ = std::fmod(beep.phase_ + 2 * std::numbers::pi * session::kBeepHz / kSampleRate, 2 * std::numbers::pi);
  }
}

}  // namespace platform
