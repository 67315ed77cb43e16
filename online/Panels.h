#pragma once
// The online panels, built under a parent object of a scene (the garage's canvas) with their
// widgets wired to their components. The scene decides where they live and when they show:
//   GetData& gift = online::buildGiftCodePanel(canvas, wallet);     // field, redeem, cover, dialog
//   online::buildSystemMessage(canvas, "1.4.0");                    // notice and message, hidden
//   RewardSocial& social = online::buildSocialPage(canvas, player, click);
// Every panel is an object named as below, hidden or shown by its parent as a whole.
#include <string>

#include "core/TCoin.h"
#include "online/GetData.h"
#include "online/RewardSocial.h"
#include "online/SystemMessage.h"
#include "platform/sound/AudioSource.h"

namespace kb::online {

// "GiftCode": the gift-code field "gcInput", the redeem button "Btn_Redeem" (CheckGC), the loading
// cover "_loadingPnl" and the result dialog "DetailsPnl" with "headerTxt", "dialogTxt" and
// "Btn_Ok" (closes it). The component sits on "GiftCode"; wallet may be nullptr (the scene's).
GetData& buildGiftCodePanel(GameObject& parent, TCoin* wallet);

// "SystemMessage": the notice "_updatePnl" and the message panel "_systemMessagepnl" (text
// "_systemMessage"), each hidden with its "Btn_Close". version is the build's notice key.
SystemMessage& buildSystemMessage(GameObject& parent, std::string version);

// "SocialPage": tabs "Tab_Telegram" and "Tab_Instagram" (Tab 0 and 1) over the panels
// "TelegramPnl" (button "Btn_Tel") and "InstagramPnl" (button "Btn_insta"); the first is shown.
RewardSocial& buildSocialPage(GameObject& parent, AudioSource* player = nullptr, AudioClip click = {});

}  // namespace kb::online
