#include "platform/audio/SdlOutput.h"

#include <SDL.h>

#include <string>

#include "platform/audio/Mixer.h"
#include "platform/log/Log.h"

namespace kb::audio {
namespace {

void pull(void* userdata, Uint8* stream, int len) {
  auto* mixer = static_cast<Mixer*>(userdata);
  const int frames = len / static_cast<int>(sizeof(float) * mixer->channels());
  mixer->mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace

SdlOutput::~SdlOutput() { close(); }

bool SdlOutput::open(Mixer& mixer) {
  close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::line(std::string("sound: no audio device (") + SDL_GetError() + "), playing silent");
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = mixer.sampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = static_cast<Uint8>(mixer.channels());
  want.samples = 1024;  // ~23 ms at 44.1 kHz: low enough for clicks, safe on phones
  want.callback = pull;
  want.userdata = &mixer;
  // No allowed changes: SDL converts to whatever the hardware takes, the mixer keeps its format.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (id == 0) {
    log::line(std::string("sound: no audio device (") + SDL_GetError() + "), playing silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  device_ = id;
  mixer_ = &mixer;
  SDL_PauseAudioDevice(id, 0);
  return true;
}

void SdlOutput::close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for a running callback to finish
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
  mixer_ = nullptr;
}

}  // namespace kb::audio
