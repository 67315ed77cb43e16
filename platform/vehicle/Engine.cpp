#include "platform/vehicle/Engine.h"

#include <algorithm>
#include <cmath>

namespace kb::vehicle {

float sampleCurve(const std::vector<float>& samples, float x) {
  if (samples.empty()) return 1.0f;
  if (samples.size() == 1) return samples[0];
  const float pos = std::clamp(x, 0.0f, 1.0f) * static_cast<float>(samples.size() - 1);
  const size_t i = std::min(static_cast<size_t>(pos), samples.size() - 2);
  const float t = pos - static_cast<float>(i);
  return samples[i] + (samples[i + 1] - samples[i]) * t;
}

void Engine::update(float dt, const VehicleFigures& figures, float throttle, float coupledRpm, float clutch) {
  const float idle = std::max(0.0f, figures.minEngineRPM);
  const float top = std::max(idle + 100.0f, figures.maxEngineRPM);
  if (cutTimer_ > 0.0f) cutTimer_ = std::max(0.0f, cutTimer_ - dt);
  if (!running_) {
    // A stopped engine is dragged round by the wheels only as far as the clutch holds it.
    rpm_ = std::max(0.0f, rpm_ + (coupledRpm * clutch - rpm_) * std::min(1.0f, dt * 4.0f));
    return;
  }
  // Free revving: the engine chases idle..max with the throttle, as quickly as its inertia lets it.
  const float free = idle + throttle * (top - idle);
  // Launching: the slipping clutch holds the engine near the middle of the band until the wheels catch up.
  const float launch = idle + throttle * (0.55f * top - idle);
  const float coupled = std::max(coupledRpm, launch);
  const float target = free + (coupled - free) * clutch;
  // 0.2 kg·m², a usual crank, takes about 0.15 s to settle on a new throttle.
  const float tau = std::max(0.01f, figures.engineInertia * 0.75f);
  // Coupled to the wheels the engine follows them firmly; its own inertia only shows when free.
  const float rate = clutch > 0.5f ? 1.0f / 0.02f : 1.0f / tau;
  rpm_ += (target - rpm_) * std::min(1.0f, dt * rate);
  rpm_ = std::clamp(rpm_, idle, top);
  if (figures.revLimiter && rpm_ >= top * 0.995f && throttle > 0.0f && cutTimer_ <= 0.0f) cutTimer_ = 0.08f;
}

float Engine::torque(const VehicleFigures& figures, float throttle) const {
  if (!running_ || cutTimer_ > 0.0f) return 0.0f;
  const float top = std::max(1.0f, figures.maxEngineRPM);
  const float x = rpm_ / top;
  // Without the limiter the engine simply runs out of breath at the cut-off.
  const float fade = std::clamp((1.0f - x) / 0.03f, 0.0f, 1.0f);
  const float drive = figures.maxEngineTorque * sampleCurve(figures.torqueCurve, x) * throttle * fade;
  // Engine braking grows with the revs above idle; at idle it holds nothing back.
  const float idle = std::clamp(figures.minEngineRPM / top, 0.0f, 0.99f);
  const float braking = figures.maxEngineTorque * 0.12f * std::max(0.0f, (x - idle) / (1.0f - idle)) * (1.0f - throttle);
  return drive - braking;
}

}  // namespace kb::vehicle
