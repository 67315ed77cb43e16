#pragma once
// Routines: C++20 coroutines run by the engine's scheduler on the main thread. A routine
// returns `Routine` and waits with `co_await`:
//   co_await WaitForSeconds{1.0f};          scaled game time
//   co_await WaitForSecondsRealtime{1.0f};  unscaled time
//   co_await NextFrame{};                   the next frame's routine step
//   co_await EndOfFrame{};                  after drawing, in this frame
//   co_await WaitUntil{[&]{ return ...; }}; checked every frame
//   co_await operation;                     a std::shared_ptr<AsyncOperation> (scene load, web request)
// Routines are started by name on a component (Component::StartCoroutine), run at once up to
// their first wait, and die with their component.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace kb {

// Progress of something that finishes later: a scene load, a web request.
struct AsyncOperation {
  float progress = 0.0f;             // 0..1
  bool isDone = false;
  bool allowSceneActivation = true;  // a scene load finishes only while this is true
};
using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

struct RoutineWait {
  enum class Kind { None, Seconds, Realtime, NextFrame, EndOfFrame, Until, Async };
  Kind kind = Kind::None;
  double amount = 0.0;    // seconds for Seconds/Realtime (relative until the scheduler fixes it)
  double deadline = 0.0;  // absolute clock value, set by the scheduler
  std::function<bool()> until;
  AsyncOperationPtr op;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }
  Handle handle() const { return h_; }
  Handle release() { return std::exchange(h_, {}); }

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

struct WaitForSeconds {
  float seconds;
  auto operator co_await() const { return detail::WaitAwaiter{{RoutineWait::Kind::Seconds, seconds, 0, {}, {}}}; }
};
struct WaitForSecondsRealtime {
  float seconds;
  auto operator co_await() const { return detail::WaitAwaiter{{RoutineWait::Kind::Realtime, seconds, 0, {}, {}}}; }
};
struct NextFrame {
  auto operator co_await() const { return detail::WaitAwaiter{{RoutineWait::Kind::NextFrame, 0, 0, {}, {}}}; }
};
struct EndOfFrame {
  auto operator co_await() const { return detail::WaitAwaiter{{RoutineWait::Kind::EndOfFrame, 0, 0, {}, {}}}; }
};
struct WaitUntil {
  std::function<bool()> predicate;
  auto operator co_await() const { return detail::WaitAwaiter{{RoutineWait::Kind::Until, 0, 0, predicate, {}}}; }
};
inline auto operator co_await(const AsyncOperationPtr& op) {
  return detail::WaitAwaiter{{RoutineWait::Kind::Async, 0, 0, {}, op}};
}

}  // namespace kb
