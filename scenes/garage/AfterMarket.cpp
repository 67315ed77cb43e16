// The aftermarket shop: six part rows (headers, block, intake kit, ported cylinder, exhaust
// system, pulley), each with its unit price and a row of level buttons from the car table.
#include <iterator>
#include <string>

#include "garage/UiManager.h"
#include "platform/audio/Generated.h"
#include "scenes/Texts.h"
#include "scenes/garage/Garage.h"
#include "tuning/AfterMarket.h"

namespace kb::build::garage {
namespace {

AfterMarket& controller(Garage& g, GameObject& shop) {
  auto* after = shop.AddComponent<AfterMarket>();
  g.ui->aftermarket = after;
  after->Shop = g.fundsNotice;
  after->coin = g.header.wallet;
  after->PriceTXT = g.header.wallet;
  after->tuning = g.tuning;
  after->Player = g.sound;
  after->Wrench = audio::makeClick();
  after->FaildSound = audio::makeFail();
  return *after;
}

struct PartRow {
  content::AftermarketPart part;  // its name is the key in the car table's shop and of the stored level
  std::string label;
  const char* op;
  int32_t* price;
  std::vector<GameObject*>* row;
};

// A row's level buttons are red until the shop colours the bought levels.
void partRow(Garage& g, GameObject& shop, AfterMarket& after, const PartRow& p, float y) {
  const std::string key(content::aftermarketName(p.part));
  const content::ShopPrices::Part* data = g.table.shop.part(key);
  *p.price = data ? data->unitPrice : 500;
  const int length = data ? data->rowLength : 5;
  text(g.s, shop, key + "Label", p.label, {{1, 0}, {-90, y}, {170, 44}}, 26, colors::text, ui::TextAlign::Right);
  text(g.s, shop, key + "Unit", std::to_string(*p.price), {{1, 0}, {-200, y}, {70, 40}}, 22, colors::coin);
  for (int lvl = 0; lvl < length; ++lvl) {
    ui::Button& b = button(g.s, shop, key + "Btn" + std::to_string(lvl), std::to_string(lvl),
                           {{0, 0}, {60.0f + lvl * 74.0f, y}, {64, 60}}, Color{1, 0, 0, 1}, 28);
    b.onClick.bind(after, p.op, Value(lvl));
    p.row->push_back(&b.gameObject());
  }
}

}  // namespace

GameObject& afterMarket(Garage& g) {
  GameObject& shop = panel(g.s, g.canvas, "AfterMarket", {{1, 0.5f}, {-20, 52}, {640, 600}, {1, 0.5f}}, colors::panel, 24);
  AfterMarket& after = controller(g, shop);
  using P = content::AftermarketPart;
  const PartRow parts[] = {{P::Headers, tx("garage.Headers"), "BuyHeaders", &after.HeadersPrice, &after.headersBtn},
                           {P::Block, tx("garage.Block"), "BuyBlock", &after.BlockPrice, &after.blockBtn},
                           {P::KitMakesh, tx("garage.KitMakesh"), "BuyKitMakesh", &after.KitMakeshPrice, &after.kitMakeshBtn},
                           {P::PortC, tx("garage.PortC"), "BuyPortc", &after.PortCPrice, &after.portcylinder},
                           {P::ExhaustSystem, tx("garage.Exhaust"), "BuyExhaust", &after.ExhaustPrice, &after.exhaust},
                           {P::Poli, tx("garage.Poli"), "BuyPoli", &after.PoliPrice, &after.poli}};
  static_assert(std::size(parts) == content::kAftermarketParts.size());
  for (std::size_t i = 0; i < std::size(parts); ++i) partRow(g, shop, after, parts[i], 120.0f + static_cast<float>(i) * 78.0f);
  closeButton(g.s, shop, *g.ui, "Btn_Back");
  return shop;
}

}  // namespace kb::build::garage
