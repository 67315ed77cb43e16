#pragma once
// Frame figures: collected every frame, summed up once a second for --stats and the F3 overlay.
#include <string>
#include <vector>

namespace kb::client {

struct FrameFigures {
  double frameMs = 0;      // the whole loop iteration: input, game, drawing, buffer swap
  double physicsMs = 0;    // the frame's fixed steps (fixed updates and the physics world)
  int drawCalls = 0;       // of the 3D pass, shadow pass included
  long long triangles = 0;
  int uiWidgets = 0;       // UI objects laid out
  int shadowMapSize = 0;   // texels per side of the frame's shadow map; 0: none
};

class Stats {
 public:
  void add(const FrameFigures& f, double now);  // now: seconds of real time
  bool secondDone() const { return secondDone_; }  // a second's summary is ready (after add)
  const FrameFigures& summary() const { return summary_; }  // medians of the last whole second
  int framesInSummary() const { return summaryFrames_; }
  double overallMedianFrameMs() const;  // of every frame but the first few (shader and upload warm-up)
  std::string line(const std::string& scene) const;  // one --stats line

 private:
  std::vector<FrameFigures> second_;
  std::vector<double> allFrameMs_;
  double secondStart_ = -1;
  bool secondDone_ = false;
  FrameFigures summary_;
  int summaryFrames_ = 0;
};

}  // namespace kb::client
