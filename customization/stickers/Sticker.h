#pragma once
// The car's sticker list: on the car's sticker holder (the object tagged "Sticker" below the car's
// root), it restores the stored stickers whenever the car is created, places new ones, edits and
// removes them, keeps the bill of the ones added since the last purchase and stores the list when
// the shop's buy button pays it. The list lives in Prefs under the name of CarPart + the name of
// Car_Name + the per-user suffix.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "customization/stickers/StickersSpecs.h"
#include "platform/runtime/Component.h"

namespace kb {

class Registry;

class OrderManager;

class Sticker : public Component {
 public:
  // The most stickers one car carries: the shop takes no more, and a longer stored list shows its
  // first ones.
  static constexpr int32_t kMaxStickers = 100;

  // [SECTION] fields, in declared order
  std::vector<StickersSpecs> _sticker;       // scratch list while the list is rebuilt
  int32_t _stickerPrice = 150;               // coins per sticker
  int32_t _stickerPay = 0;                   // coins owed for stickers added since the last purchase
  int32_t _maxStickers = kMaxStickers;       // the most stickers this car carries
  int32_t i = 0;                             // the number the next new sticker gets
  int32_t _num = 0;                          // number of the sticker being edited
  std::vector<StickersSpecs> _stickerSpecs;  // the car's list (what is stored)
  std::vector<std::string> _stickerNames;    // the catalogue (resource paths)
  GameObject* _spawnPos = nullptr;           // new and loaded stickers are made under it; stored poses are relative to it
  GameObject* _spawnedPos = nullptr;         // holder of placed stickers, same pose as _spawnPos
  GameObject* _loadSticker = nullptr;        // the sticker being placed or edited
  int32_t _stickerMask = 0;                  // layers chosen for that sticker
  std::optional<StickersSpecs> _loadedSticker;  // the record being built for it
  std::string Car_Item_Name;                 // the storage key
  GameObject* CarPart = nullptr;             // with Car_Name, names the storage key
  GameObject* Car_Name = nullptr;

  // [SECTION] operations
  Routine LoadAll();
  void SaveAll();
  void SpawnSticker(int32_t StickerNum, int32_t mask);
  void Find();
  void SetLoaded();
  void AddSticker();
  void EditSticker(OrderManager* order, int32_t num);
  void CloseEdit();
  void DeleteSticker(OrderManager* order, int32_t num);
  void DeleteAll();

  // [SECTION] for the shop, tests and scripts
  bool placing() const;                      // a sticker is under placement (new or edited)
  bool placingNew() const { return placing() && newSticker_; }
  std::string listJson() const { return stickerListJson(_stickerSpecs); }
  int32_t stickerCount() const { return static_cast<int32_t>(_stickerSpecs.size()); }
  bool full() const { return stickerCount() >= _maxStickers; }  // no further sticker can be added
  bool loaded() const { return loaded_; }    // the stored list has been restored

  void start() override;

 private:
  GameObject* instantiateSticker(const std::string& name, const StickersSpecs* pose);
  void stopPlacing(GameObject* o);
  void editLoaded();  // the sticker in hand: its mover and its decal switched on for the chosen layer
  void refreshShop();
  bool alive(GameObject* o) const;
  std::vector<StickersSpecs> beyondCap_;     // stored records past the cap: not shown, stored again as they were
  GameObject* spawned_ = nullptr;            // the new sticker made by SpawnSticker, until Find takes it
  std::weak_ptr<LifeToken> spawnedToken_, loadToken_;
  bool newSticker_ = false;
  bool loaded_ = false;
};

// Puts the sticker holder on a car: "Stickers" (tagged "Sticker", with the Sticker component) next
// to the car's "StickerPos" marker, and the layers its body and glass renderers are on. Cars
// tagged other than "Car" (garage) and "Player" (city) get the layers but restore no list.
void attachStickers(GameObject& carRoot, const std::string& carName);

// The car a sticker or the holder belongs to: the nearest ancestor with the car model, else the topmost one.
GameObject& carRootOf(GameObject& o);

void registerSticker(Registry& r);  // the registered names of the types above

}  // namespace kb
