/*
 * Passes purchase feedback to whichever widgets are wired: pointers are tested before use, so a
 * display without an icon, panel or player skips that part and still does the rest.
 */
#include "core/TextPrice.h"

#include "platform/runtime/GameObject.h"

namespace kb {

void TextPrice::ShowPrice(int price, bool gem) {
  if (Price) Price->text = std::to_string(price);
  if (PriceType) PriceType->sprite = gem ? GemPic : Dolar;
}

void TextPrice::ShowPriceBox(bool show) {
  if (PriceBox) PriceBox->SetActive(show);
}

void TextPrice::PlaySound(int code) {
  if (!Player) return;
  switch (code) {
    case 0: Player->PlayOneShot(FailSound); break;
    case 1: Player->PlayOneShot(BuySound); break;
    case 2: Player->PlayOneShot(BuyGemSound); break;
    default: break;
  }
}

void TextPrice::OpenShop() {
  if (Shop) Shop->SetActive(true);
}

}  // namespace kb
