/*
 * Ties the names of three components' members to their member pointers, so that code holding only
 * a name can reach them. Each class is added once, and its fields, properties and operations are
 * chained onto that entry. The compiler checks the pointers but not the strings, so a wrong string
 * still builds and shows up only when something looks the name up.
 */
#include "missions/LevelsRegister.h"

#include "core/TCoin.h"
#include "drive/Loadplayer.h"
#include "missions/Levels.h"
#include "platform/runtime/Registry.h"
#include "platform/ui/MiniMap.h"
#include "tuning/VehicleCustomizer.h"

namespace kb {

// The strings repeat the members' spelling exactly, including "NxtLevle", "SetFlase" and the
// capitals of "RewardEND" beside "XpEnd" and "GemEnd". Correcting a spelling here alone would
// break callers that use the present name.
void registerLevels(Registry& r) {
  r.add<Levels>("Levels")
      .field("LevelsStart", &Levels::LevelsStart)
      .field("LevelsEnd", &Levels::LevelsEnd)
      .field("LevelsStartMiniMap", &Levels::LevelsStartMiniMap)
      .field("LevelsEndMiniMap", &Levels::LevelsEndMiniMap)
      .field("Time", &Levels::Time)
      .field("LvlXp", &Levels::LvlXp)
      .field("Gems", &Levels::Gems)
      .field("Contents", &Levels::Contents)
      .field("WorkRew", &Levels::WorkRew)
      .field("Police", &Levels::Police)
      .field("ContentObject", &Levels::ContentObject)
      .field("loadplayer", &Levels::loadplayer)
      .field("vehicleCustomizer", &Levels::vehicleCustomizer)
      .field("LvlNum", &Levels::LvlNum)
      .field("Started", &Levels::Started)
      .field("TimerTxt", &Levels::TimerTxt)
      .field("TimerTxtEnd", &Levels::TimerTxtEnd)
      .field("Xp", &Levels::Xp)
      .field("XpEnd", &Levels::XpEnd)
      .field("Gem", &Levels::Gem)
      .field("GemEnd", &Levels::GemEnd)
      .field("Reward", &Levels::Reward)
      .field("RewardEND", &Levels::RewardEND)
      .field("ContentsTxt", &Levels::ContentsTxt)
      .field("ContentsEndTxt", &Levels::ContentsEndTxt)
      .field("WRew", &Levels::WRew)
      .field("TimerObj", &Levels::TimerObj)
      .field("PanelStart", &Levels::PanelStart)
      .field("PanelEnd", &Levels::PanelEnd)
      .field("PoliceObj", &Levels::PoliceObj)
      .field("ContentsObj", &Levels::ContentsObj)
      .field("LvlTimer", &Levels::LvlTimer)
      .field("PriceTXT", &Levels::PriceTXT)
      .property("running", &Levels::running)
      .property("bonus", &Levels::bonus)
      .property("late", &Levels::late)
      .op("StartLevel", &Levels::StartLevel)
      .op("ShowR", &Levels::ShowR)
      .op("LvlEnd", &Levels::LvlEnd)
      .op("LoseLevel", &Levels::LoseLevel)
      .op("NxtLevle", &Levels::NxtLevle)
      .op("LvlTrue", &Levels::LvlTrue)
      .op("SetFlase", &Levels::SetFlase)
      .op("MiniMapIcon", &Levels::MiniMapIcon)
      .op("SetStarIcon", &Levels::SetStarIcon)
      .op("Checking", &Levels::Checking);
  // MissionR is the one operation offered here; the other three entries are plain fields.
  r.add<ENTER>("ENTER")
      .field("Panel", &ENTER::Panel)
      .field("End", &ENTER::End)
      .field("Suspension", &ENTER::Suspension)
      .op("MissionR", &ENTER::MissionR);
  // TimerCountDown::format is not in this list: ParkingLevel calls it directly in C++, so it needs
  // no name.
  r.add<TimerCountDown>("TimerCountDown")
      .field("TimeRew", &TimerCountDown::TimeRew)
      .field("timeValue", &TimerCountDown::timeValue)
      .field("TxtDisplay", &TimerCountDown::TxtDisplay)
      .op("Remove", &TimerCountDown::Remove);
}

}  // namespace kb
