/*
 * Draws the six part rows for the active player's car and sells levels from them. The public Buy
 * methods each hand their own part, unit price and button row to buy, which charges the wallet and
 * lets the car's ItemProperty store and apply the level. LoadParts then repaints the rows from
 * that record's fields, so the record must be updated before the redraw.
 */
#include "tuning/AfterMarket.h"

#include "platform/runtime/Engine.h"
#include "platform/simulation/VehicleController.h"
#include "platform/ui/Widgets.h"
#include "tuning/ItemProperty.h"
#include "tuning/Tuning.h"

namespace kb {

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};

void paint(GameObject* b, Color c, bool enabled) {
  if (!b) return;
  if (auto* img = b->GetComponent<ui::Image>()) img->color = c;
  if (auto* btn = b->GetComponent<ui::Button>()) btn->interactable = enabled;
}

ItemProperty* activeRecord(Engine& e) {
  VehicleController* v = activePlayerVehicle(e);
  return v ? v->gameObject().GetComponent<ItemProperty>() : nullptr;
}

}  // namespace

void AfterMarket::ILoad() { Invoke("LoadParts", 1.0f); }

void AfterMarket::LoadParts() {
  // The rows here and the levels below are matched by index, so both lists must keep the same
  // order.
  const std::vector<GameObject*>* rows[] = {&headersBtn, &kitMakeshBtn, &blockBtn, &portcylinder, &exhaust, &poli};
  // Resetting all buttons first clears the previously fitted mark. With no active car the rows
  // simply stay red and pressable.
  for (const auto* row : rows)
    for (GameObject* b : *row) paint(b, kRed, true);
  if (ItemProperty* item = activeRecord(engine())) {
    const int32_t levels[] = {item->Headers, item->KitMakesh, item->Block, item->PortC, item->ExhaustSystem, item->Poli};
    for (int i = 0; i < 6; ++i) {
      // A stored level outside its row (a shorter row in a newer build, an edited store) marks nothing.
      const int32_t lvl = levels[i];
      if (lvl >= 0 && lvl < static_cast<int32_t>(rows[i]->size())) paint((*rows[i])[lvl], kGreen, false);
    }
  }
  if (tuning) tuning->ShowCarPower();
}

void AfterMarket::buy(content::AftermarketPart part, int32_t unitPrice, const std::vector<GameObject*>& row, int lvl) {
  // Only the levels the row offers can be bought, so the stored level always has its button.
  ItemProperty* item = activeRecord(engine());
  // These checks come before the charge, so no coins are taken when there is no record to receive
  // the part.
  if (lvl < 0 || lvl >= static_cast<int>(row.size()) || !PriceTXT || !item) return;
  // The full price of the chosen level is due, with no credit for the one fitted: at a unit price
  // of 500, level 3 costs 1500.
  const int32_t cost = lvl * unitPrice;
  if (!PriceTXT->trySpend(Currency::Coins, cost)) {
    if (Shop) Shop->SetActive(true);
    if (Player) Player->PlayOneShot(FaildSound);
  } else {
    item->BuyAfterMarketParts(std::string(content::aftermarketName(part)), lvl);
    if (Player) Player->PlayOneShot(Wrench);
  }
  if (coin) coin->RefreshData();
  LoadParts();
}

void AfterMarket::BuyHeaders(int l) { buy(content::AftermarketPart::Headers, HeadersPrice, headersBtn, l); }
void AfterMarket::BuyBlock(int l) { buy(content::AftermarketPart::Block, BlockPrice, blockBtn, l); }
void AfterMarket::BuyKitMakesh(int l) { buy(content::AftermarketPart::KitMakesh, KitMakeshPrice, kitMakeshBtn, l); }
void AfterMarket::BuyPortc(int l) { buy(content::AftermarketPart::PortC, PortCPrice, portcylinder, l); }
void AfterMarket::BuyExhaust(int l) { buy(content::AftermarketPart::ExhaustSystem, ExhaustPrice, exhaust, l); }
void AfterMarket::BuyPoli(int l) { buy(content::AftermarketPart::Poli, PoliPrice, poli, l); }

}  // namespace kb
