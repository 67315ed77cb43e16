/*
 * Small behaviours of fitted catalogue entries that tie a part to the car it sits on. Each looks
 * up its counterpart by name, and most then move or rehang something on short timers, because the
 * car's other parts may still be being fitted when the entry starts. The direction differs:
 * ExhaustPos moves itself to a point on the car, while LightPos moves the car's light to itself.
 * Flasher instead drives the two headlights every frame while its siren is on or fading.
 */
#include "customization/catalogue/Fittings.h"

#include <algorithm>
#include <cmath>

#include "customization/CarCustom.h"
#include "models/cars/CarModel.h"
#include "platform/graphics/Components.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Scene.h"
#include "tuning/ItemProperty.h"

namespace kb {

GameObject* carOf(const Component& from) {
  auto* model = from.gameObject().GetComponentInParent<cars::CarModel>();
  return model ? &model->gameObject() : nullptr;
}

// The entry's own car is searched first, since several cars in a scene can hold objects of the
// same name. The scene is searched when there is no car, or when the car has no living object of
// that name.
GameObject* findOnCar(const Component& from, const std::string& name) {
  if (name.empty()) return nullptr;
  if (GameObject* car = carOf(from))
    if (GameObject* o = car->findDeep(name); o && !o->destroyed()) return o;
  return from.gameObject().scene().find(name);
}

// [SECTION] Trunk

void Trunk::start() {
  // Looked up once; if it is not found here, both Hang calls do nothing.
  TrunkSs = findOnCar(*this, "TrunkN");
  Invoke("Hang", 0.3f);
  Invoke("Hang", 1.0f);
}

// The parent test makes the second call harmless when the first has already hung the part.
void Trunk::Hang() {
  if (TrunkS && TrunkSs && TrunkS->parent() != TrunkSs.get()) TrunkS->setParent(TrunkSs.get(), true);
}

void Trunk::onDestroy() {
  // once hung on the lid the part is no longer below the entry, so it is not removed with it
  if (TrunkS && TrunkS->parent() == TrunkSs.get()) gameObject().scene().destroy(*TrunkS);
}

// [SECTION] Flasher

void Flasher::start() {
  LeftLight = findOnCar(*this, "HeadLight (L)");
  RightLight = findOnCar(*this, "HeadLight (R)");
  GameObject* car = carOf(*this);
  // On a car only that car's ItemProperty is marked; the scene-wide search is for an entry outside
  // any car.
  if (auto* item = car ? car->GetComponent<ItemProperty>() : gameObject().scene().findObjectOfType<ItemProperty>()) item->Flasher = true;
}

// Any state but 1 means off. Only a change from on to off starts the fade, so switching off twice
// does not touch the lamps again.
void Flasher::SetSiren(int state) {
  const SirenMode next = state == 1 ? SirenMode::On : SirenMode::Off;
  if (sirenMode == SirenMode::On && next == SirenMode::Off) fading_ = true;
  sirenMode = next;
}

void Flasher::lateUpdate() {
  if (sirenMode == SirenMode::Off && !fading_) return;  // the car's own lamps as the driver set them
  const float dt = engine().time().deltaTime;
  // Closes a share of the gap per frame: at 60 frames a second rate 50 takes about 83 % of it and
  // rate 5 about 8 %. The clamp keeps a long frame from overshooting the target.
  auto approach = [dt](float& level, float to, float rate) { level += (to - level) * std::clamp(dt * rate, 0.0f, 1.0f); };
  if (sirenMode == SirenMode::Off) {
    approach(level_[0], 0, 50);
    approach(level_[1], 0, 50);
    // This pass still reaches the loop below and disables both lamps; later frames return at the
    // top.
    if (level_[0] < 0.01f && level_[1] < 0.01f) fading_ = false;
  } else {
    const double t = engine().time().time;
    // The side changes every second, and k is 0 for one 0.05 s slice in three. At t = 1.06, s is 1
    // and floor(21.2) % 3 is 0, so the right lamp rises while the left one fades.
    const int s = static_cast<int>(std::floor(t)) % 2;
    const int k = static_cast<int>(std::floor(t * 20.0)) % 3;
    if (s == 0 && k == 0) {
      approach(level_[0], 1, 50);
    } else {
      approach(level_[0], 0, 5);
      if (k == 0) approach(level_[1], 1, 50);
      else approach(level_[1], 0, 5);
    }
  }
  GameObject* lights[2] = {LeftLight.get(), RightLight.get()};
  for (int i = 0; i < 2; ++i) {
    if (!lights[i]) continue;
    if (auto* l = lights[i]->GetComponent<Light>()) {
      l->light.enabled = level_[i] > 0.01f;
      l->light.intensity = level_[i] * 3.0f;
    }
  }
}

// [SECTION] ExhaustPos

void ExhaustPos::start() { ChangePos(); }

// Find has to run before the first SetPos, which needs Pos; the second SetPos corrects for
// anything that moved in between.
void ExhaustPos::ChangePos() {
  Invoke("Find", 0.2f);
  Invoke("SetPos", 0.3f);
  Invoke("SetPos", 1.0f);
}

void ExhaustPos::Find() {
  Pos = findOnCar(*this, PosName);
  Car = carOf(*this);
  if (!Car) Car = gameObject().scene().findWithTag("Car");
  if (!Car) return;
  if (auto* hub = Car->GetComponent<CarCustom>()) hub->Exhaustpos = &gameObject();
}

void ExhaustPos::SetPos() {
  if (Pos) gameObject().transform.setPosition(Pos->transform.position());
}

// [SECTION] LightPos

void LightPos::start() {
  FindLight();
  Invoke("FindLight", 0.6f);
  Invoke("Set", 1.0f);
}

// Called again 0.6 s after the start, so Set at 1.0 s uses the later result.
void LightPos::FindLight() { Light = findOnCar(*this, LightName); }

void LightPos::Set() {
  if (Light) Light->transform.setPosition(gameObject().transform.position());
}

// [SECTION] SetPos

void SetPos::start() {
  // the ornament of this entry first: another car's may hang in the same scene
  Aviz = gameObject().findDeep("Aviz_Part");
  if (!Aviz) Aviz = gameObject().scene().find("Aviz_Part");
  Invoke("Set", 0.1f);
  Invoke("Set", 0.3f);
}

void SetPos::Set() {
  if (Aviz && AvizPos) Aviz->transform.setPosition(AvizPos->transform.position());
}

// [SECTION] registration

void registerFittings(Registry& r) {
  r.add<Trunk>("Trunk").field("TrunkS", &Trunk::TrunkS).field("TrunkSs", &Trunk::TrunkSs).op("Hang", &Trunk::Hang);
  // sirenMode is readable only; changes go through SetSiren, which also starts the fade.
  r.add<Flasher>("Flasher")
      .property("sirenMode", [](Flasher& f) { return static_cast<int>(f.sirenMode); })
      .field("LeftLight", &Flasher::LeftLight)
      .field("RightLight", &Flasher::RightLight)
      .op("SetSiren", &Flasher::SetSiren);
  r.add<ExhaustPos>("ExhaustPos")
      .field("PosName", &ExhaustPos::PosName)
      .field("Pos", &ExhaustPos::Pos)
      .field("Car", &ExhaustPos::Car)
      .op("ChangePos", &ExhaustPos::ChangePos)
      .op("Find", &ExhaustPos::Find)
      .op("SetPos", &ExhaustPos::SetPos);
  r.add<LightPos>("LightPos").field("Light", &LightPos::Light).field("LightName", &LightPos::LightName).op("FindLight", &LightPos::FindLight).op("Set", &LightPos::Set);
  r.add<SetPos>("SetPos").field("Aviz", &SetPos::Aviz).field("AvizPos", &SetPos::AvizPos).op("Set", &SetPos::Set);
}

}  // namespace kb
