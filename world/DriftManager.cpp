/*
 * Turns the car's raw slide flag into scored drifts. fixedUpdate starts or ends isDrifting through
 * cancellable timers, while update copies the raw flag and speed and runs the step for the current
 * mode. While a drift is on, counting clears saved; once it is over, booking adds the result a
 * single time and sets saved again. MoneyDrift links scoring to payment: booking fills it, and
 * TakeMoney or onDestroy empties it.
 */
#include "world/DriftManager.h"

#include <cmath>

#include "core/StoredKeys.h"
#include "core/TCoin.h"
#include "platform/runtime/Collider.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Time.h"
#include "platform/simulation/VehicleController.h"
#include "platform/store/Prefs.h"

namespace kb {
namespace {
// floats in their short form: a whole value shows without decimals ("3")
std::string shortFloat(float v) {
  // The size limit keeps the cast within the integer's range. Other values lose their trailing
  // zeros, so 2.500000 becomes "2.5".
  if (v == std::floor(v) && std::fabs(v) < 1e9f) return std::to_string(static_cast<long long>(v));
  std::string s = std::to_string(v);
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The point stops the zero trimming, so zeros of the whole part survive; here the bare point
  // goes too.
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

void setText(ui::Text* t, const std::string& v) {
  if (t) t->text = v;
}

const Color kGaugeRed{1, 0, 0, 1};
const Color kGaugeYellow{1, 0.92156863f, 0.015686275f, 1};
const Color kGaugeGreen{0, 1, 0, 1};
}  // namespace

std::string DriftManager::groupThousands(int64_t v) {
  if (v == 0) return "";
  const bool negative = v < 0;
  std::string digits = std::to_string(negative ? -v : v);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: 1234567 gets one before the 2
    // (six left) and one before the 5 (three left). The i > 0 test stops "123" from starting with
    // a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

std::string DriftManager::totalText() const { return groupThousands(static_cast<int64_t>(std::floor(totalDriftScore))); }

VehicleController* DriftManager::car() const { return activePlayerVehicle(engine()); }

// [SECTION] lifecycle
void DriftManager::start() {
  if (!PriceTXT) PriceTXT = gameObject().scene().findObjectOfType<TCoin>();
  // The token tells payInto later whether the wallet still exists, which the raw pointer cannot.
  if (PriceTXT) walletToken_ = PriceTXT->lifeToken();
  if (roadDetection) StartCoroutine("RayscastUpdate", roadCheckRoutine());
  // Must be loaded before the first saveScore, which writes this value back over the stored total.
  totalDriftScore = static_cast<float>(SecurePrefs::GetInt(keys::totalScores()));
  if (healthSlider) healthSlider->setMaxValue(maxHealth);
  InvokeRepeating("saveScore", 3.0f, 3.0f);
  const bool power = driftMode == DriftMode::Power || driftMode == DriftMode::DelayPower;
  const bool delay = driftMode == DriftMode::Delay || driftMode == DriftMode::DelayPower;
  if (power && healthSlider) healthSlider->setValue(0);
  if (healthSlider) show(&healthSlider->gameObject(), power);
  show(damageIcon, false);
  if (delaySliderImage) show(&delaySliderImage->gameObject(), delay);
  // idle, with the total the player already has on show
  panelShown_ = driftScoreMenu && driftScoreMenu->activeSelf();
  setText(totalDriftScoreText, totalText());
  setText(driftFactorText, shortFloat(driftFactor));
}

void DriftManager::fixedUpdate() {
  VehicleController* v = car();
  // Without a car no report is made, so a drift in progress keeps its state.
  if (!v) return;
  if (v->drifting())
    StartDrfit();
  else
    StopDrift();
}

void DriftManager::update() {
  if (VehicleController* v = car()) {
    isDriftingTemp = v->drifting();
    speed = v->speed();
  }
  step(engine().time().deltaTime);
}

void DriftManager::onDestroy() {
  // Guards against paying the pending coins twice if this runs again.
  if (paidOnLeave_) return;
  paidOnLeave_ = true;
  saveTotal();
  const int32_t coins = wholeCount(MoneyDrift);
  if (coins > 0) payInto(coins);
  MoneyDrift = 0;
}

// [SECTION] the controller's report
void DriftManager::StartDrfit() {
  // A slide that resumes within driftTime removes the pending ends, so short breaks stay part of
  // one drift.
  CancelInvoke("stopDriftNow");
  isDrifting = true;
}

void DriftManager::StopDrift() {
  // Called on each physics step without a slide, so several timers can be pending; the first to
  // run out ends the drift.
  if (!isRunningDrift) Invoke("stopDriftNow", driftTime);
}

void DriftManager::stopDriftNow() {
  // The raw flag is tested again, because the car may be sliding once more when the timer runs
  // out.
  if (!isDriftingTemp) isDrifting = false;
  isRunningDrift = false;
}

// [SECTION] the frame step
void DriftManager::step(float dt) {
  switch (driftMode) {
    case DriftMode::Normal:
      isDrifting ? counting(false) : booking(false);
      break;
    case DriftMode::Power:
      gaugeColouring();
      isDrifting ? counting(true) : booking(true);
      break;
    case DriftMode::Delay:
      delayStep(false, dt);
      break;
    case DriftMode::DelayPower:
      gaugeColouring();
      delayStep(true, dt);
      break;
  }
}

void DriftManager::delayStep(bool power, float dt) {
  if (isDrifting) {
    if (delaySliderImage) show(&delaySliderImage->gameObject(), true);
    if (canDrift) {
      counting(power);
    } else if (delaySliderImage) {
      // At 100 km/h with the default driftDelaySpeed of 10 the fill drops by 2 per second, so a
      // full gauge drains in half a second; at 50 km/h it takes a second. A standing car drains
      // nothing.
      float fill = delaySliderImage->fillAmount + 2.0f * (dt * -0.1f * driftDelaySpeed * (speed / 100.0f));
      fill = std::clamp(fill, 0.0f, 1.0f);
      delaySliderImage->fillAmount = fill;
      // The clamp yields exactly 0, so the equality test works; counting begins on the next frame.
      if (fill == 0.0f) canDrift = true;
    }
    return;
  }
  // Each new drift has to drain the delay again. One that ends before that was never counted, so
  // saved is still true and booking adds nothing.
  canDrift = false;
  if (delaySliderImage) {
    delaySliderImage->fillAmount = 1;
    show(&delaySliderImage->gameObject(), false);
  }
  booking(power);
}

// Also runs while an end timer is pending and the slide has stopped: the live score then stands
// still and the gauge falls, but the panel and its multiplier carry on. At 90 km/h a sliding frame
// adds 0.3.
void DriftManager::counting(bool power) {
  // per frame, not scaled by the frame time
  if (isDriftingTemp && (!roadDetection || isOnRoad)) driftScore += speed / 300.0f;
  if (!panelShown_) showPanel(true);
  if (power && healthSlider) {
    const float g = healthSlider->value();
    if (isDriftingTemp && g < maxHealth) healthSlider->setValue(g + 1);
    if (!isDriftingTemp && g > 0) healthSlider->setValue(g - 1);
  }
  setText(driftScoreText, std::to_string(static_cast<long long>(std::floor(driftScore))));
  saved = false;
}

void DriftManager::booking(bool power) {
  // Booking runs on every idle frame; saved limits the addition to once per counted drift.
  if (!saved) {
    // The multiplier is booked, not the live score. With one-second steps, a drift counted for 3.5
    // s has gone from 1 to 4 and adds 4.
    totalDriftScore += driftFactor;
    Drift += driftFactor;
    switch (driftMode) {
      case DriftMode::Normal:
      case DriftMode::Delay:
        setText(TotalMoney, shortFloat(Drift));
        driftScore = 0;
        setText(totalDriftScoreText, totalText());
        saved = true;
        MoneyDrift += driftFactor;
        break;
      case DriftMode::Power:
        // the drift just ended is paid at the next payout, not this one
        setText(TotalMoney, shortFloat(Drift));
        saved = true;
        driftScore = 0;
        TakeMoney();
        MoneyDrift += driftFactor;
        setText(totalDriftScoreText, totalText());
        break;
      case DriftMode::DelayPower:
        driftScore = 0;
        setText(totalDriftScoreText, totalText());
        saved = true;
        MoneyDrift += driftFactor;
        setText(TotalMoney, shortFloat(Drift));
        break;
    }
  }
  if (panelShown_) {
    showPanel(false);
    // Reset after the additions above, which still need the finished drift's multiplier.
    driftFactor = 1;
  }
  if (power && healthSlider && !isDriftingTemp && healthSlider->value() > 0) healthSlider->setValue(healthSlider->value() - 1);
}

// Ties the multiplier's coroutine to the panel. Callers check panelShown_ first, so the coroutine
// is started once per drift and not on each frame.
void DriftManager::showPanel(bool on) {
  panelShown_ = on;
  show(driftScoreMenu, on);
  if (on)
    StartCoroutine("DriftFactor", driftFactorRoutine());
  else
    StopCoroutine("DriftFactor");
}

Routine DriftManager::driftFactorRoutine() {
  setText(driftFactorText, shortFloat(driftFactor));
  co_await WaitForSeconds{driftFactorDelay};
  // Never ends by itself; showPanel(false) stops it.
  for (;;) {
    driftFactor += 1;
    setText(driftFactorText, shortFloat(driftFactor));
    co_await WaitForSeconds{driftFactorDelay};
  }
}

void DriftManager::gaugeColouring() {
  if (!healthSlider || maxHealth <= 0) return;
  const float p = healthSlider->value() * 100.0f / maxHealth;
  if (p > 90) {
    if (healthSliderImage) healthSliderImage->color = kGaugeRed;
    show(damageIcon, true);
  } else if (p > 70) {
    // The icon is left alone between 70 and 90 percent, so it appears above 90 and goes at 70 or
    // below without flickering. With a maximum of 300 that means above 270 and at 210 or below.
    if (healthSliderImage) healthSliderImage->color = kGaugeYellow;
  } else {
    if (healthSliderImage) healthSliderImage->color = kGaugeGreen;
    show(damageIcon, false);
  }
}

// [SECTION] payouts and saving
void DriftManager::payInto(int32_t coins) {
  if (PriceTXT && !walletToken_.expired() && walletToken_.lock()->alive) {
    PriceTXT->earn(Currency::Coins, coins);
  } else {
    // the wallet left the scene first: the coins still reach the store
    wallet::earnStored(Currency::Coins, coins);
  }
}

void DriftManager::TakeMoney() {
  // MUP is overwritten even when nothing is pending, so an empty payout leaves it at 0.
  MUP = wholeCount(MoneyDrift);
  setText(TotalMoney, shortFloat(Drift));
  if (MUP != 0) payInto(MUP);
  Checking();
  MoneyDrift = 0;
}

void DriftManager::Checking() {
  if (PriceTXT && !walletToken_.expired() && walletToken_.lock()->alive) PriceTXT->RefreshData();
}

void DriftManager::saveTotal() { SecurePrefs::SetInt(keys::totalScores(), static_cast<int32_t>(std::floor(totalDriftScore))); }

void DriftManager::saveScore() {
  saveTotal();
  TakeMoney();
}

// [SECTION] the road check
Routine DriftManager::roadCheckRoutine() {
  showDebug = false;
  for (;;) {
    Raycast();
    co_await WaitForSeconds{0.1f};
  }
}

// Nothing marks the road yet: with roadDetection on the live score stays 0 (booking is unaffected).
void DriftManager::Raycast() {}

// [SECTION] DriftCollision
void DriftCollision::start() {
  if (!manager) manager = gameObject().scene().findObjectOfType<DriftManager>();
}

void DriftCollision::onCollisionEnter(const Collision& c) {
  // Just the live score is wiped; the multiplier, and so what the drift books, stays.
  if (manager && c.gameObject && c.gameObject->tag == cornerTag) manager->driftScore = 0;
}

}  // namespace kb
