/*
 * Shows the player's level and experience and raises the level when the experience reaches the
 * threshold. The store is the meeting point: addExperience writes only there, and Refresh loads
 * the values, draws them and then lets LevelUp test them. A level gained is written back at once,
 * so the next Refresh starts from the new numbers.
 */
#include "core/LevelXp.h"

#include <string>

#include "core/Counters.h"
#include "core/StoredKeys.h"
#include "platform/runtime/Registry.h"
#include "platform/store/Prefs.h"

namespace kb {

namespace {
constexpr int32_t kFirstThreshold = 1000;
// Each level needs 1000 more than the one before: 1000, then 2000, then 3000.
constexpr int32_t kThresholdStep = 1000;
}  // namespace

void LevelXp::GetInformation() {
  if (SecurePrefs::GetInt(keys::LevelStarted) == 0) {
    // The threshold is set once per store; MaxXp stays unread until the first Refresh.
    SecurePrefs::SetInt(keys::levelMaxXp(), kFirstThreshold);
    Lvl = SecurePrefs::GetInt(keys::level());
    Xp = SecurePrefs::GetInt(keys::levelXp());
    SecurePrefs::SetInt(keys::LevelStarted, 1);
  } else {
    Lvl = SecurePrefs::GetInt(keys::level());
    Xp = SecurePrefs::GetInt(keys::levelXp());
    MaxXp = SecurePrefs::GetInt(keys::levelMaxXp());
  }
}

void LevelXp::Refresh() {
  Lvl = SecurePrefs::GetInt(keys::level());
  Xp = SecurePrefs::GetInt(keys::levelXp());
  MaxXp = SecurePrefs::GetInt(keys::levelMaxXp());
  if (LevelTxt) LevelTxt->text = std::to_string(Lvl);
  if (XpSlider) {
    XpSlider->setMaxValue(static_cast<float>(MaxXp));
    XpSlider->setValue(static_cast<float>(Xp));
  }
  // Comes last because LevelUp judges the fields just loaded, and redraws the text and bar itself
  // if the level changes.
  LevelUp();
}

void LevelXp::LevelUp() {
  if (Xp < MaxXp) return;
  // Experience above the threshold isn't carried over: 1300 against 1000 leaves 0, with the next
  // threshold at 2000. One call therefore raises at most one level.
  Xp = 0;
  MaxXp = saturatingAdd(MaxXp, kThresholdStep);
  Lvl = saturatingAdd(Lvl, 1);
  if (XpSlider) {
    XpSlider->setMaxValue(static_cast<float>(MaxXp));
    XpSlider->setValue(static_cast<float>(Xp));
  }
  // The number changes with the bar, not only at the next Refresh.
  if (LevelTxt) LevelTxt->text = std::to_string(Lvl);
  SecurePrefs::SetInt(keys::level(), Lvl);
  SecurePrefs::SetInt(keys::levelXp(), Xp);
  SecurePrefs::SetInt(keys::levelMaxXp(), MaxXp);
}

void LevelXp::awake() { GetInformation(); }

void LevelXp::start() {
  // The text must match the operation name registered below.
  Invoke("Refresh", 1.0f);
  Refresh();
}

// Nothing on screen changes here; a level earned by these points waits for the next Refresh.
void addExperience(int32_t points) {
  const std::string key = keys::levelXp();
  SecurePrefs::SetInt(key, saturatingAdd(SecurePrefs::GetInt(key), points));
}

void registerLevelXp(Registry& r) {
  r.add<LevelXp>("LevelXp")
      .field("LevelTxt", &LevelXp::LevelTxt)
      .field("XpSlider", &LevelXp::XpSlider)
      .field("Lvl", &LevelXp::Lvl)
      .field("Xp", &LevelXp::Xp)
      .field("MaxXp", &LevelXp::MaxXp)
      .op("GetInformation", &LevelXp::GetInformation)
      .op("Refresh", &LevelXp::Refresh)
      .op("LevelUp", &LevelXp::LevelUp);
}

}  // namespace kb
