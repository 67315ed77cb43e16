/*
 * Binds the world components to text names in the registry, so that their members can be reached
 * by string. Each add call names a type, and the calls chained to it attach fields by member
 * pointer and operations by method pointer. The car wash is handed to its own function first.
 * Members that are not listed, such as private run-time state, stay reachable from code only.
 */
#include "world/Register.h"

#include "core/TCoin.h"
#include "platform/runtime/Registry.h"
#include "platform/simulation/VehicleController.h"
#include "world/CarWash.h"
#include "world/DayNight.h"
#include "world/DriftManager.h"
#include "world/GasStation.h"
#include "world/Pickups.h"

namespace kb {

void registerWorld(Registry& r) {
  registerCarWash(r);
  // Most entries here bind a member directly. "driftMode" is a property instead: it is read
  // through mode and written through setMode, so a write by name runs the setter rather than
  // storing a value behind its back.
  r.add<DriftManager>("DriftManager")
      .field("MUP", &DriftManager::MUP)
      .property("driftMode", &DriftManager::mode, &DriftManager::setMode)
      .field("MoneyDrift", &DriftManager::MoneyDrift)
      .field("Drift", &DriftManager::Drift)
      .field("TotalMoney", &DriftManager::TotalMoney)
      .field("driftScore", &DriftManager::driftScore)
      .field("totalDriftScore", &DriftManager::totalDriftScore)
      .field("driftScoreText", &DriftManager::driftScoreText)
      .field("totalDriftScoreText", &DriftManager::totalDriftScoreText)
      .field("driftScoreMenu", &DriftManager::driftScoreMenu)
      .field("isDrifting", &DriftManager::isDrifting)
      .field("saved", &DriftManager::saved)
      .field("speed", &DriftManager::speed)
      .field("healthSlider", &DriftManager::healthSlider)
      .field("healthSliderImage", &DriftManager::healthSliderImage)
      .field("maxHealth", &DriftManager::maxHealth)
      .field("damageIcon", &DriftManager::damageIcon)
      .field("delaySliderImage", &DriftManager::delaySliderImage)
      .field("canDrift", &DriftManager::canDrift)
      .field("driftDelaySpeed", &DriftManager::driftDelaySpeed)
      .field("isDriftingTemp", &DriftManager::isDriftingTemp)
      .field("isRunningDrift", &DriftManager::isRunningDrift)
      .field("driftTime", &DriftManager::driftTime)
      .field("driftFactorDelay", &DriftManager::driftFactorDelay)
      .field("driftFactorText", &DriftManager::driftFactorText)
      .field("driftFactor", &DriftManager::driftFactor)
      .field("showDebug", &DriftManager::showDebug)
      .field("roadDetection", &DriftManager::roadDetection)
      .field("roadTag", &DriftManager::roadTag)
      .field("isOnRoad", &DriftManager::isOnRoad)
      .field("PriceTXT", &DriftManager::PriceTXT)
      .op("StartDrfit", &DriftManager::StartDrfit)
      .op("StopDrift", &DriftManager::StopDrift)
      .op("stopDriftNow", &DriftManager::stopDriftNow)
      .op("TakeMoney", &DriftManager::TakeMoney)
      .op("Checking", &DriftManager::Checking)
      .op("saveScore", &DriftManager::saveScore)
      .op("Raycast", &DriftManager::Raycast);
  r.add<DriftCollision>("DriftCollision").field("manager", &DriftCollision::manager).field("cornerTag", &DriftCollision::cornerTag);

  // The panel's handlers are bound as operations, but refuelled is not: it is the zone's report to
  // the station through a direct pointer. The coins and litres paid are private and have no name
  // here either, so they cannot be set by string.
  r.add<GasStation>("GasStation")
      .field("StartGas", &GasStation::StartGas)
      .field("AskPnl", &GasStation::AskPnl)
      .field("fuelStation", &GasStation::fuelStation)
      .field("PriceTxt", &GasStation::PriceTxt)
      .field("LiterTxt", &GasStation::LiterTxt)
      .field("Price", &GasStation::Price)
      .field("GasSlider", &GasStation::GasSlider)
      .field("Liter", &GasStation::Liter)
      .field("NotEnoughCash", &GasStation::NotEnoughCash)
      .field("PriceTXT", &GasStation::PriceTXT)
      .op("StartGasBtn", &GasStation::StartGasBtn)
      .op("SetLtr", &GasStation::SetLtr)
      .op("BuyGas", &GasStation::BuyGas)
      .op("Refresh", &GasStation::Refresh)
      .field("LoadingPanel", &GasStation::LoadingPanel)
      .op("Request", &GasStation::Request)
      .op("AdGas", &GasStation::AdGas)
      .op("Show", &GasStation::Show)
      .op("LF", &GasStation::LF)
      .op("AdGasSu", &GasStation::AdGasSu);
  // The station pointer has no name here, so linking a zone to its station is left to code. The
  // poured amount is also unbound; it is changed through the zone's own methods.
  r.add<RefuelZone>("RefuelZone")
      .field("Gas", &RefuelZone::Gas)
      .field("targetVehicle", &RefuelZone::targetVehicle)
      .field("refillSpeed", &RefuelZone::refillSpeed);

  // "Spawn" is also the string that start passes to Invoke, so keep the two the same. A SpawnNum
  // set by name before start does not last, because start overwrites it with its draw.
  r.add<SpawnReward>("SpawnReward")
      .field("SpawnPoints", &SpawnReward::SpawnPoints)
      .field("SpawnPoints2", &SpawnReward::SpawnPoints2)
      .field("SpawnNum", &SpawnReward::SpawnNum)
      .op("Spawn", &SpawnReward::Spawn);
  // spinSpeed is not bound, so it keeps its default of 90 unless code changes it.
  r.add<GetReward>("GetReward").field("Gem", &GetReward::Gem).field("PriceTXT", &GetReward::PriceTXT);
  // While _spawnPos is unset, the sea ignores the car.
  r.add<Sea>("Sea").field("_spawnPos", &Sea::_spawnPos);

  // The strings repeat the members' spelling, ZoneLigth and Trafic included. Renaming only the
  // member stops the build, but changing only the string still compiles and alters the name that
  // lookups must use.
  r.add<DayNight>("DayNight")
      .field("ZoneLigth", &DayNight::ZoneLigth)
      .field("Rain", &DayNight::Rain)
      .field("rainHeight", &DayNight::rainHeight)
      .field("rainAhead", &DayNight::rainAhead)
      .field("rainLead", &DayNight::rainLead)
      .field("Traffic", &DayNight::Traffic)
      .field("_trafficObj", &DayNight::_trafficObj)
      .op("Time", &DayNight::Time)
      .op("Find", &DayNight::Find)
      .op("Trafic", &DayNight::Trafic);
}

}  // namespace kb
