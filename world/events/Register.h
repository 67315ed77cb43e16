#pragma once
namespace kb {
class Registry;
void registerWorldEvents(Registry& r);  // SpeedCamera, SpeedCamIcon, NearMiss, NmC, rewardpnlManager, PoliceHit
}
