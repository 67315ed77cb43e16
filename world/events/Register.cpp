/*
 * Gives the road event components their registry names, with the fields and ops reachable through
 * them. Several ops are also strings the components pass to Invoke, such as TurnOffSnap, Exit,
 * Close and SetF, so a method, its entry and those strings should change together.
 */
#include "world/events/Register.h"

#include "core/TCoin.h"
#include "platform/runtime/Registry.h"
#include "world/events/NearMiss.h"
#include "world/events/PoliceHit.h"
#include "world/events/RewardPanel.h"
#include "world/events/SpeedCamera.h"

namespace kb {

void registerWorldEvents(Registry& r) {
  // start replaces PriceTXT with the scene's wallet, whereas _coin, the display to redraw, keeps
  // what was set.
  r.add<SpeedCamera>("SpeedCamera")
      .field("_speed", &SpeedCamera::_speed)
      .field("_reward", &SpeedCamera::_reward)
      .field("_snap", &SpeedCamera::_snap)
      .field("_audioPlayer", &SpeedCamera::_audioPlayer)
      .field("_rewardTxt", &SpeedCamera::_rewardTxt)
      .field("_rewardPnl", &SpeedCamera::_rewardPnl)
      .field("_coin", &SpeedCamera::_coin)
      .field("_lable", &SpeedCamera::_lable)
      .field("_image", &SpeedCamera::_image)
      .field("_nmImage", &SpeedCamera::_nmImage)
      .field("PriceTXT", &SpeedCamera::PriceTXT)
      .op("Pass", &SpeedCamera::Pass)
      .op("TurnOffSnap", &SpeedCamera::TurnOffSnap)
      .op("TurnOffRewardPnl", &SpeedCamera::TurnOffRewardPnl);
  r.add<SpeedCamIcon>("SpeedCamIcon").field("_player", &SpeedCamIcon::_player);
  // start overwrites _coin, PriceTXT and _rewardPnlManager, and Find copies the panel's four
  // pieces over their fields; _speed and _nmImage keep a value set by name.
  r.add<NearMiss>("NearMiss")
      .field("_isCollision", &NearMiss::_isCollision)
      .field("_speed", &NearMiss::_speed)
      .field("_reward", &NearMiss::_reward)
      .field("_rewardTxt", &NearMiss::_rewardTxt)
      .field("_lable", &NearMiss::_lable)
      .field("_image", &NearMiss::_image)
      .field("_nmImage", &NearMiss::_nmImage)
      .field("_rewardPnl", &NearMiss::_rewardPnl)
      .field("_rewardPnlManager", &NearMiss::_rewardPnlManager)
      .field("_coin", &NearMiss::_coin)
      .field("PriceTXT", &NearMiss::PriceTXT)
      .op("Pass", &NearMiss::Pass)
      .op("Find", &NearMiss::Find)
      .op("Exit", &NearMiss::Exit)
      .op("Touch", &NearMiss::Touch);
  r.add<NmC>("NmC").field("_nearMiss", &NmC::_nearMiss);
  // The type name starts in lower case, unlike the tag RewardpnlManager used to find its object.
  r.add<rewardpnlManager>("rewardpnlManager")
      .field("_rewardPnl", &rewardpnlManager::_rewardPnl)
      .field("_rewardTxt", &rewardpnlManager::_rewardTxt)
      .field("_lable", &rewardpnlManager::_lable)
      .field("_image", &rewardpnlManager::_image)
      .field("holdSeconds", &rewardpnlManager::holdSeconds)
      .op("Hold", &rewardpnlManager::Hold)
      .op("Close", &rewardpnlManager::Close);
  // Hit is the live count: set to 2, it makes the next touch the arrest.
  r.add<PoliceHit>("PoliceHit")
      .field("Hit", &PoliceHit::Hit)
      .field("HitImg", &PoliceHit::HitImg)
      .op("Busted", &PoliceHit::Busted)
      .op("SetF", &PoliceHit::SetF);
}

}  // namespace kb
