// Looking for a sound device on a machine without one says our one "no audio device" line; the
// sound library's own error lines stay out of the player's terminal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/Mixer.h"
#include "platform/audio/SdlOutput.h"

namespace {

TEST(SoundDevice, ProbingPrintsNoneOfAlsasOwnErrors) {
  ::setenv("SDL_AUDIODRIVER", "alsa", 1);  // the driver that used to print them
  const std::filesystem::path file = std::filesystem::temp_directory_path() / ("kb-sound-probe-" + std::to_string(::getpid()));
  std::fflush(stderr);
  const int saved = ::dup(2);
  const int capture = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(capture, 0);
  ::dup2(capture, 2);
  {
    kb::audio::Mixer mixer;
    kb::audio::SdlOutput output;
    output.open(mixer);  // a machine with a sound card opens it, and has nothing to complain about
  }
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  ::close(capture);
  std::ifstream in(file);
  const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
}

}  // namespace
