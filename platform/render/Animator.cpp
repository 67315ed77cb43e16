/*
 * Runs a clip-playing state machine and turns its clock into transforms per target. evaluate()
 * advances time_, picks at most one transition and only then samples, so the pose it returns
 * already belongs to the state entered in that call. Every jump goes through enter(), which
 * restarts the clock. sample() reads current_ and time_ and writes into pose_, which is not
 * cleared between states, so targets or channels the new clip does not animate keep their last
 * values.
 */
#include "platform/render/Animator.h"

#include <algorithm>
#include <cmath>

namespace kb::render {
namespace {
template <class T, class Lerp>
T sample(const std::vector<Key<T>>& keys, float t, Lerp lerp) {
  if (keys.empty()) return T{};
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // Here t lies strictly between the first and last key times, so hi is neither begin() nor end()
  // and hi - 1 exists. With keys at 0 and 2 and t = 0.5, f is 0.25.
  auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key<T>& k) { return v < k.time; });
  auto lo = hi - 1;
  const float span = hi->time - lo->time;
  const float f = span > 0.0f ? (t - lo->time) / span : 1.0f;
  return lerp(lo->value, hi->value, f);
}
}  // namespace

glm::vec3 sampleKeys(const std::vector<Key<glm::vec3>>& keys, float t) {
  return sample(keys, t, [](const glm::vec3& a, const glm::vec3& b, float f) { return glm::mix(a, b, f); });
}

glm::quat sampleKeys(const std::vector<Key<glm::quat>>& keys, float t) {
  return sample(keys, t, [](const glm::quat& a, const glm::quat& b, float f) { return glm::slerp(a, b, f); });
}

void Animator::addState(AnimState s) {
  // Copied first because s is moved from below. A repeated name replaces the stored state without
  // restarting the clock.
  const std::string name = s.name;
  states_[name] = std::move(s);
  if (current_.empty()) enter(name);
}

void Animator::addTransition(AnimTransition t) { transitions_.push_back(std::move(t)); }

void Animator::setDefaultState(const std::string& name) {
  if (hasState(name)) enter(name);
}

void Animator::setTrigger(const std::string& name) { triggers_.insert(name); }
void Animator::resetTrigger(const std::string& name) { triggers_.erase(name); }

bool Animator::play(const std::string& state) {
  if (!hasState(state)) return false;
  enter(state);
  sample();
  return true;
}

void Animator::enter(const std::string& state) {
  current_ = state;
  time_ = 0.0f;
}

bool Animator::finished() const {
  auto it = states_.find(current_);
  return it != states_.end() && !it->second.clip.loop && time_ >= it->second.clip.length;
}

const std::map<std::string, LocalPose>& Animator::evaluate(float dt) {
  auto it = states_.find(current_);
  if (it == states_.end()) return pose_;
  const AnimState& st = it->second;
  time_ += std::max(dt, 0.0f) * st.speed;
  const float length = std::max(st.clip.length, 0.0f);
  if (st.clip.loop && length > 0.0f) time_ = std::fmod(time_, length);
  else time_ = std::min(time_, length);
  // Triggers are checked before clip ends, in the order the transitions were added.
  const AnimTransition* take = nullptr;
  for (const auto& t : transitions_) {
    if (!t.from.empty() && t.from != current_) continue;
    if (!t.trigger.empty() && triggers_.count(t.trigger) && hasState(t.to)) {
      take = &t;
      break;
    }
  }
  if (!take && finished()) {
    for (const auto& t : transitions_) {
      if (t.from == current_ && t.trigger.empty() && hasState(t.to)) {
        take = &t;
        break;
      }
    }
  }
  if (take) {
    // Only the trigger just used is cleared; others stay set for later calls. Time beyond the
    // clip's end is dropped, since enter() restarts at zero.
    triggers_.erase(take->trigger);
    enter(take->to);
  }
  sample();
  return pose_;
}

void Animator::sample() {
  auto it = states_.find(current_);
  if (it == states_.end()) return;
  for (const auto& track : it->second.clip.tracks) {
    LocalPose& p = pose_[track.target];
    if (!track.position.empty()) p.position = sampleKeys(track.position, time_);
    if (!track.rotation.empty()) p.rotation = sampleKeys(track.rotation, time_);
    if (!track.scale.empty()) p.scale = sampleKeys(track.scale, time_);
  }
}

}  // namespace kb::render
