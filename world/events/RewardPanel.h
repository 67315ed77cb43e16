#pragma once
// The reward panel the road events share, held by the object tagged "RewardpnlManager". Every
// event that opens it keeps it open until 3 s after that event, so a close planned by an earlier
// event never cuts a later one short.
#include <cstdint>
#include <string>

#include "platform/runtime/Component.h"
#include "platform/ui/Widgets.h"

namespace kb {

class rewardpnlManager : public Component {
 public:
  GameObject* _rewardPnl = nullptr;  // the panel
  ui::Text* _rewardTxt = nullptr;    // " + 23"
  ui::Text* _lable = nullptr;        // the event's caption
  ui::Image* _image = nullptr;       // the event's icon
  float holdSeconds = 3.0f;          // s the panel stays after the last event

  void Hold();   // an event has just opened the panel
  void Close();  // hides the panel and empties the bonus, unless an event holds it open
  bool held() const;

 private:
  double openUntil_ = -1.0;  // scaled time
};

class TCoin;
class Scene;
class Engine;

// The manager of the scene (by its tag), or nullptr.
rewardpnlManager* findRewardPanel(Scene& s);

namespace roadevents {
std::string bonusText(int32_t coins);  // " + 23"
// Adds the bonus to the wallet's balance (saved at once) and redraws the display wallet.
void pay(TCoin* wallet, TCoin* display, int32_t coins);
// The active player vehicle's speed, km/h (0 when there is none).
float playerSpeed(Engine& e);
}  // namespace roadevents

}  // namespace kb
