#pragma once
// The garage's music, made in code: a small sequencer plays a bass line, a pad, drums and a
// melody over a chord progression. Each loop is a few dozen bars (a minute or more) ending on
// the home chord and a ring-out tail, stereo 16-bit at kMusicSampleRate, peak 0.8, and the same on
// every run (the hats' noise and the melody's choices come from fixed seeds).
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/Clip.h"

namespace kb::audio {

inline constexpr int kMusicSampleRate = 32000;  // Hz; the hats need little above 12 kHz
inline constexpr int kGarageLoopCount = 3;

ClipPtr makeGarageLoop(int index);          // renders one loop (0..kGarageLoopCount-1; others wrap)

// Every loop rendered in turn on a worker thread of its own (each takes a few hundred
// milliseconds). Destroying it stops the renderers and waits for them: whoever owns it may end at
// any moment, also while the music still renders.
class GarageLoopRendering {
 public:
  GarageLoopRendering();   // starts the renderers
  ~GarageLoopRendering();  // stops them and waits for them
  GarageLoopRendering(const GarageLoopRendering&) = delete;
  GarageLoopRendering& operator=(const GarageLoopRendering&) = delete;

  const std::vector<ClipPtr>& wait();  // every loop, once rendered; thread-safe
  std::vector<ClipPtr> ready() const;  // the loops rendered so far, in order, without waiting; thread-safe

 private:
  void join();
  std::atomic<bool> stop_{false};
  std::vector<ClipPtr> clips_;         // one per loop, written by its renderer
  std::vector<std::atomic<bool>> done_; // set by a renderer once its clip is written
  std::vector<std::thread> workers_;   // one
  std::once_flag joined_;
};

// Every loop, rendered once (in turn, about a second in all) and kept as 16-bit samples;
// thread-safe. garageLoops() waits for the rendering; garageLoopsReady() hands over the loops
// done so far without waiting (the garage's first frame must not wait for its music);
// prepareGarageLoops() starts the rendering early.
const std::vector<ClipPtr>& garageLoops();
std::vector<ClipPtr> garageLoopsReady();
void prepareGarageLoops();

}  // namespace kb::audio
