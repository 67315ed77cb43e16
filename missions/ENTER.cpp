/*
 * Turns the player's car entering or leaving a trigger volume into panel changes and calls on the
 * scene's Levels, with End tested before Suspension, so a volume with both flags set acts as a
 * payout area.
 */
#include "missions/ENTER.h"
#include "missions/Levels.h"
#include "platform/runtime/Collider.h"
#include "platform/runtime/Scene.h"
#include "tuning/VehicleCustomizer.h"

namespace kb {

Levels* ENTER::levels() const { return gameObject().scene().findObjectOfType<Levels>(true); }

void ENTER::onTriggerEnter(Collider& other) {
  if (other.tag() != "Player") return;
  if (End) {
    if (Levels* l = levels()) l->LvlEnd();
    return;
  }
  if (Suspension) {
    // a workshop's bay: whatever was tried on the car outside goes back to the saved set-up
    if (auto* vc = gameObject().scene().findObjectOfType<VehicleCustomizer>(true)) vc->LoadStats();
    if (Panel) Panel->SetActive(true);
    // Returns before the Invoke below, so a workshop visit does not refresh the mission labels or
    // take a time bonus.
    return;
  }
  if (Panel) Panel->SetActive(true);
  Invoke("MissionR", 0.3f);
}

void ENTER::onTriggerExit(Collider& other) {
  if (other.tag() != "Player") return;
  if (End) {
    if (Levels* l = levels()) l->LvlEnd();
    return;
  }
  if (Panel) Panel->SetActive(false);
}

void ENTER::MissionR() {
  if (Levels* l = levels()) l->ShowR();
}

}  // namespace kb
