// The reward panel the speed cameras and the near misses share: under the drift score, between
// the minimap on the left and the extras and pneumatics on the right, clear of the driving
// controls. The icon stands at the right, where a Persian line begins; the caption reads from it
// towards the coins.
#include "platform/ui/Build.h"
#include "scenes/cityhud/RewardPanel.h"
#include "world/events/RewardPanel.h"

namespace kb::build::cityhud {

void rewardPanel(Scene& s, GameObject& canvas) {
  GameObject& host = s.create("RewardpnlManager");
  host.tag = "RewardpnlManager";
  auto* m = host.AddComponent<rewardpnlManager>();

  GameObject& p = panel(s, canvas, "RewardPnl", {{0, 0}, {284, 174}, {480, 92}, {0, 0}}, colors::panel, 22);
  m->_image = &image(s, p, "Icon", "speed_camera", {{1, 0.5f}, {-50, 0}, {64, 64}});
  m->_lable = &text(s, p, "Caption", "", {{1, 0.5f}, {-198, 0}, {220, 40}}, 28, colors::text, ui::TextAlign::Right);
  m->_lable->alreadyShaped = true;
  image(s, p, "CoinIcon", "coin", {{0, 0.5f}, {36, 0}, {42, 42}});
  m->_rewardTxt = &text(s, p, "RewardTxt", "", {{0, 0.5f}, {139, 0}, {150, 56}}, 36, colors::coin, ui::TextAlign::Left);
  m->_rewardTxt->bold = true;
  m->_rewardPnl = &p;
  p.SetActive(false);
}

}  // namespace kb::build::cityhud
