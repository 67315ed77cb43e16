/*
 * Serves full-screen and native advertisements from a list of pages, driven by one clock. Requests
 * such as prepare, show and close change state and, where there is something to report, put a
 * callback in queued_. advance() then moves the clock, finishes loads, ages the advertisement on
 * screen and runs the queue last, so listeners hear of a request only from there. Full-screen and
 * native advertisements draw from the same page rotation. The functions at the end keep one
 * service per engine and register it once.
 */
#include "platform/services/HouseAds.h"

#include <algorithm>
#include <cmath>

#include "platform/services/Services.h"

namespace kb::services {

int ShowingAd::secondsLeft() const {
  // Rounding up keeps the number at 1 or more until closing is allowed: a countdown of 5 with 3.2
  // elapsed leaves 1.8 and gives 2.
  if (canClose()) return 0;
  return static_cast<int>(std::ceil(countdown - elapsed));
}

HouseAdService::HouseAdService(std::vector<HousePage> pages) : pages_(std::move(pages)) {}

const HousePage* HouseAdService::showingPage() const {
  // The index is checked again because setPages can put in a shorter list while an advertisement
  // is showing.
  if (!showing_ || showing_->page < 0 || showing_->page >= static_cast<int>(pages_.size())) return nullptr;
  return &pages_[static_cast<std::size_t>(showing_->page)];
}

bool HouseAdService::servable(const HousePage& p) const {
  return p.tag.empty() || std::find(leftOut_.begin(), leftOut_.end(), p.tag) == leftOut_.end();
}

// pageTurn_ carries on between calls and also moves past left-out pages. With 3 pages and
// pageTurn_ at 4, page 1 is tried first; if it is left out, page 2 is served and the turn ends at
// 6. An empty list skips the loop, so there is no division by zero.
int HouseAdService::nextPage() {
  const int n = static_cast<int>(pages_.size());
  for (int tried = 0; tried < n; ++tried) {
    const int p = pageTurn_ % n;
    ++pageTurn_;
    if (servable(pages_[static_cast<std::size_t>(p)])) return p;
  }
  return -1;
}

bool HouseAdService::interstitialCapped() const {
  // lastInterstitial_ starts far in the past, so the gap cannot hold back the first interstitial.
  // With a gap of 60 and one shown at 100, the cap lifts at 160.
  return clock_ < pacing.quietSeconds || clock_ - lastInterstitial_ < pacing.interstitialGapSeconds;
}

void HouseAdService::queueError(const std::string& placement, const std::string& reason) {
  queued_.push_back([this, placement, reason] {
    // Walks a copy, since a callback may add or remove listeners, and looks each id up in the live
    // list so that one removed by an earlier callback is not called.
    for (auto& [id, l] : std::vector(listeners_))
      if (std::any_of(listeners_.begin(), listeners_.end(), [id = id](auto& p) { return p.first == id; }) && l.onError)
        l.onError(placement, reason);
  });
}

// [SECTION] interstitial and rewarded
void HouseAdService::prepare(const std::string& placement, AdKind kind) {
  Slot& s = slots_[placement];
  s.kind = kind;
  if (s.state != State::Idle) return;  // loading or loaded already: one advertisement at a time
  s.state = State::Loading;
  s.left = loadSeconds;
}

bool HouseAdService::isLoaded(const std::string& placement) const {
  auto it = slots_.find(placement);
  return it != slots_.end() && it->second.state == State::Loaded;
}

void HouseAdService::show(const std::string& placement) {
  if (showing_ || !isLoaded(placement)) return;
  Slot& s = slots_[placement];
  // The load is used up even when no page follows, so the placement has to be prepared again after
  // a no fill too.
  s.state = State::Idle;
  const bool interstitial = s.kind == AdKind::Interstitial;
  // A capped interstitial doesn't call nextPage, so it costs no page its turn.
  const int page = interstitial && interstitialCapped() ? -1 : nextPage();
  if (page < 0) {  // capped since it loaded, or nothing left to show: no fill, as a network says it
    queueError(placement, "no fill");
    return;
  }
  if (interstitial) lastInterstitial_ = clock_;
  ShowingAd a;
  a.placement = placement;
  a.kind = s.kind;
  a.page = page;
  a.countdown = s.kind == AdKind::Rewarded ? rewardedSeconds : interstitialSeconds;
  showing_ = a;
}

bool HouseAdService::close() {
  if (!showing_ || !showing_->canClose()) return false;
  finishView(earn);
  return true;
}

bool HouseAdService::closeEarly() {
  if (!showing_) return false;
  finishView(false);
  return true;
}

void HouseAdService::clickShowing() {
  if (showing_) ++clicks_;
}

void HouseAdService::finishView(bool earned) {
  // Copied before the reset, which destroys the string it comes from.
  const std::string placement = showing_->placement;
  showing_.reset();
  const int times = closedTwice ? 2 : 1;
  for (int i = 0; i < times; ++i)
    queued_.push_back([this, placement, earned] {
      for (auto& [id, l] : std::vector(listeners_))
        if (std::any_of(listeners_.begin(), listeners_.end(), [id = id](auto& p) { return p.first == id; }) &&
            l.onRewardedClosed)
          l.onRewardedClosed(placement, AdReward{earned});
    });
}

int HouseAdService::addListener(AdListener listener) {
  listeners_.emplace_back(nextId_, std::move(listener));
  return nextId_++;
}

void HouseAdService::removeListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](auto& p) { return p.first == id; }),
                   listeners_.end());
}

