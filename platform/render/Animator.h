#pragma once
// Keyframe animation of named child objects, driven by a small state machine: states play clips,
// triggers and clip ends move between states. The runtime applies the evaluated local
// transforms to the objects named by each track.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kb::render {

template <class T>
struct Key {
  float time = 0.0f;  // seconds from the clip start
  T value{};
};

// The keys of one target object; a channel without keys leaves that part of the transform alone.
struct Track {
  std::string target;                      // object name, "" = the animator's own object
  std::vector<Key<glm::vec3>> position;    // local, in time order
  std::vector<Key<glm::quat>> rotation;    // local
  std::vector<Key<glm::vec3>> scale;       // local
};

struct AnimClip {
  std::string name;
  float length = 1.0f;  // seconds
  bool loop = false;    // a looping clip wraps; otherwise it holds its last pose
  std::vector<Track> tracks;
};

struct AnimState {
  std::string name;
  AnimClip clip;
  float speed = 1.0f;  // playback rate
};

// From a state (or any state when from is empty) to another, when the trigger is set or, with an
// empty trigger, when the from-state's clip has played to its end.
struct AnimTransition {
  std::string from;
  std::string to;
  std::string trigger;
};

struct LocalPose {
  std::optional<glm::vec3> position;
  std::optional<glm::quat> rotation;
  std::optional<glm::vec3> scale;
};

class Animator {
 public:
  void addState(AnimState s);                // the first state added is the default state
  void addTransition(AnimTransition t);
  void setDefaultState(const std::string& name);
  bool hasState(const std::string& name) const { return states_.count(name) != 0; }

  void setTrigger(const std::string& name);    // stays set until a transition uses it (or resetTrigger)
  void resetTrigger(const std::string& name);
  bool isTriggerSet(const std::string& name) const { return triggers_.count(name) != 0; }
  bool play(const std::string& state);         // jump to a state from its start; false (and no change) if unknown
  const std::string& currentState() const { return current_; }  // "" before any state exists
  float stateTime() const { return time_; }    // seconds into the current state's clip
  bool finished() const;                       // a non-looping clip has reached its end

  // Advance by dt seconds, follow at most one transition, and return the pose of every target.
  const std::map<std::string, LocalPose>& evaluate(float dt);
  const std::map<std::string, LocalPose>& pose() const { return pose_; }  // from the last evaluate

 private:
  void enter(const std::string& state);
  void sample();
  std::map<std::string, AnimState> states_;
  std::vector<AnimTransition> transitions_;
  std::set<std::string> triggers_;
  std::string current_;
  float time_ = 0.0f;
  std::map<std::string, LocalPose> pose_;
};

// Linear interpolation between keys (spherical for rotations); before the first key and after the
// last the end key holds.
glm::vec3 sampleKeys(const std::vector<Key<glm::vec3>>& keys, float t);
glm::quat sampleKeys(const std::vector<Key<glm::quat>>& keys, float t);

}  // namespace kb::render
