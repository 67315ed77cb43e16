#include "tuning/ItemProperty.h"

#include "core/TextPrice.h"
#include "platform/runtime/Engine.h"
#include "platform/store/Prefs.h"
#include "tuning/CarRoster.h"
#include "tuning/Tuning.h"
#include "tuning/VehicleSetup.h"

namespace kb {

namespace {
constexpr int kGarage = 1;

CarRoster* rosterOn(GameObject* o) { return o ? o->GetComponent<CarRoster>() : nullptr; }
}  // namespace

void ItemProperty::awake() {
  Scene& s = gameObject().scene();
  // The car finds the roster, the price display and the wallet of whichever scene made it.
  if (auto* o = s.findWithTag("SelectPlayer")) PriceTXT = o;
  if (auto* o = s.findWithTag("PriceShow")) tcoin = o;
  if (auto* w = s.findObjectOfType<TCoin>(true)) PriceSC = w;
  if (s.buildIndex() == kGarage) Check();
}

void ItemProperty::start() {
  EngineLevel = SecurePrefs::GetInt("Engine" + CarName);
  BrakeLevel = SecurePrefs::GetInt("Brake" + CarName);
  SpeedLevel = SecurePrefs::GetInt("Speed" + CarName);
  Headers = SecurePrefs::GetInt("Headers" + CarName);
  Block = SecurePrefs::GetInt("Block" + CarName);
  PortC = SecurePrefs::GetInt("PortC" + CarName);
  KitMakesh = SecurePrefs::GetInt("KitMakesh" + CarName);
  ExhaustSystem = SecurePrefs::GetInt("ExhaustSystem" + CarName);
  Poli = SecurePrefs::GetInt("Poli" + CarName);
  Invoke("LoadAfterMarketParts", 2.0f);
  if (SecurePrefs::GetInt("Smoke" + CarName) == 1) Smoke = true;
  if (gameObject().scene().buildIndex() == kGarage) {
    Check();
    if (auto* r = rosterOn(PriceTXT)) r->Loadin();
    ShowCoinTxt();
  }
  if (SecurePrefs::GetInt("Penu" + CarName) == 1) Penumatic = true;
  Poli = SecurePrefs::GetInt("Poli" + CarName);
  Invoke("Loadin", 1.0f);
}

void ItemProperty::onDestroy() { engine().resources().unloadUnusedAssets(); }

bool ItemProperty::owned() const { return SecurePrefs::GetInt(CarName) == 1; }

void ItemProperty::Check() {
  CarRoster* r = rosterOn(PriceTXT);
  const int32_t state = SecurePrefs::GetInt(CarName);
  if (r) {
    if (state == 0) r->Lock();
    else if (state == 1) r->UnLocked();
  }
  ShowCoinTxt();
}

void ItemProperty::ShowCoinTxt() {
  if (CarRoster* r = rosterOn(PriceTXT)) {
    r->ShowPrice(OP, PayWithGem);
    r->SetCarName(CarLogo, CarName);
  }
}

void ItemProperty::BuyItem() {
  TextPrice* price = tcoin ? tcoin->GetComponent<TextPrice>() : nullptr;
  int code = 0;
  if (PriceSC) {
    if (PayWithGem) {
      const int32_t gem = PriceSC->getGem();
      if (gem < OP) {
        if (price) price->OpenShop();
      } else {
        PriceSC->setGem(gem - OP);
        SecurePrefs::SetInt(CarName, 1);
        code = 2;
      }
    } else {
      const int32_t money = PriceSC->getMoney();
      if (money < OP) {
        if (price) price->OpenShop();
      } else {
        PriceSC->setMoney(money - OP);
        SecurePrefs::SetInt(CarName, 1);
        code = 1;
      }
    }
  }
  if (price) price->PlaySound(code);
  TCoin* wallet = tcoin ? tcoin->GetComponent<TCoin>() : nullptr;
  Check();
  if (wallet) wallet->RefreshData();
  Check();
  if (wallet) wallet->RefreshData();
}

void ItemProperty::SaveTuning() {
  SecurePrefs::SetInt("Engine" + CarName, EngineLevel);
  SecurePrefs::SetInt("Brake" + CarName, BrakeLevel);
  SecurePrefs::SetInt("Speed" + CarName, SpeedLevel);
}

void ItemProperty::SMokePenu(int get) {
  if (get == 2) {
    Smoke = true;
    SecurePrefs::SetInt("Smoke" + CarName, 1);
  } else if (get == 1) {
    SecurePrefs::SetInt("Penu" + CarName, 1);
    Penumatic = true;
  }
}

void ItemProperty::BuyAfterMarketParts(std::string _objType, int _lvl) {
  SecurePrefs::SetInt(_objType + CarName, _lvl);
  if (VehicleController* v = activePlayerVehicle(engine()); VehicleSetup::CheckVehicle(v)) {
    const float add = static_cast<float>(SecurePrefs::GetInt(_objType + CarName));
    VehicleSetup::SetMaximumSpeed(v, v->model()->figures().maxSpeed + add);
    if (&v->gameObject() == &gameObject()) speedBonus_ += add;
  }
  Loadin();
  SaveAfterMarketParts();
}

void ItemProperty::SaveAfterMarketParts() {
  Headers = SecurePrefs::GetInt("Headers" + CarName);
  Block = SecurePrefs::GetInt("Block" + CarName);
  KitMakesh = SecurePrefs::GetInt("KitMakesh" + CarName);
  ExhaustSystem = SecurePrefs::GetInt("ExhaustSystem" + CarName);
  PortC = SecurePrefs::GetInt("PortC" + CarName);
  Poli = SecurePrefs::GetInt("Poli" + CarName);
}

void ItemProperty::LoadAfterMarketParts() {
  if (VehicleController* v = activePlayerVehicle(engine()); VehicleSetup::CheckVehicle(v)) {
    for (const char* part : {"Headers", "Block", "PortC", "KitMakesh", "ExhaustSystem", "Poli"}) {
      const float add = static_cast<float>(SecurePrefs::GetInt(part + CarName));
      VehicleSetup::SetMaximumSpeed(v, v->model()->figures().maxSpeed + add);
      if (&v->gameObject() == &gameObject()) speedBonus_ += add;
    }
  }
  if (gameObject().scene().buildIndex() == kGarage) Invoke("SPower", 1.0f);
}

void ItemProperty::SPower() {
  if (auto* t = gameObject().scene().findObjectOfType<Tuning>(true)) t->ShowCarPower();
}

void ItemProperty::Loadin() { VehicleSetup::LoadSes(activePlayerVehicle(engine())); }

}  // namespace kb