// [SECTION] native
int HouseAdService::createNative(const std::string& placement) {
  // Native ids and listener ids come from the same counter.
  natives_[nextId_].placement = placement;
  return nextId_++;
}

void HouseAdService::onNativeLoaded(int id, std::function<void()> loaded) {
  if (auto it = natives_.find(id); it != natives_.end()) it->second.loaded = std::move(loaded);
}

void HouseAdService::loadNative(int id) {
  auto it = natives_.find(id);
  if (it == natives_.end() || it->second.loading) return;
  it->second.loading = true;
  it->second.left = loadSeconds;
}

std::optional<NativeAdContent> HouseAdService::nativeContent(int id) const {
  auto it = natives_.find(id);
  if (it == natives_.end() || it->second.page < 0) return std::nullopt;
  const HousePage& p = pages_[static_cast<std::size_t>(it->second.page)];
  return NativeAdContent{p.title, p.body, p.callToAction, p.image, p.tag};
}

void HouseAdService::recordNativeClick(int id) {
  if (natives_.count(id)) ++nativeClicks_;
}

void HouseAdService::releaseNative(int id) { natives_.erase(id); }

// [SECTION] the clock
void HouseAdService::advance(double seconds) {
  // The clock moves first, so the caps checked below see the time at the end of this step.
  clock_ += seconds;
  auto tell = [this](auto&& fn) {
    for (auto& [id, l] : std::vector(listeners_))
      if (std::any_of(listeners_.begin(), listeners_.end(), [id = id](auto& p) { return p.first == id; })) fn(l);
  };
  for (auto& [placement, s] : slots_) {
    if (s.state != State::Loading) continue;
    // A load of 1.2 s in steps of 0.5 s finishes on the third step.
    s.left -= seconds;
    if (s.left > 0) continue;
    const std::string name = placement;
    const bool capped = s.kind == AdKind::Interstitial && interstitialCapped();
    if (!fill || pages_.empty() || capped) {
      s.state = State::Idle;
      const std::string reason = pages_.empty() ? "no pages" : "no fill";
      queued_.push_back([tell, name, reason] { tell([&](AdListener& l) { if (l.onError) l.onError(name, reason); }); });
      continue;
    }
    s.state = State::Loaded;
    const bool rewarded = s.kind == AdKind::Rewarded;
    queued_.push_back([tell, name, rewarded] {
      tell([&](AdListener& l) {
        if (rewarded && l.onRewardedLoaded) l.onRewardedLoaded(name);
        if (!rewarded && l.onInterstitialLoaded) l.onInterstitialLoaded(name);
      });
    });
  }
  for (auto& [id, n] : natives_) {
    if (!n.loading) continue;
    n.left -= seconds;
    if (n.left > 0) continue;
    n.loading = false;
    if (!fill || pages_.empty()) {
      const std::string name = n.placement;
      queued_.push_back([tell, name] { tell([&](AdListener& l) { if (l.onError) l.onError(name, "no fill"); }); });
      continue;
    }
    // A native gets its page when its load ends, whereas a full-screen placement gets one only in
    // show().
    n.page = nextPage();
    if (n.page < 0) {
      queueError(n.placement, "no fill");
      continue;
    }
    const int nid = id;
    queued_.push_back([this, nid] {
      auto it = natives_.find(nid);  // released meanwhile: nobody to tell
      if (it == natives_.end() || !it->second.loaded) return;
      // Calls a copy, because the callback may release this native and destroy the stored function
      // while it runs.
      auto fn = it->second.loaded;
      fn();
    });
  }
  // Added before the callbacks run, so an advertisement shown from one of them starts at zero.
  if (showing_) showing_->elapsed += seconds;
  // notifications queued by a notification wait for the next frame
  std::deque<std::function<void()>> due;
  // Emptying the queue first also lets callbacks append to it without disturbing the loop below.
  due.swap(queued_);
  for (auto& fn : due) fn();
}

// [SECTION] per engine
namespace {
struct HouseSlot {
  HouseAdService service;
  bool installed = false;
};
}  // namespace

HouseAdService& houseAds(Engine& e) { return e.service<HouseSlot>().service; }

HouseAdService& installHouseAds(Engine& e, std::vector<HousePage> pages) {
  HouseSlot& slot = e.service<HouseSlot>();
  slot.service.setPages(std::move(pages));
  // A later call only replaces the pages; clock, listeners and loads carry on.
  if (!slot.installed) {
    slot.installed = true;
    setAds(e, &slot.service);
    e.addSystem(&slot.service);
  }
  return slot.service;
}

bool houseAdsInstalled(Engine& e) {
  const HouseSlot* slot = e.findService<HouseSlot>();
  return slot && slot->installed;
}

}  // namespace kb::services
