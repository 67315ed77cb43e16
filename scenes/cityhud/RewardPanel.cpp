// The reward panel the speed cameras and the near misses share: under the header, in the middle,
// clear of the driving controls. The icon stands at the right, where a Persian line begins; the
// caption reads from it towards the coins.
#include "scenes/UiBuild.h"
#include "scenes/cityhud/RewardPanel.h"
#include "world/events/RewardPanel.h"

namespace kb::build::cityhud {

void rewardPanel(Scene& s, GameObject& canvas) {
  GameObject& host = s.create("RewardpnlManager");
  host.tag = "RewardpnlManager";
  auto* m = host.AddComponent<rewardpnlManager>();

  GameObject& p = panel(s, canvas, "RewardPnl", {{0.5f, 0}, {0, 130}, {460, 96}, {0.5f, 0}}, colors::panel, 22);
  m->_image = &image(s, p, "Icon", "speed_camera", {{1, 0.5f}, {-52, 0}, {68, 68}});
  m->_lable = &text(s, p, "Caption", "", {{1, 0.5f}, {-200, -16}, {200, 40}}, 30, colors::text, ui::TextAlign::Right);
  m->_lable->alreadyShaped = true;
  image(s, p, "CoinIcon", "coin", {{0, 0.5f}, {44, 0}, {46, 46}});
  m->_rewardTxt = &text(s, p, "RewardTxt", "", {{0, 0.5f}, {140, 0}, {150, 56}}, 40, colors::coin, ui::TextAlign::Left);
  m->_rewardTxt->bold = true;
  m->_rewardPnl = &p;
  p.SetActive(false);
}

}  // namespace kb::build::cityhud
