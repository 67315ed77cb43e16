#pragma once
// The record of a car template: identity, price and ownership, extras flags, tuning levels and
// aftermarket part levels, each stored under a per-car key (core/StoredKeys); ownership is the key
// CarName alone (1 = owned). It restores its share of the saved state when the car starts.
#include <cstdint>
#include <string>

#include "content/Cars.h"
#include "core/TCoin.h"
#include "platform/runtime/Component.h"

namespace kb {

class ItemProperty : public Component {
 public:
  // [SECTION] identity and price (set on the template)
  std::string CarName;              // catalogue name: ownership key and per-car key suffix
  std::string CarLogo;              // sprite of the logo
  GameObject* PriceTXT = nullptr;   // the roster object, found by the tag "SelectPlayer"
  GameObject* tcoin = nullptr;      // the wallet and price display object, found by the tag "PriceShow"
  int32_t OP = 0;                   // price
  bool PayWithGem = false;          // true: the price is in gems

  // [SECTION] extras (template values; Smoke and Penumatic also from their keys)
  bool Smoke = false;               // smoke kit installed
  bool Penumatic = false;           // pneumatics kit installed
  bool Flasher = false;
  bool Siren = false;
  bool SirenRoof = false;
  GameObject* SirenRoofObj = nullptr;
  GameObject* ContentPos = nullptr;  // where a timed mission attaches its cargo
  bool PlakHider = false;

  // [SECTION] tuning and aftermarket levels
  int32_t TuningPrice = 0;          // coins per tuning level
  int32_t EngineLevel = 0;          // 0..6
  int32_t BrakeLevel = 0;           // 0..7
  int32_t SpeedLevel = 0;           // 0..6
  int32_t Headers = 0, Block = 0, KitMakesh = 0, ExhaustSystem = 0, PortC = 0, Poli = 0;

  TCoin* PriceSC = nullptr;         // the scene's wallet, found when the car wakes

  // [SECTION] ownership (garage)
  void Check();        // Buy or Select button by the ownership key, then ShowCoinTxt
  void ShowCoinTxt();  // price, currency, logo and name on the roster
  void BuyItem();      // charge the price and record ownership
  bool owned() const;  // the ownership key holds 1

  // [SECTION] levels
  void SaveTuning();                                            // the three tuning levels to their keys
  void SMokePenu(int get);                                      // 2: smoke kit, 1: pneumatics kit
  void BuyAfterMarketParts(std::string _objType, int _lvl);     // store and apply one part level
  void SaveAfterMarketParts();                                  // reads the part levels from their keys
  void LoadAfterMarketParts();                                  // adds the stored levels to the top speed
  void SPower();                                                // redraws the power bars (garage)
  void Loadin();                                                // the saved suspension onto the active car
  // km/h the parts add to the car right now: only what the 400 km/h limit let through, so the
  // car's own figure is always its top speed less this
  float speedBonus() const { return speedBonus_; }
  void setSpeedBonus(float kmh) { speedBonus_ = kmh; }          // the set-up re-applied the bonus over a new own figure
  int32_t& partLevel(content::AftermarketPart part);           // the field of that part's level

  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  float speedBonus_ = 0.0f;
};

}  // namespace kb
