/*
 * Collects frame figures and condenses them into medians about once a second, so a single slow
 * frame hardly moves the result. Frame times are also kept for the whole run, for one overall
 * median.
 */
#include "app/client/Stats.h"

#include <algorithm>
#include <cstdio>

namespace kb::client {

namespace {
// Needs at least one entry. For an even count it takes the upper middle value: 3, 9, 5, 4 gives 5.
template <class T, class F>
T median(std::vector<FrameFigures>& v, F field) {
  std::vector<T> xs;
  for (const auto& f : v) xs.push_back(field(f));
  std::nth_element(xs.begin(), xs.begin() + static_cast<long>(xs.size() / 2), xs.end());
  return xs[xs.size() / 2];
}
}  // namespace

void Stats::add(const FrameFigures& f, double now) {
  secondDone_ = false;
  if (secondStart_ < 0) secondStart_ = now;
  second_.push_back(f);
  allFrameMs_.push_back(f.frameMs);
  // The window closes with the first frame at least one second after its start, and that frame is
  // included. Each median is taken separately, so the summary may combine values from different
  // frames.
  if (now - secondStart_ < 1.0) return;
  summary_.frameMs = median<double>(second_, [](const FrameFigures& x) { return x.frameMs; });
  summary_.physicsMs = median<double>(second_, [](const FrameFigures& x) { return x.physicsMs; });
  summary_.drawCalls = median<int>(second_, [](const FrameFigures& x) { return x.drawCalls; });
  summary_.shadowMapSize = second_.empty() ? 0 : second_.back().shadowMapSize;
  summary_.triangles = median<long long>(second_, [](const FrameFigures& x) { return x.triangles; });
  summary_.uiWidgets = median<int>(second_, [](const FrameFigures& x) { return x.uiWidgets; });
  summaryFrames_ = static_cast<int>(second_.size());
  second_.clear();
  secondStart_ = now;
  secondDone_ = true;
}

double Stats::overallMedianFrameMs() const {
  if (allFrameMs_.empty()) return 0;
  // Skips ten frames, or fewer in a short run so that one remains: with three frames, two are
  // skipped.
  std::vector<double> xs(allFrameMs_.begin() + static_cast<long>(std::min<std::size_t>(allFrameMs_.size() - 1, 10)), allFrameMs_.end());
  std::nth_element(xs.begin(), xs.begin() + static_cast<long>(xs.size() / 2), xs.end());
  return xs[xs.size() / 2];
}

std::string Stats::line(const std::string& scene) const {
  char buf[256];
  // snprintf cuts the line at 255 characters if the scene name is very long.
  std::snprintf(buf, sizeof buf, "stats: frame %.2f ms (median of %d), draw calls %d, triangles %lld, shadow map %d, physics %.2f ms, ui %d, scene %s",
                summary_.frameMs, summaryFrames_, summary_.drawCalls, summary_.triangles, summary_.shadowMapSize, summary_.physicsMs, summary_.uiWidgets,
                scene.c_str());
  return buf;
}

}  // namespace kb::client
