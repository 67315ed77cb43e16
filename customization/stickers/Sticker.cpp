#include "customization/stickers/Sticker.h"

#include <algorithm>

#include "core/FirstScene.h"
#include "core/StoredKeys.h"
#include "customization/stickers/BuySticker.h"
#include "customization/stickers/Move.h"
#include "customization/stickers/OrderManager.h"
#include "customization/stickers/StickerCatalogue.h"
#include "models/cars/CarModel.h"
#include "platform/graphics/Components.h"
#include "platform/graphics/Decal.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Scene.h"
#include "platform/store/Prefs.h"

namespace kb {
namespace {

DecalProjector* decalOf(GameObject& sticker) {
  GameObject* d = sticker.findChild("Decal");
  return d ? d->GetComponent<DecalProjector>() : nullptr;
}

// The record of a sticker object as it stands now.
StickersSpecs recordOf(GameObject& o, int32_t layer, int32_t num) {
  StickersSpecs s;
  if (auto* order = o.GetComponent<OrderManager>()) s._inCarSticker = order->_stickerName;
  s._inCarStickerPos = o.transform.localPosition;
  s._inCarStickerRotation = o.transform.localRotation;
  if (GameObject* d = o.findChild("Decal")) s._inCarStickerScale = d->transform.localScale;
  s._stickerLayer = layer;
  s._stickerNum = num;
  return s;
}

}  // namespace

bool Sticker::alive(GameObject* o) const {
  if (!o) return false;
  const auto& token = o == spawned_ ? spawnedToken_ : loadToken_;
  auto t = token.lock();
  return t && t->alive && !o->destroyed();
}

bool Sticker::placing() const { return alive(_loadSticker); }

void Sticker::start() {
  if (auto* g = gameObject().scene().findObjectOfType<GManager>(true); g && !g->_stickerNames.empty())
    _stickerNames = g->_stickerNames;
  else if (_stickerNames.empty())
    _stickerNames = stickers::builtinStickers().names();
  stickers::ensureStickerTemplates(engine().resources());
  Car_Item_Name = (CarPart ? CarPart->name : std::string()) + (Car_Name ? Car_Name->name : std::string()) +
                  SecurePrefs::GetString(keys::UserName);
  const std::string& carTag = carRootOf(gameObject()).tag;
  if (carTag == "Car" || carTag == "Player") StartCoroutine("LoadAll", LoadAll());
}

GameObject* Sticker::instantiateSticker(const std::string& name, const StickersSpecs* pose) {
  // only the catalogue's stickers are made: a stored or scripted name is never a free template lookup
  if (!_spawnPos || std::find(_stickerNames.begin(), _stickerNames.end(), name) == _stickerNames.end()) return nullptr;
  GameObject* o = engine().resources().instantiate(gameObject().scene(), name, _spawnPos);
  if (!o) return nullptr;
  if (auto* d = decalOf(*o)) d->surfaces = &carRootOf(gameObject());  // this car only, wherever it stands
  if (!pose) return o;
  o->transform.localPosition = pose->_inCarStickerPos;
  o->transform.localRotation = pose->_inCarStickerRotation;
  if (GameObject* d = o->findChild("Decal")) d->transform.localScale = pose->_inCarStickerScale;
  if (auto* m = o->GetComponent<Move>()) m->_mask = pose->_stickerLayer;
  if (auto* d = decalOf(*o)) d->layerMask = static_cast<uint32_t>(pose->_stickerLayer);
  return o;
}

Routine Sticker::LoadAll() {
  // An unreadable list reads as empty; it stays in the store as it is until the next purchase.
  const std::string stored = Car_Item_Name.empty() ? std::string() : Prefs::GetString(Car_Item_Name);
  for (StickersSpecs& s : parseStickerList(stored).value_or(std::vector<StickersSpecs>{})) {
    if (full()) beyondCap_.push_back(std::move(s));
    else _stickerSpecs.push_back(std::move(s));
  }
  // The car's layers are gathered once for the whole list: every sticker is laid on the same
  // surfaces, and walking the car (which holds the stickers made so far) per sticker grows with
  // the square of the list.
  std::vector<std::pair<uint32_t, std::vector<render::DecalSurface>>> layers;
  auto surfacesFor = [&layers](const DecalProjector& d) -> const std::vector<render::DecalSurface>& {
    for (const auto& [mask, list] : layers)
      if (mask == d.layerMask) return list;
    return layers.emplace_back(d.layerMask, layerSurfaces(d.surfaceRoot(), d.layerMask)).second;
  };
  for (StickersSpecs& s : _stickerSpecs) {
    ++i;
    s._stickerNum = i;
    GameObject* o = instantiateSticker(s._inCarSticker, &s);
    if (!o) continue;  // not in the catalogue: the record is kept, nothing is shown
    _loadSticker = o;
    if (auto* order = o->GetComponent<OrderManager>()) order->_stickerNum = i;
    if (_spawnedPos) o->setParent(_spawnedPos, true);
    if (auto* d = decalOf(*o)) d->rebuildOn(surfacesFor(*d));
  }
  _loadSticker = nullptr;
  i = static_cast<int32_t>(_stickerSpecs.size()) + 1;
  loaded_ = true;
  co_await NextFrame{};
}

void Sticker::SaveAll() {
  // the records past the cap go back as they came: a purchase never drops stickers the player
  // bought and never removed
  if (!Car_Item_Name.empty()) {
    std::vector<StickersSpecs> all = _stickerSpecs;
    all.insert(all.end(), beyondCap_.begin(), beyondCap_.end());
    Prefs::SetString(Car_Item_Name, stickerListJson(all));
  }
  _stickerPay = 0;
}

void Sticker::SpawnSticker(int32_t StickerNum, int32_t mask) {
  if (full() || StickerNum < 0 || static_cast<size_t>(StickerNum) >= _stickerNames.size()) return;
  // A new sticker not yet added gives way to the next one picked: it is removed, so that the
  // delayed Find below takes the sticker made now and never edits the earlier one.
  if (alive(spawned_)) gameObject().scene().destroy(*spawned_);
  spawned_ = nullptr;
  if (placingNew()) {
    gameObject().scene().destroy(*_loadSticker);
    _loadSticker = nullptr;
  } else if (placing()) {
    CloseEdit();  // an edit in progress is kept as it stands
  }
  newSticker_ = false;
  _stickerMask = mask;
  GameObject* o = instantiateSticker(_stickerNames[static_cast<size_t>(StickerNum)], nullptr);
  if (!o) return;
  spawned_ = o;
  if (auto* order = o->GetComponent<OrderManager>()) spawnedToken_ = order->lifeToken();
  CancelInvoke("Find");
  CancelInvoke("SetLoaded");
  Invoke("Find", 0.3f);
}

// The sticker in hand follows the pointer and is laid again as it moves, on the chosen layer.
void Sticker::editLoaded() {
  if (auto* m = _loadSticker->GetComponent<Move>()) {
    m->_mask = _stickerMask;
    m->setEnabled(true);
  }
  if (auto* d = decalOf(*_loadSticker)) {
    d->layerMask = static_cast<uint32_t>(_stickerMask);
    d->SetOn(true);
  }
}

void Sticker::Find() {
  if (!alive(spawned_)) return;
  _loadedSticker = StickersSpecs{};
  _loadSticker = spawned_;
  loadToken_ = spawnedToken_;
  spawned_ = nullptr;
  newSticker_ = true;
  editLoaded();
  if (auto* order = _loadSticker->GetComponent<OrderManager>()) order->_stickerNum = i;
  Invoke("SetLoaded", 0.3f);
}

void Sticker::SetLoaded() {
  if (!placing()) return;
  _loadedSticker = recordOf(*_loadSticker, _stickerMask, newSticker_ ? i : _num);
}

void Sticker::stopPlacing(GameObject* o) {
  if (auto* m = o->GetComponent<Move>()) m->setEnabled(false);
  if (auto* d = decalOf(*o)) {
    d->Rebuild();
    d->SetOn(false);
  }
}

void Sticker::AddSticker() {
  if (!placingNew() || full()) return;
  SetLoaded();
  _stickerPay += _stickerPrice;
  stopPlacing(_loadSticker);
  _stickerSpecs.push_back(*_loadedSticker);
  if (_spawnedPos) _loadSticker->setParent(_spawnedPos, true);
  ++i;
  _loadSticker = nullptr;
  newSticker_ = false;
}

void Sticker::EditSticker(OrderManager* order, int32_t num) {
  if (!order || order->gameObject().destroyed()) return;
  if (placingNew()) gameObject().scene().destroy(*_loadSticker);  // an unadded sticker gives way
  else if (placing() && _loadSticker != &order->gameObject()) CloseEdit();
  if (alive(spawned_)) gameObject().scene().destroy(*spawned_);
  spawned_ = nullptr;
  CancelInvoke("Find");
  _loadSticker = &order->gameObject();
  loadToken_ = order->lifeToken();
  newSticker_ = false;
  _num = num;
  editLoaded();
  _loadedSticker = recordOf(*_loadSticker, _stickerMask, _num);
}

void Sticker::CloseEdit() {
  if (!placing() || newSticker_) return;
  SetLoaded();
  _sticker.clear();
  for (const StickersSpecs& s : _stickerSpecs) _sticker.push_back(s._stickerNum == _num && _loadedSticker ? *_loadedSticker : s);
  _stickerSpecs = std::move(_sticker);
  _sticker.clear();
  stopPlacing(_loadSticker);
  _loadSticker = nullptr;
}

void Sticker::DeleteSticker(OrderManager* order, int32_t num) {
  _sticker.clear();
  for (const StickersSpecs& s : _stickerSpecs)
    if (s._stickerNum != num) _sticker.push_back(s);
  _stickerSpecs = std::move(_sticker);
  _sticker.clear();
  if (_stickerPay >= _stickerPrice) _stickerPay -= _stickerPrice;
  if (order && !order->gameObject().destroyed()) {
    if (_loadSticker == &order->gameObject()) _loadSticker = nullptr;
    gameObject().scene().destroy(order->gameObject());
  }
  refreshShop();
  _loadedSticker.reset();
}

void Sticker::DeleteAll() {
  if (_spawnedPos)
    for (GameObject* c : _spawnedPos->children())
      if (c->GetComponent<OrderManager>()) gameObject().scene().destroy(*c);
  if (placing()) gameObject().scene().destroy(*_loadSticker);
  if (alive(spawned_)) gameObject().scene().destroy(*spawned_);
  spawned_ = nullptr;
  _loadSticker = nullptr;
  CancelInvoke("Find");
  _stickerSpecs.clear();
  beyondCap_.clear();  // the player removed them all, the unseen ones too
  _stickerPay = 0;
  refreshShop();
  _loadedSticker.reset();
  i = 0;
}

void Sticker::refreshShop() {
  if (auto* shop = gameObject().scene().findObjectOfType<BuySticker>(true)) shop->RefreshData();
}

GameObject& carRootOf(GameObject& o) {
  if (auto* model = o.GetComponentInParent<cars::CarModel>()) return model->gameObject();
  GameObject* t = &o;
  while (t->parent()) t = t->parent();
  return *t;
}

void attachStickers(GameObject& carRoot, const std::string& carName) {
  auto* model = carRoot.GetComponent<cars::CarModel>();
  if (!model) return;
  cars::CarParts& p = model->visuals.parts;
  auto layer = [](GameObject* o, int32_t bit) {
    if (!o) return;
    if (auto* r = o->GetComponent<MeshRenderer>()) r->layers |= static_cast<uint32_t>(bit);
  };
  layer(p.body, stickers::kLayerBody);
  layer(p.trunk, stickers::kLayerBody);
  layer(p.glass, stickers::kLayerGlass);
  GameObject* spawn = model->mount("StickerPos");
  Scene& s = carRoot.scene();
  // the holder's name is the first piece of the storage key
  GameObject& holder = s.create(std::string(keys::StickerListBase), spawn ? spawn->parent() : &carRoot);
  if (spawn) {
    holder.transform.localPosition = spawn->transform.localPosition;
    holder.transform.localRotation = spawn->transform.localRotation;
  }
  holder.tag = "Sticker";
  GameObject& name = s.create(carName, &holder);  // its name is the car's share of the storage key
  auto* st = holder.AddComponent<Sticker>();
  st->_spawnPos = spawn ? spawn : &holder;
  st->_spawnedPos = &holder;
  st->CarPart = &holder;
  st->Car_Name = &name;
  st->_stickerPrice = stickers::builtinStickers().price;
}

// [SECTION] registration

void registerSticker(Registry& r) {
  r.add<Sticker>("Sticker")
      .field("_stickerPrice", &Sticker::_stickerPrice)
      .field("_stickerPay", &Sticker::_stickerPay)
      .field("_maxStickers", &Sticker::_maxStickers)
      .field("i", &Sticker::i)
      .field("_num", &Sticker::_num)
      .field("_stickerNames", &Sticker::_stickerNames)
      .field("_spawnPos", &Sticker::_spawnPos)
      .field("_spawnedPos", &Sticker::_spawnedPos)
      .field("_loadSticker", &Sticker::_loadSticker)
      .field("_stickerMask", &Sticker::_stickerMask)
      .field("Car_Item_Name", &Sticker::Car_Item_Name)
      .field("CarPart", &Sticker::CarPart)
      .field("Car_Name", &Sticker::Car_Name)
      .property("_stickerSpecs", &Sticker::listJson)
      .property("stickerCount", &Sticker::stickerCount)
      .property("loaded", &Sticker::loaded)
      .opFn("LoadAll", 0, [](Sticker& s, std::span<const Value>) -> std::optional<Value> {
        s.StartCoroutine("LoadAll", s.LoadAll());
        return Value();
      })
      .op("SaveAll", &Sticker::SaveAll)
      .op("SpawnSticker", &Sticker::SpawnSticker)
      .op("Find", &Sticker::Find)
      .op("SetLoaded", &Sticker::SetLoaded)
      .op("AddSticker", &Sticker::AddSticker)
      .op("EditSticker", &Sticker::EditSticker)
      .op("CloseEdit", &Sticker::CloseEdit)
      .op("DeleteSticker", &Sticker::DeleteSticker)
      .op("DeleteAll", &Sticker::DeleteAll);
}

}  // namespace kb
