#include "drive/Loadplayer.h"

#include "core/Hooks.h"
#include "core/StoredKeys.h"
#include "platform/graphics/Components.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/DrivingControls.h"
#include "platform/simulation/VehicleController.h"
#include "platform/store/Prefs.h"
#include "tuning/ItemProperty.h"
#include "tuning/VehicleSetup.h"

namespace kb {

namespace {
// A button of the scene by name, shown or not (the extras' buttons wait hidden).
GameObject* findHidden(const Scene& scene, std::string_view name) {
  for (GameObject* root : scene.roots()) {
    if (root->name == name) return root;
    if (GameObject* o = root->findDeep(name)) return o;
  }
  return nullptr;
}

void showIf(GameObject* button, bool has) {
  if (button && has) button->SetActive(true);  // shown here, never hidden
}

void switchSiren(GameObject* car, bool on) {
  if (auto* v = car ? car->GetComponent<VehicleController>() : nullptr; v && v->model()) v->model()->siren().setOn(on);
}
}  // namespace

int32_t Loadplayer::spawnIndex(int32_t stored, const std::vector<std::string>& roster) {
  if (stored >= 0 && stored < static_cast<int32_t>(roster.size()) && !roster[static_cast<std::size_t>(stored)].empty())
    return stored;
  return 1;
}

void Loadplayer::readSelection() {
  if (selectionRead_) return;
  selectionRead_ = true;
  carsnumber = keys::readInt(keys::Store::Secure, keys::SelectedCar);
}

// A scene being built wakes its components once it is done: the scene's builder may spawn the
// car before that, and reads the selection then.
void Loadplayer::awake() {
  readSelection();
  // The nitrous pedal of the scene's driving controls waits for a car with the kit.
  if (!NitrousBtn)
    if (auto* pedals = gameObject().scene().findObjectOfType<DrivingButtons>(true)) NitrousBtn = pedals->nitrousButton;
  if (NitrousBtn) NitrousBtn->SetActive(false);
  // The pneumatics button comes with the pneumatics controls, wherever the scene put them.
  if (!PenumaticBtn) PenumaticBtn = findHidden(gameObject().scene(), "PenumaticBtn");
}

void Loadplayer::SpawnCar() {
  if (spawned_) return;
  spawned_ = true;
  readSelection();
  const int32_t index = spawnIndex(carsnumber, CarsName);
  if (SpawnPoint && index < static_cast<int32_t>(CarsName.size()))
    engine().resources().instantiate(gameObject().scene(), CarsName[static_cast<std::size_t>(index)], SpawnPoint);
  if (SpawnPoint && !SpawnPoint->children().empty()) CarLoaded = SpawnPoint->children().front();
}

void Loadplayer::start() {
  SpawnCar();
  Invoke("Loadin", 1.0f);
  Invoke("LoadCarStuff", 1.0f);
  Invoke("LoadCarStuff", 2.0f);
}

void Loadplayer::Loadin() {
  VehicleController* v = activePlayerVehicle(engine());
  VehicleSetup::LoadStats(v);
  VehicleSetup::LoadTurbo(v);
  VehicleSetup::LoadNos(v);
  VehicleSetup::LoadFlame(v);
  VehicleSetup::LoadFuel(v);
  if (!v || !v->model()) return;
  if (FuelSlider) FuelSlider->setMaxValue(v->model()->fuelCapacity());
  v->LightsOff();
}

void Loadplayer::LoadCarStuff() {
  if (!CarLoaded) return;  // the car was removed (a test's or a feature's own car took its place)
  auto* item = CarLoaded->GetComponent<ItemProperty>();
  if (item) showIf(SmokeBtn, item->Smoke);
  if (minimap) minimap->target = CarLoaded;
  if (compass) compass->target = CarLoaded;
  if (item) {
    showIf(PenumaticBtn, item->Penumatic);
    showIf(SirenBtn, item->Siren);
    showIf(RoofSirenBtn, item->SirenRoof);
    showIf(FlasherBtn, item->Flasher);
    showIf(PlakHiderBtn, item->PlakHider);
  }
  if (CarLook* look = findOnCar<CarLook>(CarLoaded.get())) showIf(TrunkBtn, look->hasTrunk());
  // Nitrous is worth a pedal only once the kit is fitted (Loadin has switched it on by now).
  if (auto* v = CarLoaded->GetComponent<VehicleController>(); v && v->model()) showIf(NitrousBtn, v->model()->figures().nos);
  CarLoaded->setParent(nullptr, true);
}

// [SECTION] in-drive toggles
// They act on the spawned car's own parts: the city's traffic carries look hubs and plates too,
// so "the first one in the scene" could be a stranger's.

void Loadplayer::OpenTrunk(bool on) {
  if (!CarLoaded) return;
  if (CarLook* look = findOnCar<CarLook>(CarLoaded.get())) look->setTrunkOpen(on);
}

void Loadplayer::SmokeOn(bool on) {
  if (!CarLoaded) return;
  CarLook* look = findOnCar<CarLook>(CarLoaded.get());
  GameObject* smoke = look ? look->smokeObject() : nullptr;
  if (!smoke) return;
  if (on) smoke->SetActive(true);
  if (auto* p = smoke->GetComponent<ParticleSystemComponent>()) {
    p->setMaxParticles(on ? 33 : 0);
    if (on) p->Play();
  }
}

void Loadplayer::Siren(bool on) {
  if (CarLoaded) switchSiren(CarLoaded.get(), on);
}

void Loadplayer::RoofSiren(bool on) {
  if (!CarLoaded) return;
  auto* item = CarLoaded->GetComponent<ItemProperty>();
  GameObject* roof = item && item->SirenRoofObj && item->SirenRoofObj->GetComponent<VehicleController>() ? item->SirenRoofObj : CarLoaded.get();
  switchSiren(roof, on);
}

void Loadplayer::Flasher(bool on) {
  CarSiren* f = CarLoaded ? findOnCar<CarSiren>(CarLoaded.get()) : nullptr;
  if (!f) f = gameObject().scene().findObjectOfType<CarSiren>();
  if (f) f->setSirenOn(on);
}

void Loadplayer::Plak(bool on) {
  if (!CarLoaded) return;
  if (CarPlates* h = findOnCar<CarPlates>(CarLoaded.get())) h->setPlatesHidden(on);
}

void Loadplayer::RestartPos() {
  if (!CarLoaded) return;
  // Turned where it stands would sink it into the road or into the tree beside it and the
  // physics would throw it out: the car is lifted clear and, when it does not fit there, put at
  // the nearest free spot of the road.
  if (auto* car = CarLoaded->GetComponent<VehicleController>()) car->SetUprightFacing(Quat(1, 0, 0, 0), "Road");
  else CarLoaded->transform.setRotation(Quat(1, 0, 0, 0));
}

void Loadplayer::SaveGas() { VehicleSetup::SaveFuel(activePlayerVehicle(engine())); }

void Loadplayer::lateUpdate() {
  if (!FuelSlider) return;
  if (VehicleController* v = activePlayerVehicle(engine()); v && v->model()) FuelSlider->setValue(v->model()->fuelLevel());
}

void registerLoadplayer(Registry& r) {
  r.add<Loadplayer>("Loadplayer")
      .field("carsnumber", &Loadplayer::carsnumber)
      .field("CarsName", &Loadplayer::CarsName)
      .field("SpawnPoint", &Loadplayer::SpawnPoint)
      .field("CarLoaded", &Loadplayer::CarLoaded)
      .field("FuelSlider", &Loadplayer::FuelSlider)
      .field("SmokeBtn", &Loadplayer::SmokeBtn)
      .field("PenumaticBtn", &Loadplayer::PenumaticBtn)
      .field("SirenBtn", &Loadplayer::SirenBtn)
      .field("RoofSirenBtn", &Loadplayer::RoofSirenBtn)
      .field("FlasherBtn", &Loadplayer::FlasherBtn)
      .field("PlakHiderBtn", &Loadplayer::PlakHiderBtn)
      .field("TrunkBtn", &Loadplayer::TrunkBtn)
      .field("NitrousBtn", &Loadplayer::NitrousBtn)
      .field("minimap", &Loadplayer::minimap)
      .field("compass", &Loadplayer::compass)
      .field("BodyClr", &Loadplayer::BodyClr)
      .field("SoundPlayer", &Loadplayer::SoundPlayer)
      .op("SpawnCar", &Loadplayer::SpawnCar)
      .op("RestartPos", &Loadplayer::RestartPos)
      .op("SaveGas", &Loadplayer::SaveGas)
      .op("Loadin", &Loadplayer::Loadin)
      .op("LoadCarStuff", &Loadplayer::LoadCarStuff)
      .op("OpenTrunk", &Loadplayer::OpenTrunk)
      .op("SmokeOn", &Loadplayer::SmokeOn)
      .op("Siren", &Loadplayer::Siren)
      .op("RoofSiren", &Loadplayer::RoofSiren)
      .op("Flasher", &Loadplayer::Flasher)
      .op("Plak", &Loadplayer::Plak);
}

}  // namespace kb
