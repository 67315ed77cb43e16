#pragma once
// The part slots on a car: each knows its catalogue (part templates in browsing order), fits one
// entry at its mount markers and keeps the fitted index in the stores, so a car object made in the
// garage or in the city starts with the parts the player chose.
//
//   CarItemPrefs    one choice fitted at every marker of the slot (four rims, two mirrors)
//   ChangeSpawnPos  one choice per marker; the player steps between the markers
//
// Keys (SecurePrefs int, no separator between the pieces):
//   CarItemPrefs    slot object name + car object name + first marker name + user suffix
//   ChangeSpawnPos  slot object name + car object name + marker name
#include <string>
#include <vector>

#include "platform/runtime/Component.h"

namespace kb {

class Registry;

class BuyItem;

namespace catalogue {
std::string userSuffix();                       // the stored "UserName" (read every time)
std::string carText(const GameObject& car);     // "Car1(Clone) (GameObject)": the first piece of an ownership key
BuyItem* entryOf(GameObject* fitted);           // the BuyItem of a fitted entry (nullptr when none or destroyed)
int readIndex(const std::string& key);          // the stored index (0 when the key cannot be kept)
void storeIndex(const std::string& key, int index);
}  // namespace catalogue

class CarItemPrefs : public Component {
 public:
  std::vector<GameObject*> SpawnPos;    // the mount markers; the first one's name is part of the key
  std::vector<GameObject*> LoadedPart;  // the fitted entry at each marker
  std::string LoadParts;                // the template last loaded
  std::vector<std::string> name;        // the catalogue: template names in browsing order
  int PartNum = 0;                      // the entry on the car, fitted or being browsed
  GameObject* Item_Script = nullptr;    // the slot's workshop panel, found by Car_Item_Name
  std::string Car_Item_Name;
  GameObject* CarPart = nullptr;        // names the slot in the key
  GameObject* Car_Name = nullptr;       // names the car in the key

  void LoadPart();
  void FP();
  void Find();
  void DestroyObj();
  void NxtPart();
  void PrevPart();
  void Select();
  void Buy();
  void ChPro();
  void CheckCar();

  std::string key() const;              // the stored index's key ("" while the slot is not wired)
  int storedIndex() const;              // the stored index, 0 when it lies outside the catalogue
  BuyItem* shown() const;               // the entry fitted at the first marker, as shown now

  void start() override;
};

class ChangeSpawnPos : public Component {
 public:
  std::vector<GameObject*> ExtraSpawnPos;  // the mount markers
  GameObject* SpawnPos = nullptr;          // the current marker
  int PosNum = 0;                          // index of the current marker
  GameObject* LoadedPart = nullptr;        // the entry fitted at the current marker
  std::string LoadParts;
  std::vector<std::string> name;
  int PartNum = 0;                         // the browsing index, shared by all markers
  GameObject* Item_Script = nullptr;
  std::string Car_Item_Name;
  GameObject* CarPart = nullptr;
  GameObject* Car_Name = nullptr;

  void LoadObjs();
  void LoadPart();
  void Find();
  void CheckPos();
  void DestroyObj();
  void NxtPart();
  void PrevPart();
  void NxtSpawnPoint();
  void PrvSpawnPoint();
  void Select();
  void Buy();
  void ChPro();
  void CheckCar();

  std::string key(const GameObject* point) const;  // "" while the slot is not wired
  int storedIndex(const GameObject* point) const;  // 0 when it lies outside the catalogue
  BuyItem* shown() const;

  void start() override;

 private:
  GameObject* fitAt(GameObject* point, int index);
};

void registerCatalogueSlots(Registry& r);  // the registered names of the types above

}  // namespace kb
