#include "drive/Loadplayer.h"

#include "core/StoredKeys.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Registry.h"
#include "platform/simulation/VehicleController.h"
#include "platform/store/Prefs.h"
#include "tuning/ItemProperty.h"
#include "tuning/VehicleSetup.h"

namespace kb {

namespace {
void showIf(GameObject* button, bool has) {
  if (button && has) button->SetActive(true);  // shown here, never hidden
}
}  // namespace

int32_t Loadplayer::spawnIndex(int32_t stored, const std::vector<std::string>& roster) {
  if (stored >= 0 && stored < static_cast<int32_t>(roster.size()) && !roster[static_cast<std::size_t>(stored)].empty())
    return stored;
  return 1;
}

void Loadplayer::awake() { carsnumber = SecurePrefs::GetInt(keys::SelectedCar); }

void Loadplayer::start() {
  const int32_t index = spawnIndex(carsnumber, CarsName);
  if (SpawnPoint && index < static_cast<int32_t>(CarsName.size()))
    engine().resources().instantiate(gameObject().scene(), CarsName[static_cast<std::size_t>(index)], SpawnPoint);
  Invoke("Loadin", 1.0f);
  Invoke("LoadCarStuff", 1.0f);
  Invoke("LoadCarStuff", 2.0f);
  if (SpawnPoint && !SpawnPoint->children().empty()) CarLoaded = SpawnPoint->children().front();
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
  if (!CarLoaded) return;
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
  // Nitrous is worth a pedal only once the kit is fitted (Loadin has switched it on by now).
  if (auto* v = CarLoaded->GetComponent<VehicleController>(); v && v->model()) showIf(NitrousBtn, v->model()->figures().nos);
  CarLoaded->setParent(nullptr, true);
}

void Loadplayer::RestartPos() {
  if (!CarLoaded) return;
  CarLoaded->transform.setRotation(Quat(1, 0, 0, 0));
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
      .field("NitrousBtn", &Loadplayer::NitrousBtn)
      .field("minimap", &Loadplayer::minimap)
      .field("compass", &Loadplayer::compass)
      .field("BodyClr", &Loadplayer::BodyClr)
      .field("SoundPlayer", &Loadplayer::SoundPlayer)
      .op("RestartPos", &Loadplayer::RestartPos)
      .op("SaveGas", &Loadplayer::SaveGas)
      .op("Loadin", &Loadplayer::Loadin)
      .op("LoadCarStuff", &Loadplayer::LoadCarStuff);
}

}  // namespace kb
