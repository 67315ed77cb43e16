#pragma once
// A shop's price display: the price figure with its currency icon, the purchase sounds and the
// insufficient-funds panel.
#include <string>

#include "platform/runtime/Component.h"
#include "platform/sound/AudioSource.h"
#include "platform/ui/Widgets.h"

namespace kb {

class TextPrice : public Component {
 public:
  ui::Text* Price = nullptr;       // price figure
  ui::Image* PriceType = nullptr;  // currency icon next to the price
  std::string GemPic = "gem";      // sprite of the gem icon
  std::string Dolar = "coin";      // sprite of the coin icon
  GameObject* Shop = nullptr;      // the insufficient-funds panel
  GameObject* PriceBox = nullptr;  // hidden for items already owned
  AudioSource* Player = nullptr;   // plays the purchase sounds
  AudioClip BuySound, BuyGemSound, FailSound;

  void ShowPrice(int price, bool gem);
  void ShowPriceBox(bool show);
  void PlaySound(int code);  // 0 refused, 1 paid in coins, 2 paid in gems; other codes play nothing
  void OpenShop();
};

}  // namespace kb
