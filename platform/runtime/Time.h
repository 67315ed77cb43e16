#pragma once
// The engine's clocks. Scaled time drives updates, delayed calls and routines; a time scale of 0
// pauses them. During fixed updates deltaTime is the fixed step.
#include <cstdint>

namespace kb {

struct Time {
  float deltaTime = 0.0f;           // seconds of scaled time this frame (fixed step inside fixedUpdate)
  float unscaledDeltaTime = 0.0f;   // seconds of real time this frame
  float fixedDeltaTime = 0.02f;     // seconds per physics step
  float timeScale = 1.0f;           // 0 pauses the game clock
  double time = 0.0;                // scaled game clock, seconds since start
  double unscaledTime = 0.0;        // real clock, seconds since start
  double fixedTime = 0.0;           // scaled time of the last physics step
  float fixedFraction = 0.0f;       // how far the frame's time has gone past the last physics step, in steps (0..1):
                                    // moving bodies are drawn that far from the step before towards the last
  uint64_t frameCount = 0;          // frames completed
  float maximumDeltaTime = 0.3333f; // a long frame is cut to this many seconds of game time
  int maximumFixedSteps = 4;        // physics steps one frame runs at most; the game time beyond them is dropped
};

}  // namespace kb
