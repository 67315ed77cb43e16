#include "platform/audio/SdlOutput.h"

#include <SDL.h>

#include <string>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

#include "platform/audio/Mixer.h"
#include "platform/log/Log.h"

namespace kb::audio {
namespace {

#if defined(__linux__) && !defined(__ANDROID__)
// ALSA prints errors of its own while SDL probes for a device: nine lines on a machine without a
// sound card, before our one "no audio device" line that says all a player needs. The library is
// reached by name, as SDL reaches it, so the build needs no ALSA headers; without it this is a no-op.
class QuietAlsa {
 public:
  QuietAlsa() {
    lib_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (lib_) setHandler_ = reinterpret_cast<SetHandler>(dlsym(lib_, "snd_lib_error_set_handler"));
    if (setHandler_) setHandler_(&silent);
  }
  ~QuietAlsa() {
    if (setHandler_) setHandler_(nullptr);  // ALSA's own printing again, for errors while playing
    if (lib_) dlclose(lib_);
  }
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;

 private:
  using Handler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
  using SetHandler = int (*)(Handler);
  static void silent(const char*, int, const char*, int, const char*, ...) {}
  void* lib_ = nullptr;
  SetHandler setHandler_ = nullptr;
};
#else
struct QuietAlsa {};
#endif

void pull(void* userdata, Uint8* stream, int len) {
  auto* mixer = static_cast<Mixer*>(userdata);
  const int frames = len / static_cast<int>(sizeof(float) * mixer->channels());
  mixer->mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace

SdlOutput::~SdlOutput() { close(); }

bool SdlOutput::open(Mixer& mixer) {
  close();
  const QuietAlsa quiet;  // while probing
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
