#pragma once
// Delayed calls (an operation of a component, by name, after N seconds) and routines. Both run
// in the frame's "delayed calls and routines" phase, after the updates, on scaled time unless the
// routine waits in real time. Both die with their component.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Routine.h"

namespace kb {

class Component;
struct LifeToken;

class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // [SECTION] delayed calls
  void invoke(Component& c, std::string_view operation, double due, double repeat);  // due: absolute scaled time
  void cancel(const Component& c, std::string_view operation);                        // every pending call of that name
  void cancelAll(const Component& c);
  bool isInvoking(const Component& c, std::string_view operation) const;
  std::size_t pendingCalls() const { return calls_.size(); }

  // [SECTION] routines
  void start(Component& c, std::string_view name, Routine routine, uint64_t frame, double now, double realNow);
  void stop(const Component& c, std::string_view name);
  void stopAll(const Component& c);
  std::size_t runningRoutines() const { return routines_.size(); }

  // [SECTION] frame phases, called by the engine
  void runDue(uint64_t frame, double now, double realNow);  // due calls, then routines that may resume
  void runEndOfFrame(uint64_t frame, double now, double realNow);
  void forget(const Component& c);  // the component is being destroyed
  void clear();                     // scene unload

 private:
  struct Call {
    double due;
    uint64_t seq;
    std::weak_ptr<LifeToken> token;
    Component* target;
    std::string operation;
    double repeat;  // 0: once
    bool cancelled = false;
  };
  struct Running {
    std::weak_ptr<LifeToken> token;
    Component* owner;
    std::string name;
    Routine::Handle handle;
    uint64_t suspendedFrame;
    bool stopped = false;
  };
  static bool later(const Call& a, const Call& b);
  void resume(Running& r, uint64_t frame, double now, double realNow);
  template <class Due>
  void resumeWhere(uint64_t frame, double now, double realNow, Due due);
  void callOperation(Call& call);
  void sweepRoutines();

  std::vector<Call> calls_;  // a binary heap by due time, then order of scheduling
  uint64_t seq_ = 0;
  std::vector<Running> routines_;
  Running* current_ = nullptr;
};

}  // namespace kb
