#pragma once
#include "platform/runtime/Component.h"

namespace kb {

class Levels;

// A trigger volume of the missions: a start point (its panel and the mission's labels), a
// destination's approach (the end panel and the time bonus), its payout area (End), or a
// workshop's bay (Suspension: the saved set-up comes back and its panel shows). Only the player's
// car counts.
class ENTER : public Component {
 public:
  GameObject* Panel = nullptr;  // the panel this trigger shows
  bool End = false;             // the destination's payout area
  bool Suspension = false;      // a workshop's bay

  void MissionR();              // 0.3 s after entering: the scene's Levels refreshes (ShowR)
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 private:
  Levels* levels() const;
};

}  // namespace kb
