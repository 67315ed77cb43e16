/*
 * Hands the registry three online components, pairing a text name with each type, field and
 * operation passed to it. The chained field and op calls extend the entry begun by the add call
 * before them, so a new line must stay inside its own type's chain.
 */
#include "online/Register.h"

#include "online/GetData.h"
#include "online/RewardSocial.h"
#include "online/SystemMessage.h"
#include "platform/runtime/Registry.h"

namespace kb {

void registerOnline(Registry& r) {
  // Every name is a string separate from its member pointer: renaming the C++ member leaves the
  // registered name unchanged, and a change to the string alone still compiles.
  r.add<GetData>("GetData")
      .field("GItems", &GetData::GItems)
      .field("GSplit", &GetData::GSplit)
      .field("t", &GetData::t)
      .field("r", &GetData::r)
      .field("co", &GetData::co)
      .field("PriceTXT", &GetData::PriceTXT)
      .field("DetailsPnl", &GetData::DetailsPnl)
      .field("headerTxt", &GetData::headerTxt)
      .field("dialogTxt", &GetData::dialogTxt)
      .field("gcInput", &GetData::gcInput)
      .field("_loadingPnl", &GetData::_loadingPnl)
      .op("CheckGC", &GetData::CheckGC)
      .op("splitGdata", &GetData::splitGdata)
      .op("gg", &GetData::gg)
      .op("Checking", &GetData::Checking);
  r.add<SystemMessage>("SystemMessage")
      .field("_updatePnl", &SystemMessage::_updatePnl)
      .field("_version", &SystemMessage::_version)
      .field("_systemMessagepnl", &SystemMessage::_systemMessagepnl)
      .field("_systemMessage", &SystemMessage::_systemMessage)
      .field("GItems", &SystemMessage::GItems)
      .field("GSplit", &SystemMessage::GSplit)
      .field("co", &SystemMessage::co)
      .field("cp", &SystemMessage::cp)
      .op("updateCheck", &SystemMessage::updateCheck)
      .op("splitGdata", &SystemMessage::splitGdata);
  // Tab is the one operation in this chain that takes an argument, the panel index; the others
  // take none.
  r.add<RewardSocial>("RewardSocial")
      .field("Panels", &RewardSocial::Panels)
      .field("Items", &RewardSocial::Items)
      .field("Player", &RewardSocial::Player)
      .op("Btn_Tel", &RewardSocial::Btn_Tel)
      .op("Btn_insta", &RewardSocial::Btn_insta)
      .op("Tel", &RewardSocial::Tel)
      .op("Insta", &RewardSocial::Insta)
      .op("MoneyFix", &RewardSocial::MoneyFix)
      .op("Tab", &RewardSocial::Tab);
}

}  // namespace kb
