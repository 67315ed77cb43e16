/*
 * Gives one sticker its button in the shop's list and passes the button's taps on to the car's
 * sticker list. On start the button is either moved under the shop panel or destroyed, depending
 * on the scene's build index, and the projector is switched off a second later. Removing and
 * editing first look up the car's Sticker, then hand it this component and its number; the records
 * themselves are changed there. A button that has left the sticker's own hierarchy is destroyed
 * along with it.
 */
#include "customization/stickers/OrderManager.h"

#include "customization/stickers/BuySticker.h"
#include "customization/stickers/Sticker.h"
#include "platform/graphics/Decal.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Scene.h"

namespace kb {
namespace {

Sticker* carStickers(GameObject& sticker) {
  if (auto* s = carRootOf(sticker).GetComponentInChildren<Sticker>(true)) return s;
  GameObject* tagged = sticker.scene().findWithTag("Sticker");
  return tagged ? tagged->GetComponent<Sticker>() : nullptr;
}

BuySticker* shopOf(GameObject* panel) { return panel ? panel->GetComponent<BuySticker>() : nullptr; }

// The shop is usually closed (hidden) while the car's stickers are restored, so hidden objects count.
GameObject* taggedEvenHidden(const Scene& s, std::string_view tag) {
  // The first live match in the scene's object order wins.
  for (const auto& o : s.objects())
    if (!o->destroyed() && o->tag == tag) return o.get();
  return nullptr;
}

}  // namespace

void OrderManager::start() {
  Scene& s = gameObject().scene();
  if (s.buildIndex() == 1) {
    _panel = taggedEvenHidden(s, "StickerPanel");
    BuySticker* shop = shopOf(_panel);
    if (_stickerBtn && shop && shop->_addedStickersPnl) {
      // The local pose is set after the move because it is relative to the new parent.
      _stickerBtn->setParent(shop->_addedStickersPnl, false);
      _stickerBtn->transform.localPosition = Vec3(0.0f);
      _stickerBtn->transform.localRotation = Quat(1, 0, 0, 0);
      _stickerBtn->transform.localScale = Vec3(0.9f);
      _stickerBtn->SetActive(true);  // the shop lays its list out on its frames, in one pass for all
    }
  } else if (_stickerBtn) {
    // The pointer is cleared so that onDestroy does not reach for a button already given up.
    s.destroy(*_stickerBtn);
    _stickerBtn = nullptr;
  }
  // The string is the name registered below, so the two must change together.
  Invoke("DisableSticker", 1.0f);
}

void OrderManager::onDestroy() {
  // The button may have moved into the shop's list, away from the sticker: it goes with it.
  if (_stickerBtn && _stickerBtn->parent() != &gameObject() && !_stickerBtn->destroyed()) gameObject().scene().destroy(*_stickerBtn);
  _stickerBtn = nullptr;
}

void OrderManager::RemoveSticker() {
  // DeleteSticker destroys this component's own object, so nothing here may use the sticker after
  // the call.
  if (auto* s = carStickers(gameObject())) s->DeleteSticker(this, _stickerNum);
}

void OrderManager::EditSticker() {
  // Without a panel, the sticker still goes into editing.
  if (auto* shop = shopOf(_panel)) shop->OpenEditPnl();
  if (auto* s = carStickers(gameObject())) s->EditSticker(this, _stickerNum);
}

void OrderManager::Destroy() { gameObject().scene().destroy(gameObject()); }

void OrderManager::DisableSticker() {
  if (GameObject* d = gameObject().findChild("Decal"))
    if (auto* p = d->GetComponent<DecalProjector>()) p->SetOn(false);
}

// [SECTION] registration

void registerOrderManager(Registry& r) {
  r.add<OrderManager>("OrderManager")
      .field("_panel", &OrderManager::_panel)
      .field("_stickerBtn", &OrderManager::_stickerBtn)
      .field("_stickerName", &OrderManager::_stickerName)
      .field("_stickerNum", &OrderManager::_stickerNum)
      .op("RemoveSticker", &OrderManager::RemoveSticker)
      .op("EditSticker", &OrderManager::EditSticker)
      .op("Destroy", &OrderManager::Destroy)
      .op("DisableSticker", &OrderManager::DisableSticker);
}

}  // namespace kb
