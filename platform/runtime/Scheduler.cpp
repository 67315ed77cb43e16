#include "platform/runtime/Scheduler.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Registry.h"

namespace kb {
namespace {
// Frame times add up in binary fractions: thirty frames of 1/60 s fall a hair short of 0.5 s.
// A call due "after 0.5 s" runs in the frame that reaches 0.5 s.
constexpr double kClockSlack = 1e-6;
}  // namespace

Scheduler::~Scheduler() { clear(); }

bool Scheduler::later(const Call& a, const Call& b) {
  if (a.due != b.due) return a.due > b.due;
  return a.seq > b.seq;
}

void Scheduler::invoke(Component& c, std::string_view operation, double due, double repeat) {
  calls_.push_back(Call{due, seq_++, c.lifeToken(), &c, std::string(operation), repeat});
  std::push_heap(calls_.begin(), calls_.end(), later);
}

void Scheduler::cancel(const Component& c, std::string_view operation) {
  for (auto& call : calls_)
    if (call.target == &c && call.operation == operation) call.cancelled = true;
}

void Scheduler::cancelAll(const Component& c) {
  for (auto& call : calls_)
    if (call.target == &c) call.cancelled = true;
}

bool Scheduler::isInvoking(const Component& c, std::string_view operation) const {
  for (auto& call : calls_)
    if (!call.cancelled && call.target == &c && call.operation == operation && !call.token.expired()) return true;
  return false;
}

void Scheduler::callOperation(Call& call) {
  std::string error;
  if (!call.target->engine().registry().call(*call.target, call.operation, {}, &error)) log::line("delayed call: " + error);
}

void Scheduler::runDue(uint64_t frame, double now, double realNow) {
  // Delayed calls that are due, earliest first. A call scheduled now for "now" runs in this pass.
  while (!calls_.empty() && calls_.front().due <= now + kClockSlack) {
    std::pop_heap(calls_.begin(), calls_.end(), later);
    Call call = std::move(calls_.back());
    calls_.pop_back();
    auto tok = call.token.lock();
    if (call.cancelled || !tok || !tok->alive) continue;
    if (call.repeat > 0.0) {
      // schedule the next one first so the operation may cancel it
      invoke(*call.target, call.operation, call.due + call.repeat, call.repeat);
    }
    callOperation(call);
  }
  resumeWhere(frame, now, realNow, [&](const Running& r) {
    const RoutineWait& w = r.handle.promise().wait;
    switch (w.kind) {
      case RoutineWait::Kind::None: return true;
      case RoutineWait::Kind::Seconds: return now + kClockSlack >= w.deadline;
      case RoutineWait::Kind::Realtime: return realNow + kClockSlack >= w.deadline;
      case RoutineWait::Kind::NextFrame: return frame > r.suspendedFrame;
      case RoutineWait::Kind::EndOfFrame: return false;
      case RoutineWait::Kind::Until: return !w.until || w.until();
      case RoutineWait::Kind::Async: return !w.op || w.op->isDone;
    }
    return false;
  });
}

void Scheduler::runEndOfFrame(uint64_t frame, double now, double realNow) {
  resumeWhere(frame, now, realNow,
              [](const Running& r) { return r.handle.promise().wait.kind == RoutineWait::Kind::EndOfFrame; });
}

template <class Due>
void Scheduler::resumeWhere(uint64_t frame, double now, double realNow, Due due) {
  // Routines started while resuming are appended and looked at in the next pass.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
    Running& r = routines_[i];
    if (r.stopped || !r.handle) continue;
    auto tok = r.token.lock();
    if (!tok || !tok->alive) {
      r.stopped = true;
      continue;
    }
    if (due(static_cast<const Running&>(r))) resume(routines_[i], frame, now, realNow);
  }
  sweepRoutines();
}

void Scheduler::resume(Running& r, uint64_t frame, double now, double realNow) {
  // `r` may move when the routine starts another one (the vector grows): keep its index.
  const std::size_t index = static_cast<std::size_t>(&r - routines_.data());
  Routine::Handle h = r.handle;
  h.promise().wait = {};
  Running* saved = current_;
  current_ = &routines_[index];
  h.resume();
  current_ = saved;
  Running& after = routines_[index];
  if (h.done()) {
    if (h.promise().error) {
      try {
        std::rethrow_exception(h.promise().error);
      } catch (const std::exception& e) {
        log::line("routine " + after.name + " failed: " + e.what());
      } catch (...) {
        log::line("routine " + after.name + " failed");
      }
    }
    after.stopped = true;
    return;
  }
  RoutineWait& w = h.promise().wait;
  if (w.kind == RoutineWait::Kind::Seconds) w.deadline = now + w.amount;
  if (w.kind == RoutineWait::Kind::Realtime) w.deadline = realNow + w.amount;
  after.suspendedFrame = frame;
}

void Scheduler::start(Component& c, std::string_view name, Routine routine, uint64_t frame, double now, double realNow) {
  Routine::Handle h = routine.release();
  routines_.push_back(Running{c.lifeToken(), &c, std::string(name), h, frame});
  resume(routines_.back(), frame, now, realNow);  // runs at once up to its first wait
  sweepRoutines();
}

void Scheduler::stop(const Component& c, std::string_view name) {
  for (auto& r : routines_)
    if (r.owner == &c && r.name == name) r.stopped = true;
  sweepRoutines();
}

void Scheduler::stopAll(const Component& c) {
  for (auto& r : routines_)
    if (r.owner == &c) r.stopped = true;
  sweepRoutines();
}

void Scheduler::forget(const Component& c) {
  cancelAll(c);
  stopAll(c);
}

void Scheduler::sweepRoutines() {
  if (current_) return;  // a routine is running: destroy stopped ones once it has suspended
  for (auto& r : routines_)
    if (r.stopped && r.handle) {
      r.handle.destroy();
      r.handle = {};
    }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const Running& r) { return !r.handle; }),
                  routines_.end());
}

void Scheduler::clear() {
  calls_.clear();
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
}

}  // namespace kb
