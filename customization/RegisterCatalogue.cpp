/*
 * Describes the catalogue's component types to the Registry: each add names a type, and the
 * chained calls attach its fields, computed properties and operations under string names. No
 * component is created or run here; only member pointers and one small reader function are handed
 * over. A type's string names are separate from its C++ names, so renaming a member in code leaves
 * its registered name as it was until the string is edited too. A member left out of a chain is
 * simply not registered by it.
 */
#include "customization/RegisterCatalogue.h"

#include "customization/BuyItem.h"
#include "customization/CatalogueSlots.h"
#include "customization/CustomizeBtns.h"
#include "customization/Fittings.h"
#include "customization/RandomParts.h"
#include "platform/runtime/Registry.h"

namespace kb {

// Taking a member's address happens in this free function, so a member listed below has to be
// accessible from outside its class. Making one private stops this function from compiling unless
// it is a friend.
void registerCatalogue(Registry& r) {
  // These names are largely repeated for ChangeSpawnPos below. Each chain takes the pointers
  // through its own class, so a member added to both classes needs a line in both chains; FP is
  // registered for this type only.
  r.add<CarItemPrefs>("CarItemPrefs")
      .field("SpawnPos", &CarItemPrefs::SpawnPos)
      .field("LoadedPart", &CarItemPrefs::LoadedPart)
      .field("LoadParts", &CarItemPrefs::LoadParts)
      .field("name", &CarItemPrefs::name)
      .field("PartNum", &CarItemPrefs::PartNum)
      .field("Item_Script", &CarItemPrefs::Item_Script)
      .field("Car_Item_Name", &CarItemPrefs::Car_Item_Name)
      .field("CarPart", &CarItemPrefs::CarPart)
      .field("Car_Name", &CarItemPrefs::Car_Name)
      .op("LoadPart", &CarItemPrefs::LoadPart)
      .op("FP", &CarItemPrefs::FP)
      .op("Find", &CarItemPrefs::Find)
      .op("DestroyObj", &CarItemPrefs::DestroyObj)
      .op("NxtPart", &CarItemPrefs::NxtPart)
      .op("PrevPart", &CarItemPrefs::PrevPart)
      .op("Select", &CarItemPrefs::Select)
      .op("Buy", &CarItemPrefs::Buy)
      .op("ChPro", &CarItemPrefs::ChPro)
      .op("CheckCar", &CarItemPrefs::CheckCar);

  // Beyond the names shared with CarItemPrefs, this chain adds ExtraSpawnPos and PosNum, with
  // LoadObjs, CheckPos and the two spawn point steps. The backward step is spelled PrvSpawnPoint
  // here but PrevSpawnPoint on BuyItemUI and CustomizeBtns, so a name taken from one type does not
  // fit the other.
  r.add<ChangeSpawnPos>("ChangeSpawnPos")
      .field("ExtraSpawnPos", &ChangeSpawnPos::ExtraSpawnPos)
      .field("SpawnPos", &ChangeSpawnPos::SpawnPos)
      .field("PosNum", &ChangeSpawnPos::PosNum)
      .field("LoadedPart", &ChangeSpawnPos::LoadedPart)
      .field("LoadParts", &ChangeSpawnPos::LoadParts)
      .field("name", &ChangeSpawnPos::name)
      .field("PartNum", &ChangeSpawnPos::PartNum)
      .field("Item_Script", &ChangeSpawnPos::Item_Script)
      .field("Car_Item_Name", &ChangeSpawnPos::Car_Item_Name)
      .field("CarPart", &ChangeSpawnPos::CarPart)
      .field("Car_Name", &ChangeSpawnPos::Car_Name)
      .op("LoadObjs", &ChangeSpawnPos::LoadObjs)
      .op("LoadPart", &ChangeSpawnPos::LoadPart)
      .op("Find", &ChangeSpawnPos::Find)
      .op("CheckPos", &ChangeSpawnPos::CheckPos)
      .op("DestroyObj", &ChangeSpawnPos::DestroyObj)
      .op("NxtPart", &ChangeSpawnPos::NxtPart)
      .op("PrevPart", &ChangeSpawnPos::PrevPart)
      .op("NxtSpawnPoint", &ChangeSpawnPos::NxtSpawnPoint)
      .op("PrvSpawnPoint", &ChangeSpawnPos::PrvSpawnPoint)
      .op("Select", &ChangeSpawnPos::Select)
      .op("Buy", &ChangeSpawnPos::Buy)
      .op("ChPro", &ChangeSpawnPos::ChPro)
      .op("CheckCar", &ChangeSpawnPos::CheckCar);

  // RandomParts also relies on this component: when it fits a part, it removes only those children
  // of the marker that carry a BuyItem and share the new part's slot name. An object without one,
  // such as an exhaust's flame, stays in place.
  r.add<BuyItem>("BuyItem")
      .field("CarName", &BuyItem::CarName)
      .field("PayWithGem", &BuyItem::PayWithGem)
      .field("PriceTXT", &BuyItem::PriceTXT)
      .field("ON", &BuyItem::ON)
      .field("OP", &BuyItem::OP)
      .field("hasEx", &BuyItem::hasEx)
      .field("Title", &BuyItem::Title)
      .field("Index", &BuyItem::Index)
      .op("ShowCoinTxt", &BuyItem::ShowCoinTxt)
      .op("Check", &BuyItem::Check)
      .op("BuyItm", &BuyItem::BuyItm);

  // Two parallel sets of operations: the plain names and the same five with a CH ending. The spawn
  // point steps have no CH form.
  r.add<BuyItemUI>("BuyItemUI")
      .field("CarPart", &BuyItemUI::CarPart)
      .field("SearchPart", &BuyItemUI::SearchPart)
      .field("PartName", &BuyItemUI::PartName)
      .field("PartCount", &BuyItemUI::PartCount)
      .op("Find", &BuyItemUI::Find)
      .op("NxtPart", &BuyItemUI::NxtPart)
      .op("PrevPart", &BuyItemUI::PrevPart)
      .op("Buy", &BuyItemUI::Buy)
      .op("Select", &BuyItemUI::Select)
      .op("ChPro", &BuyItemUI::ChPro)
      .op("NxtPartCH", &BuyItemUI::NxtPartCH)
      .op("PrevPartCH", &BuyItemUI::PrevPartCH)
      .op("BuyCH", &BuyItemUI::BuyCH)
      .op("SelectCH", &BuyItemUI::SelectCH)
      .op("NxtSpawnPoint", &BuyItemUI::NxtSpawnPoint)
      .op("PrevSpawnPoint", &BuyItemUI::PrevSpawnPoint);

  // The button fields come in the same two sets, with _CH on the second, while the operations end
  // in CH without the underscore: Btn_Buy_CH is a field, BuyBtnCH an operation. Buy, Select and
  // Selected are further operations, separate from BuyBtn and SelectBtn.
  r.add<CustomizeBtns>("CustomizeBtns")
      .field("Player", &CustomizeBtns::Player)
      .field("Btn_Selected", &CustomizeBtns::Btn_Selected)
      .field("Btn_Buy", &CustomizeBtns::Btn_Buy)
      .field("Btn_Select", &CustomizeBtns::Btn_Select)
      .field("LockLeft", &CustomizeBtns::LockLeft)
      .field("LockRight", &CustomizeBtns::LockRight)
      .field("Btn_Selected_CH", &CustomizeBtns::Btn_Selected_CH)
      .field("Btn_Buy_CH", &CustomizeBtns::Btn_Buy_CH)
      .field("Btn_Select_CH", &CustomizeBtns::Btn_Select_CH)
      .field("LockLeft_CH", &CustomizeBtns::LockLeft_CH)
      .field("LockRight_CH", &CustomizeBtns::LockRight_CH)
      .op("NxtCarBtn", &CustomizeBtns::NxtCarBtn)
      .op("PrewCarBtn", &CustomizeBtns::PrewCarBtn)
      .op("BuyBtn", &CustomizeBtns::BuyBtn)
      .op("SelectBtn", &CustomizeBtns::SelectBtn)
      .op("NxtCarBtnCH", &CustomizeBtns::NxtCarBtnCH)
      .op("PrewCarBtnCH", &CustomizeBtns::PrewCarBtnCH)
      .op("BuyBtnCH", &CustomizeBtns::BuyBtnCH)
      .op("SelectBtnCH", &CustomizeBtns::SelectBtnCH)
      .op("NxtSpawnPoint", &CustomizeBtns::NxtSpawnPoint)
      .op("PrevSpawnPoint", &CustomizeBtns::PrevSpawnPoint)
      .op("Buy", &CustomizeBtns::Buy)
      .op("Select", &CustomizeBtns::Select)
      .op("Selected", &CustomizeBtns::Selected)
      .op("KillAll", &CustomizeBtns::KillAll)
      .op("WaitOn", &CustomizeBtns::WaitOn)
      .op("WaitOff", &CustomizeBtns::WaitOff)
      .op("StepDone", &CustomizeBtns::StepDone);

  // The step back is registered as PrevBike, although its counterpart is NxtPart. Buy and Buy_Btn,
  // like Select and Select_Btn, are separate operations, so one cannot stand in for the other.
  r.add<ChScript>("ChScript")
      .field("Btn_Select", &ChScript::Btn_Select)
      .field("Btn_Selected", &ChScript::Btn_Selected)
      .field("Btn_Buy", &ChScript::Btn_Buy)
      .field("CarPart", &ChScript::CarPart)
      .field("SearchPart", &ChScript::SearchPart)
      .field("ImgWait", &ChScript::ImgWait)
      .field("ImgWaitL", &ChScript::ImgWaitL)
      .field("PriceTXT", &ChScript::PriceTXT)
      .op("NxtPart", &ChScript::NxtPart)
      .op("PrevBike", &ChScript::PrevBike)
      .op("Select", &ChScript::Select)
      .op("Buy", &ChScript::Buy)
      .op("Buy_Btn", &ChScript::Buy_Btn)
      .op("Select_Btn", &ChScript::Select_Btn)
      .op("LightsOff", &ChScript::LightsOff)
      .op("WaitDone", &ChScript::WaitDone);

  // TrunkS and TrunkSs are two different fields whose names differ by one letter.
  r.add<Trunk>("Trunk").field("TrunkS", &Trunk::TrunkS).field("TrunkSs", &Trunk::TrunkSs).op("Hang", &Trunk::Hang);
  // sirenMode is given as a property with a reader that casts it to int, so its value comes out as
  // a plain number. The reader takes the value from the Flasher at each call and keeps no copy. No
  // writer is passed with it.
  r.add<Flasher>("Flasher")
      .property("sirenMode", [](Flasher& f) { return static_cast<int>(f.sirenMode); })
      .field("LeftLight", &Flasher::LeftLight)
      .field("RightLight", &Flasher::RightLight)
      .op("SetSiren", &Flasher::SetSiren);
  // SetPos is an operation of this type and also the name of a separate component registered
  // below.
  r.add<ExhaustPos>("ExhaustPos")
      .field("PosName", &ExhaustPos::PosName)
      .field("Pos", &ExhaustPos::Pos)
      .field("Car", &ExhaustPos::Car)
      .op("ChangePos", &ExhaustPos::ChangePos)
      .op("Find", &ExhaustPos::Find)
      .op("SetPos", &ExhaustPos::SetPos);
  r.add<LightPos>("LightPos").field("Light", &LightPos::Light).field("LightName", &LightPos::LightName).op("FindLight", &LightPos::FindLight).op("Set", &LightPos::Set);
  r.add<SetPos>("SetPos").field("Aviz", &SetPos::Aviz).field("AvizPos", &SetPos::AvizPos).op("Set", &SetPos::Set);
  // Just the results of Fit are registered, not the markers, the choice lists or the colours. With
  // an empty choice list a _loaded pointer keeps its earlier value; with choices but no marker it
  // becomes null. LoadParts holds the chosen rim's template name even when there is no rim marker
  // to put it on. For lamps the pointer is the object on the given marker: the twin fitted on the
  // (R) side is not kept.
  r.add<RandomParts>("RandomParts")
      .field("_loadedFl", &RandomParts::_loadedFl)
      .field("_loadedRl", &RandomParts::_loadedRl)
      .field("_loadedRoof", &RandomParts::_loadedRoof)
      .field("_loadedHood", &RandomParts::_loadedHood)
      .field("LoadParts", &RandomParts::LoadParts);
}

}  // namespace kb
