#pragma once
// The sound card: an SDL audio device whose callback pulls frames from the mixer. With SDL_AUDIODRIVER=dummy
// (tests, servers) the device runs and discards what it is given.
#include <SDL2/SDL.h>

#include <functional>
#include <string>

#include "app/audio/mixer.h"

namespace bs::audio {

class AudioOutput {
 public:
  AudioOutput() = default;
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Opens the default device, 48 kHz stereo floats; false with a reason (the game then runs silent).
  bool open(std::string* error);
  bool isOpen() const { return device_ != 0; }
  // Runs `f` on the mixer while the callback is held off.
  void withMixer(const std::function<void(Mixer&)>& f);
  const char* driverName() const;

 private:
  static void callback(void* self, Uint8* stream, int bytes);
  Mixer mixer_;
  SDL_AudioDeviceID device_ = 0;
  bool ownsSubsystem_ = false;
};

}  // namespace bs::audio
