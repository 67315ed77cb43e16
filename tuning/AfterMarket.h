#pragma once
// The aftermarket shop: six engine parts sold in levels, each a row of buttons. Level i costs
// i × the part's unit price and replaces the stored level; each level adds one km/h to the top
// speed. Button i of a row stands for level i (0: nothing fitted); the fitted level's button is
// green and disabled.
#include <cstdint>
#include <string>
#include <vector>

#include "content/Cars.h"
#include "core/TCoin.h"
#include "platform/runtime/Component.h"
#include "platform/sound/AudioSource.h"

namespace kb {

class Tuning;

class AfterMarket : public Component {
 public:
  GameObject* Shop = nullptr;  // insufficient-funds panel
  int32_t HeadersPrice = 0, BlockPrice = 0, KitMakeshPrice = 0, PortCPrice = 0, ExhaustPrice = 0, PoliPrice = 0;  // coins per level
  TCoin* coin = nullptr;       // wallet whose labels are redrawn
  std::vector<GameObject*> headersBtn, blockBtn, kitMakeshBtn, portcylinder, exhaust, poli;  // buttons (Image + Button)
  AudioSource* Player = nullptr;
  AudioClip Wrench, FaildSound;  // level bought, refused
  Tuning* tuning = nullptr;      // redraws the power bars
  TCoin* PriceTXT = nullptr;     // wallet that is read and charged

  void ILoad();      // LoadParts one second later (the menu opens the panel)
  void LoadParts();  // redraws the six rows and the power bars
  void BuyHeaders(int _lvl);
  void BuyBlock(int _lvl);
  void BuyKitMakesh(int _lvl);
  void BuyPortc(int _lvl);
  void BuyExhaust(int _lvl);
  void BuyPoli(int _lvl);

 private:
  void buy(content::AftermarketPart part, int32_t unitPrice, const std::vector<GameObject*>& row, int lvl);
};

}  // namespace kb
