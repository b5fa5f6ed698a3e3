/*
 * Opens an SDL playback device whose callback pulls stereo float frames from the mixer. SDL runs
 * that callback on its own thread, so the game reaches the mixer through withMixer, which holds
 * the device lock. The device is closed before the subsystem under it is shut down.
 */
#include "app/desktop/audio_output.h"

#include "app/audio/synth.h"

namespace bs::audio {

AudioOutput::~AudioOutput() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::open(std::string* error) {
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      if (error) *error = std::string("cannot start SDL audio: ") + SDL_GetError();
      return false;
    }
    // Remembered so that the destructor shuts down only a subsystem started here, not one that was
    // already running.
    ownsSubsystem_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioOutput::callback;
  want.userdata = this;
  SDL_AudioSpec got{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);  // SDL converts if the card wants another format
  if (!device_) {
    if (error) *error = std::string("cannot open an audio device: ") + SDL_GetError();
    return false;
  }
  // SDL opens a device paused; until this call the callback does not run.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioOutput::withMixer(const std::function<void(Mixer&)>& f) {
  if (device_) SDL_LockAudioDevice(device_);
  f(mixer_);
  if (device_) SDL_UnlockAudioDevice(device_);
}

const char* AudioOutput::driverName() const {
  const char* name = SDL_GetCurrentAudioDriver();
  return name ? name : "none";
}

void AudioOutput::callback(void* self, Uint8* stream, int bytes) {
  auto* out = static_cast<AudioOutput*>(self);
  // A stereo frame is two 4-byte floats, so 8192 bytes ask for 1024 frames.
  out->mixer_.mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace bs::audio
