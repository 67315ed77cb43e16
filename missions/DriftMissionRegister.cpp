/*
 * Describes the drift mission components to the Registry by pairing string names with pointers to
 * their members. Fields expose data, the property reads unpaid through its getter, and ops expose
 * callable methods. The op names KillAll, MoneyUp, PriceSt and Offer are the same strings
 * DriftMission hands to Invoke, so renaming one means checking both places.
 */
#include "core/TCoin.h"
#include "missions/DriftMission.h"
#include "missions/LevelsRegister.h"
#include "platform/runtime/Registry.h"

namespace kb {

void registerDriftMissions(Registry& r) {
  r.add<DriftMission>("DriftMission")
      .field("TimerObj", &DriftMission::TimerObj)
      .field("DriftMissionObj", &DriftMission::DriftMissionObj)
      .field("Timer", &DriftMission::Timer)
      .field("DriftP", &DriftMission::DriftP)
      .field("DriftMoney", &DriftMission::DriftMoney)
      .field("EndPanel", &DriftMission::EndPanel)
      .field("LevelStartPos", &DriftMission::LevelStartPos)
      .field("Point", &DriftMission::Point)
      .field("Levels", &DriftMission::Levels)
      .field("FinishPanel", &DriftMission::FinishPanel)
      .field("StartPanel", &DriftMission::StartPanel)
      .field("WinLevel", &DriftMission::WinLevel)
      .field("LoseLevel", &DriftMission::LoseLevel)
      .field("priceS", &DriftMission::priceS)
      .field("PriceE", &DriftMission::PriceE)
      .field("Time", &DriftMission::Time)
      .field("PriceTXT", &DriftMission::PriceTXT)
      .property("unpaid", &DriftMission::unpaid)
      .op("PriceSt", &DriftMission::PriceSt)
      .op("StartLevel", &DriftMission::StartLevel)
      .op("FinishLevel", &DriftMission::FinishLevel)
      .op("EndBtn", &DriftMission::EndBtn)
      .op("KillAll", &DriftMission::KillAll)
      .op("MoneyUp", &DriftMission::MoneyUp)
      .op("Offer", &DriftMission::Offer)
      .op("ShowEnd", &DriftMission::ShowEnd);
  // CurrentTime, Target and DriftPoint are overwritten by begin when a mission starts, so values
  // set beforehand do not last into a run.
  r.add<DriftCountDown>("DriftCountDown")
      .field("CurrentTime", &DriftCountDown::CurrentTime)
      .field("Timer", &DriftCountDown::Timer)
      .field("FinishPanel", &DriftCountDown::FinishPanel)
      .field("DriftScript", &DriftCountDown::DriftScript)
      .field("DriftPoint", &DriftCountDown::DriftPoint)
      .field("PointsTxt", &DriftCountDown::PointsTxt)
      .field("Target", &DriftCountDown::Target);
  // Without this link the gate's handlers return early and no start panel opens.
  r.add<DriftMissionGate>("DriftMissionGate").field("mission", &DriftMissionGate::mission);
}

}  // namespace kb
