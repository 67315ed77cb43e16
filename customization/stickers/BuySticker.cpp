/*
 * Runs the sticker shop by passing the player's choices to the Sticker list found on the car
 * tagged "Car" and switching panels to match. Each frame it looks that list up again, lays out the
 * list buttons and follows the sticker being placed. A new sticker goes from SpawnSticker through
 * Rescale and Rotate to AddSticker; an existing one is framed by OpenEditPnl and CloseEdit.
 * BuyStickers then takes the coins and has the list saved. The chosen layer and the last placed
 * object are the state these steps share.
 */
#include "customization/stickers/BuySticker.h"

#include <algorithm>

#include "content/Cars.h"
#include "core/TCoin.h"
#include "core/TextPrice.h"
#include "customization/CarCustom.h"
#include "customization/stickers/Move.h"
#include "customization/stickers/Sticker.h"
#include "models/cars/CarModel.h"
#include "platform/graphics/Animation.h"
#include "platform/graphics/Components.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Scene.h"
#include "platform/ui/Widgets.h"

namespace kb {
namespace {

// Null unless a sticker is being placed, which turns Rescale and Rotate into no-ops the rest of
// the time.
Move* moveOf(Sticker* s) {
  if (!s || !s->placing()) return nullptr;
  return s->_loadSticker->GetComponent<Move>();
}
}  // namespace

void BuySticker::awake() { FindSticker(); }

void BuySticker::update() {
  FindSticker();
  ArrangeList();
  Move* m = moveOf(_sticker);
  // Handed over every frame, so a Move that has just come under placement gets the blockers too.
  if (m) m->blockers = pointerBlockers;
  GameObject* placing = m ? &m->gameObject() : nullptr;
  // Runs once per change of placed object, so the sliders are not reset while the player drags
  // them. Setting them without notification keeps this sync from counting as a player's input.
  if (placing != lastPlacing_ && placing) {
    if (_rotateSlider) _rotateSlider->setValueWithoutNotify(0.0f);
    if (GameObject* d = placing->findChild("Decal"); d && _scaleSlider) _scaleSlider->setValueWithoutNotify(d->transform.localScale.x);
  }
  lastPlacing_ = placing;
}

// The pointer is cleared first, so a scene without a tagged car leaves null rather than the
// previous car's list.
void BuySticker::FindSticker() {
  // the garage's car: the holder below the object tagged "Car"
  _sticker = nullptr;
  if (GameObject* car = gameObject().scene().findWithTag("Car")) _sticker = car->GetComponentInChildren<Sticker>(true);
}

namespace {
// The car's slot flag: its look hub's when it has one, else the car table's.
bool slotOn(GameObject& car, const char* slot) {
  // A slot name the content table doesn't know skips the hub. When neither the hub nor the car
  // table answers, the slot counts as on and the layer stays on offer.
  if (auto* hub = car.GetComponent<CarCustom>(); hub && content::slotIndex(slot) >= 0) return hub->slot(slot);
  if (auto* model = car.GetComponent<cars::CarModel>())
    if (const content::CarInfo* info = content::builtinCars().byCarName(model->carName)) return info->slots.has(slot);
  return true;
}
}  // namespace

void BuySticker::OfferLayers() {
  GameObject* car = gameObject().scene().findWithTag("Car");
  if (!car) return;
  const bool body = slotOn(*car, "BodyVinyl"), glass = slotOn(*car, "WindowVinyl");
  show(_bodyLayerBtn, body);
  show(_glassLayerBtn, glass);
  // The choice moves only when its own layer is off and the other is on. With body off and glass
  // on, a body choice becomes glass; with both off it stays as it is.
  if (_layerMask == _layerBody && !body && glass) ChangeLayer(false);
  if (_layerMask == _layerGlass && !glass && body) ChangeLayer(true);
}

// Opening looks the car up again before offering layers, since the choice may have to move to one
// this car allows.
void BuySticker::CameraMode(bool isShop) {
  // the shop's own camera looks at the car while it is open, over the showroom's and the workshop's
  if (_camera) show(&_camera->gameObject(), isShop);
  if (isShop) {
    show(_tpsCam, false);
    FindSticker();
    OfferLayers();
    if (_camAnimator) _camAnimator->Play("GlassLeft");
  } else {
    show(_tpsCam, true);
  }
}

// Only panels change here; the cameras go back through CameraMode(false).
void BuySticker::Close() {
  show(_customizeBtn, true);
  show(_stickerPnl, false);
}

void BuySticker::OpenCat(GameObject* Pnl) {
  // All tabs are hidden before the chosen one is shown; the other way round, a panel that is
  // itself in _catPnls would end up hidden.
  for (GameObject* p : _catPnls) show(p, false);
  show(Pnl, true);
}

void BuySticker::DestroyPnls() {
  for (GameObject* p : _catPnls) show(p, false);
}

void BuySticker::ChangeLayer(bool Bodylayer) {
  _layerMask = Bodylayer ? _layerBody : _layerGlass;
  // Only the displayed price goes to 0; the sticker list's _stickerPay is untouched, and
  // RefreshData shows it again.
  if (_priceTXT) _priceTXT->ShowPrice(0, false);
}

// True tells the caller to stop, the notice and sound having been dealt with here.
bool BuySticker::refuseFull() {
  if (!_sticker || !_sticker->full()) return false;
  show(_fullPnl, true);
  if (_priceTXT) _priceTXT->PlaySound(0);
  return true;
}

void BuySticker::SpawnSticker(int32_t StickerNum) {
  // Forgetting the last object makes the next update set the sliders for the new sticker.
  lastPlacing_ = nullptr;
  FindSticker();
  // Leaves before any panel switches, so the player stays where the pick was made.
  if (refuseFull()) return;  // a full car takes no sticker into the hand
  if (_sticker) _sticker->SpawnSticker(StickerNum, _layerMask);
  show(_editStickerPnl, true);
  show(_addStickerPnl, false);
  show(_selectStickerPnl, false);
  show(_editstickerbtn, false);  // a new sticker is confirmed with the add button, not closed as an edit
  show(_addBtn, true);
}

void BuySticker::Rescale(float value) {
  if (Move* m = moveOf(_sticker)) m->Rescale(value);
}

void BuySticker::Rotate(float value) {
  if (Move* m = moveOf(_sticker)) m->Rotate(value);
}

void BuySticker::AddSticker() {
  show(_editStickerPnl, false);
  show(_addStickerPnl, true);
  show(_selectStickerPnl, false);
  FindSticker();
  if (_sticker) _sticker->AddSticker();
  // The bill is read from _stickerPay when RefreshData runs, 0.3 s from now, not at this point.
  Invoke("RefreshData", 0.3f);
}

void BuySticker::OpenEditPnl() {
  lastPlacing_ = nullptr;  // the sliders follow the sticker about to be edited, even the same one again
  FindSticker();
  // Tells the list which layer is being edited; SpawnSticker passes the layer as an argument
  // instead.
  if (_sticker) _sticker->_stickerMask = _layerMask;
  show(_editStickerPnl, true);
  show(_editstickerbtn, true);
  show(_addBtn, false);
  show(_addStickerPnl, false);
  show(_selectStickerPnl, false);
}

void BuySticker::CloseEdit() {
  show(_addStickerPnl, true);
  show(_editStickerPnl, false);
  show(_selectStickerPnl, false);
  show(_editstickerbtn, false);
  FindSticker();
  if (_sticker) _sticker->CloseEdit();
}

void BuySticker::DeleteAll() {
  FindSticker();
  if (_sticker) _sticker->DeleteAll();
}

void BuySticker::BuyStickers() {
  FindSticker();
  if (!_sticker || !PriceTXT) return;
  // A count equal to _maxStickers still goes on to payment; only a higher one can be refused here.
  if (_sticker->stickerCount() > _sticker->_maxStickers && refuseFull()) return;  // never charged for more
  // Payment comes before SaveAll, so a refused spend returns with nothing saved by this call.
  if (!PriceTXT->trySpend(Currency::Coins, _sticker->_stickerPay)) {
    if (_priceTXT) {
      _priceTXT->OpenShop();
      _priceTXT->PlaySound(0);
    }
    return;
  }
  _sticker->SaveAll();
  if (_priceTXT) _priceTXT->ShowPrice(0, false);
  PriceTXT->RefreshData();
}

void BuySticker::RefreshData() {
  FindSticker();
  // Without a sticker list the bill shows 0.
  if (_priceTXT) _priceTXT->ShowPrice(_sticker ? _sticker->_stickerPay : 0, false);
}

void BuySticker::ArrangeList() {
  if (!_addedStickersPnl) return;
  // the list buttons in rows of listColumns, in the order they joined, read from the right
  int n = 0;
  for (GameObject* c : _addedStickersPnl->children()) {
    // Buttons already marked destroyed take no place, so the remaining ones close up without a
    // gap.
    if (c->destroyed()) continue;
    auto* rt = c->GetComponent<ui::RectTransform>();
    if (!rt) continue;
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    // With 3 columns and 124 by 62 cells, buttons 0, 1 and 2 get columns 2, 1 and 0, at x 256, 132
    // and 8 with y 8. Button 3 starts the next row at x 256, y 70. The max keeps a column count of
    // 0 from dividing by zero.
    const int column = listColumns - 1 - n % std::max(listColumns, 1);
    rt->position = {8.0f + static_cast<float>(column) * listCell.x, 8.0f + static_cast<float>(n / std::max(listColumns, 1)) * listCell.y};
    ++n;
  }
}

// [SECTION] registration

void registerBuySticker(Registry& r) {
  // The name "RefreshData" is also the string AddSticker gives to Invoke, so the two should change
  // together.
  r.add<BuySticker>("BuySticker")
      .field("_sticker", &BuySticker::_sticker)
      .field("_layerMask", &BuySticker::_layerMask)
      .field("_layerGlass", &BuySticker::_layerGlass)
      .field("_layerBody", &BuySticker::_layerBody)
      .field("_tpsCam", &BuySticker::_tpsCam)
      .field("_stickerPnl", &BuySticker::_stickerPnl)
      .field("_customizeBtn", &BuySticker::_customizeBtn)
      .field("_addedStickersPnl", &BuySticker::_addedStickersPnl)
      .field("_editStickerPnl", &BuySticker::_editStickerPnl)
      .field("_addStickerPnl", &BuySticker::_addStickerPnl)
      .field("_selectStickerPnl", &BuySticker::_selectStickerPnl)
      .field("_editstickerbtn", &BuySticker::_editstickerbtn)
      .op("CameraMode", &BuySticker::CameraMode)
      .op("Close", &BuySticker::Close)
      .op("OpenCat", &BuySticker::OpenCat)
      .op("DestroyPnls", &BuySticker::DestroyPnls)
      .op("ChangeLayer", &BuySticker::ChangeLayer)
      .op("SpawnSticker", &BuySticker::SpawnSticker)
      .op("Rescale", &BuySticker::Rescale)
      .op("Rotate", &BuySticker::Rotate)
      .op("AddSticker", &BuySticker::AddSticker)
      .op("OpenEditPnl", &BuySticker::OpenEditPnl)
      .op("CloseEdit", &BuySticker::CloseEdit)
      .op("DeleteAll", &BuySticker::DeleteAll)
      .op("BuyStickers", &BuySticker::BuyStickers)
      .op("RefreshData", &BuySticker::RefreshData)
      .op("FindSticker", &BuySticker::FindSticker);
}

}  // namespace kb
