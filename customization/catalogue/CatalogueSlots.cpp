#include "customization/catalogue/CatalogueSlots.h"

#include "core/StoredKeys.h"
#include "customization/catalogue/BuyItem.h"
#include "customization/catalogue/CarCatalogue.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Scene.h"
#include "platform/store/Prefs.h"

namespace kb {

// [SECTION] shared pieces

namespace catalogue {

std::string userSuffix() { return SecurePrefs::GetString(keys::UserName); }

// Our runtime's object type stands where the car text names the type of a scene object.
std::string carText(const GameObject& car) { return car.name + " (GameObject)"; }

BuyItem* entryOf(GameObject* fitted) {
  if (!fitted || fitted->destroyed()) return nullptr;
  return fitted->GetComponent<BuyItem>();
}

int readIndex(const std::string& key) {
  if (key.empty()) return 0;
  const auto k = keys::catalogueSlotKey(key);
  return k ? SecurePrefs::GetInt(*k) : 0;
}

void storeIndex(const std::string& key, int index) {
  if (key.empty()) return;
  if (const auto k = keys::catalogueSlotKey(key)) SecurePrefs::SetInt(*k, index);
}

}  // namespace catalogue

namespace {

// The first entry on a marker that is not on its way out (a replaced entry stays a child until
// the end of the frame). Markers hold other things too: the exhaust's flame, and on the wheels
// both the rim and the tyre. Only this slot's entries count.
bool ofCatalogue(GameObject* c, const std::vector<std::string>& catalogue) {
  if (!catalogue::entryOf(c)) return false;
  for (const std::string& t : catalogue)
    if (c->name.size() == t.size() + 7 && c->name.starts_with(t) && c->name.ends_with("(Clone)")) return true;
  return false;
}

GameObject* firstLiving(const GameObject* marker, const std::vector<std::string>& catalogue) {
  if (!marker) return nullptr;
  for (GameObject* c : marker->children())
    if (ofCatalogue(c, catalogue)) return c;
  return nullptr;
}

void removeEntries(Scene& s, const GameObject* marker, const std::vector<std::string>& catalogue) {
  if (!marker) return;
  for (GameObject* c : marker->children())
    if (ofCatalogue(c, catalogue)) s.destroy(*c);
}

int wrapNext(int i, int n) { return i + 1 >= n ? 0 : i + 1; }
int wrapPrev(int i, int n) { return i - 1 < 0 ? n - 1 : i - 1; }

// The index a step or a stored value asks for, or the stock entry when it lies outside.
int inside(int i, std::size_t n) { return i >= 0 && static_cast<std::size_t>(i) < n ? i : 0; }

}  // namespace

// [SECTION] one choice at every marker

std::string CarItemPrefs::key() const {
  if (!CarPart || !Car_Name || SpawnPos.empty() || !SpawnPos.front()) return {};
  return CarPart->name + Car_Name->name + SpawnPos.front()->name + catalogue::userSuffix();
}

int CarItemPrefs::storedIndex() const { return inside(catalogue::readIndex(key()), name.size()); }

BuyItem* CarItemPrefs::shown() const {
  return LoadedPart.empty() ? nullptr : catalogue::entryOf(LoadedPart.front());
}

void CarItemPrefs::start() {
  PartNum = Car_Name && !customization::fitsStoredParts(*Car_Name) ? 0 : storedIndex();
  LoadPart();
  Item_Script = Car_Item_Name.empty() ? nullptr : gameObject().scene().find(Car_Item_Name);
  Invoke("FP", 0.3f);
}

void CarItemPrefs::LoadPart() {
  if (name.empty()) return;  // an empty catalogue fits nothing
  PartNum = inside(PartNum, name.size());
  DestroyObj();
  LoadParts = name[static_cast<std::size_t>(PartNum)];
  Resources& res = engine().resources();
  // The fitted list is the new entries from here on, so a purchase in the next moments pays for
  // the part the player sees, not the one it replaced.
  LoadedPart.assign(SpawnPos.size(), nullptr);
  for (std::size_t i = 0; i < SpawnPos.size(); ++i)
    if (SpawnPos[i]) LoadedPart[i] = res.instantiate(gameObject().scene(), LoadParts, SpawnPos[i]);
  Invoke("Find", 0.3f);
}

void CarItemPrefs::FP() { Find(); }

void CarItemPrefs::Find() {
  LoadedPart.assign(SpawnPos.size(), nullptr);
  for (std::size_t i = 0; i < SpawnPos.size(); ++i) LoadedPart[i] = firstLiving(SpawnPos[i], name);
}

void CarItemPrefs::DestroyObj() {
  for (GameObject* marker : SpawnPos) removeEntries(gameObject().scene(), marker, name);
  LoadedPart.assign(SpawnPos.size(), nullptr);
}

void CarItemPrefs::NxtPart() {
  if (name.empty()) return;
  PartNum = wrapNext(inside(PartNum, name.size()), static_cast<int>(name.size()));
  LoadPart();
  ChPro();
}

void CarItemPrefs::PrevPart() {
  if (name.empty()) return;
  PartNum = wrapPrev(inside(PartNum, name.size()), static_cast<int>(name.size()));
  LoadPart();
  ChPro();
}

void CarItemPrefs::Select() {
  // Only a part the player owns on this car is kept: the select button is offered for those only,
  // and a stored index of an unpaid part would fit it for free on the next start.
  BuyItem* e = shown();
  if (!e || e->owned() != 1) return;
  catalogue::storeIndex(key(), e->Index);
}

void CarItemPrefs::Buy() {
  BuyItem* e = shown();
  if (!e) return;
  e->BuyItm();
  e->Check();
}

void CarItemPrefs::ChPro() {
  if (BuyItem* e = shown()) e->Check();
}

void CarItemPrefs::CheckCar() { PartNum = storedIndex(); }

// [SECTION] one choice per marker

std::string ChangeSpawnPos::key(const GameObject* point) const {
  if (!CarPart || !Car_Name || !point) return {};
  return CarPart->name + Car_Name->name + point->name;
}

int ChangeSpawnPos::storedIndex(const GameObject* point) const { return inside(catalogue::readIndex(key(point)), name.size()); }

BuyItem* ChangeSpawnPos::shown() const { return catalogue::entryOf(LoadedPart); }

void ChangeSpawnPos::start() {
  Item_Script = Car_Item_Name.empty() ? nullptr : gameObject().scene().find(Car_Item_Name);
  CheckPos();
  Invoke("Find", 0.3f);
  LoadObjs();
}

GameObject* ChangeSpawnPos::fitAt(GameObject* point, int index) {
  if (!point || name.empty()) return nullptr;
  LoadParts = name[static_cast<std::size_t>(inside(index, name.size()))];
  return engine().resources().instantiate(gameObject().scene(), LoadParts, point);
}

void ChangeSpawnPos::LoadObjs() {
  const bool stored = !Car_Name || customization::fitsStoredParts(*Car_Name);
  for (GameObject* point : ExtraSpawnPos) {
    GameObject* fitted = fitAt(point, stored ? storedIndex(point) : 0);
    if (point == SpawnPos) LoadedPart = fitted;
  }
  Invoke("Find", 0.3f);
}

void ChangeSpawnPos::LoadPart() {
  if (name.empty() || !SpawnPos) return;
  PartNum = inside(PartNum, name.size());
  DestroyObj();
  LoadedPart = fitAt(SpawnPos, PartNum);  // at once: a purchase acts on the part shown
  Invoke("Find", 0.1f);
}

void ChangeSpawnPos::Find() { LoadedPart = firstLiving(SpawnPos, name); }

void ChangeSpawnPos::CheckPos() {
  if (ExtraSpawnPos.empty()) {
    SpawnPos = nullptr;
    return;
  }
  PosNum = inside(PosNum, ExtraSpawnPos.size());
  SpawnPos = ExtraSpawnPos[static_cast<std::size_t>(PosNum)];
}

void ChangeSpawnPos::DestroyObj() {
  removeEntries(gameObject().scene(), SpawnPos, name);
  LoadedPart = nullptr;
}

void ChangeSpawnPos::NxtPart() {
  if (name.empty()) return;
  PartNum = wrapNext(inside(PartNum, name.size()), static_cast<int>(name.size()));
  LoadPart();
  Invoke("ChPro", 0.4f);
}

void ChangeSpawnPos::PrevPart() {
  if (name.empty()) return;
  PartNum = wrapPrev(inside(PartNum, name.size()), static_cast<int>(name.size()));
  LoadPart();
  Invoke("ChPro", 0.5f);
}

void ChangeSpawnPos::NxtSpawnPoint() {
  if (ExtraSpawnPos.empty()) return;
  PosNum = wrapNext(inside(PosNum, ExtraSpawnPos.size()), static_cast<int>(ExtraSpawnPos.size()));
  CheckPos();
  Find();
  Invoke("ChPro", 0.5f);
}

void ChangeSpawnPos::PrvSpawnPoint() {
  if (ExtraSpawnPos.empty()) return;
  PosNum = wrapPrev(inside(PosNum, ExtraSpawnPos.size()), static_cast<int>(ExtraSpawnPos.size()));
  CheckPos();
  Find();
  Invoke("ChPro", 0.5f);
}

void ChangeSpawnPos::Select() {
  BuyItem* e = shown();
  if (!e || e->owned() != 1) return;  // only owned parts are kept, as for one-choice slots
  catalogue::storeIndex(key(SpawnPos), e->Index);
}

void ChangeSpawnPos::Buy() {
  BuyItem* e = shown();
  if (!e) return;
  e->BuyItm();
  e->Check();
}

void ChangeSpawnPos::ChPro() {
  if (BuyItem* e = shown()) e->Check();
}

void ChangeSpawnPos::CheckCar() { PartNum = storedIndex(SpawnPos); }

// [SECTION] registration

void registerCatalogueSlots(Registry& r) {
  r.add<CarItemPrefs>("CarItemPrefs")
      .field("SpawnPos", &CarItemPrefs::SpawnPos)
      .field("LoadedPart", &CarItemPrefs::LoadedPart)
      .field("LoadParts", &CarItemPrefs::LoadParts)
      .field("name", &CarItemPrefs::name)
      .field("PartNum", &CarItemPrefs::PartNum)
      .field("Item_Script", &CarItemPrefs::Item_Script)
      .field("Car_Item_Name", &CarItemPrefs::Car_Item_Name)
      .field("CarPart", &CarItemPrefs::CarPart)
      .field("Car_Name", &CarItemPrefs::Car_Name)
      .op("LoadPart", &CarItemPrefs::LoadPart)
      .op("FP", &CarItemPrefs::FP)
      .op("Find", &CarItemPrefs::Find)
      .op("DestroyObj", &CarItemPrefs::DestroyObj)
      .op("NxtPart", &CarItemPrefs::NxtPart)
      .op("PrevPart", &CarItemPrefs::PrevPart)
      .op("Select", &CarItemPrefs::Select)
      .op("Buy", &CarItemPrefs::Buy)
      .op("ChPro", &CarItemPrefs::ChPro)
      .op("CheckCar", &CarItemPrefs::CheckCar);

  r.add<ChangeSpawnPos>("ChangeSpawnPos")
      .field("ExtraSpawnPos", &ChangeSpawnPos::ExtraSpawnPos)
      .field("SpawnPos", &ChangeSpawnPos::SpawnPos)
      .field("PosNum", &ChangeSpawnPos::PosNum)
      .field("LoadedPart", &ChangeSpawnPos::LoadedPart)
      .field("LoadParts", &ChangeSpawnPos::LoadParts)
      .field("name", &ChangeSpawnPos::name)
      .field("PartNum", &ChangeSpawnPos::PartNum)
      .field("Item_Script", &ChangeSpawnPos::Item_Script)
      .field("Car_Item_Name", &ChangeSpawnPos::Car_Item_Name)
      .field("CarPart", &ChangeSpawnPos::CarPart)
      .field("Car_Name", &ChangeSpawnPos::Car_Name)
      .op("LoadObjs", &ChangeSpawnPos::LoadObjs)
      .op("LoadPart", &ChangeSpawnPos::LoadPart)
      .op("Find", &ChangeSpawnPos::Find)
      .op("CheckPos", &ChangeSpawnPos::CheckPos)
      .op("DestroyObj", &ChangeSpawnPos::DestroyObj)
      .op("NxtPart", &ChangeSpawnPos::NxtPart)
      .op("PrevPart", &ChangeSpawnPos::PrevPart)
      .op("NxtSpawnPoint", &ChangeSpawnPos::NxtSpawnPoint)
      .op("PrvSpawnPoint", &ChangeSpawnPos::PrvSpawnPoint)
      .op("Select", &ChangeSpawnPos::Select)
      .op("Buy", &ChangeSpawnPos::Buy)
      .op("ChPro", &ChangeSpawnPos::ChPro)
      .op("CheckCar", &ChangeSpawnPos::CheckCar);
}

}  // namespace kb
