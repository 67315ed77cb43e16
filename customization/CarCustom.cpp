/*
 * Runs the changeable look of one car (dirt, wheel offsets, dashboard glow, trunk lid, plate) by
 * editing the materials and objects that attachCarCustom takes from the car model. awake settles
 * whether the car is the player's, and own_ then gates the reads and writes of the stores made
 * here. update polls the light switch, then, for the player's car outside the garage, moves
 * DirtLvl and has Dirt redraw and store it. Load and setpos follow start by delayed call.
 * registerCarCustom exposes the fields and operations by name.
 */
#include "customization/CarCustom.h"

#include "core/StoredKeys.h"
#include "customization/catalogue/Fittings.h"
#include "customization/plates/Plak.h"
#include "models/cars/CarModel.h"
#include "platform/graphics/Components.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/VehicleController.h"
#include "platform/store/Prefs.h"
#include "tuning/VehicleCustomizer.h"

namespace kb {
namespace {

constexpr glm::vec4 kBlack{0, 0, 0, 1};

// The dirt tiers: a level strictly between lo and hi sets the body's strength e and the emission
// (e, e, e) of the listed materials. A level on a bound matches none and changes nothing.
struct Tier {
  float lo, hi, e;
  bool tyres, body;  // besides both glasses
};
// A tier whose flag is false leaves that material as it was instead of darkening it: going from
// 150 to 170, the glass rises from 0.4 to 0.5 while the tyres stay at 0.4.
constexpr Tier kTiers[] = {
    {30, 60, 0.1f, false, false},   {60, 90, 0.2f, true, false},    {90, 120, 0.3f, true, false},
    {120, 160, 0.4f, true, false},  {160, 200, 0.5f, false, false}, {200, 240, 0.6f, true, false},
    {240, 280, 0.7f, false, false}, {280, 320, 0.8f, false, false}, {320, 360, 0.9f, false, true},
    {360, 1e30f, 1.0f, false, true},
};

const Tier* tierFor(float level) {
  for (const Tier& t : kTiers)
    if (level > t.lo && level < t.hi) return &t;
  return nullptr;
}

// A wheel with no controller or model reads as 0, so Save also works on a car whose wheels were
// not bound. The wheel's index must be a valid position in the model's wheel figures.
float offsetOf(const VehicleWheel* w) {
  if (!w || !w->controller || !w->controller->model()) return 0.0f;
  return w->controller->model()->figures().wheels[static_cast<std::size_t>(w->index)].offset;
}

// Writes the same figure that offsetOf reads; with no model to hold it, the value is dropped.
void setOffset(VehicleWheel* w, float offset) {
  if (!w || !w->controller || !w->controller->model()) return;
  w->controller->model()->figures().wheels[static_cast<std::size_t>(w->index)].offset = offset;
}

// An object counts as below itself, and a null start gives false.
bool isBelow(const GameObject* o, const GameObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

}  // namespace

// [SECTION] flags and lookups

bool CarCustom::slot(std::string_view name) const {
  const int i = content::slotIndex(name);
  // The sign is tested before the cast, which would turn a negative index into a huge position;
  // such an index reads as an unset flag.
  return i >= 0 && slots[static_cast<std::size_t>(i)];
}

// Depth-first search with an explicit stack. A match outside "Mounts" ends the search at once,
// while the first one under it is only remembered, in case no fitted part has that name. On a car
// without "Mounts" any match counts as fitted.
GameObject* CarCustom::marker(const std::string& name) const {
  GameObject* own = nullptr;     // the car's own marker under "Mounts"
  GameObject* fitted = nullptr;  // one a fitted part carries
  const GameObject* mounts = gameObject().findChild("Mounts");
  std::vector<const GameObject*> stack{&gameObject()};
  while (!stack.empty() && !fitted) {
    const GameObject* o = stack.back();
    stack.pop_back();
    // Children are pushed last to first, so the first child is descended into first. Names are
    // compared at push time, though, so of two fitted siblings with the same name the later one is
    // returned.
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) {
      GameObject* c = *it;
      // Not pushing the child leaves out its whole subtree, so markers inside hidden or destroyed
      // parts are not found.
      if (c->destroyed() || !c->activeInHierarchy()) continue;
      if (c->name == name) {
        if (mounts && isBelow(c, mounts)) {
          if (!own) own = c;
        } else {
          fitted = c;
          break;
        }
      }
      stack.push_back(c);
    }
  }
  // nothing by that name on this car: the part stays where it is (another car's would be wrong)
  return fitted ? fitted : own;
}

VehicleController* CarCustom::controller() const { return gameObject().GetComponent<VehicleController>(); }

// A level of 100 gives 0.3; the -1 covers levels up to 30 as well as a level exactly on a bound.
float CarCustom::dirtTier() const {
  const Tier* t = tierFor(DirtLvl);
  return t ? t->e : -1.0f;
}

// [SECTION] lifecycle

void CarCustom::awake() {
  // Without a controller own_ keeps its default of true, so the car still uses the stores.
  if (auto* vc = controller()) {
    own_ = vc->registerAsPlayer;
    const auto& w = vc->wheels();
    // Wheels are bound by position in the controller's list. With fewer than four none is bound,
    // and the offset helpers skip null wheels.
    if (w.size() >= 4) {
      FrontLeftWheel = w[0];
      FrontRightWheel = w[1];
      RearLeftWheel = w[2];
      RearRightWheel = w[3];
    }
  }
  const std::string& name = gameObject().name;
  // A key that is already filled in is kept. Otherwise it is built from the object's name, so
  // renaming the car later does not move its spacer keys.
  if (FLName.empty()) FLName = keys::vehicleKey(name, keys::FrontSpacer);
  if (RName.empty()) RName = keys::vehicleKey(name, keys::RearSpacer);
  if (BodyMat) BodyMat->setTexture("_EmissionMap", DirtBody);
  if (GlassMat) {
    GlassMat->setTexture("_EmissionMap", DirtGlass);
    GlassMat->setColor("_EmissionColor", kBlack);
  }
  if (LasticMat) LasticMat->setTexture("_EmissionMap", DirtLastic);
  // Must come before Dirt, which writes DirtLvl back: the default 0 would otherwise replace the
  // stored level.
  DirtLvl = own_ ? keys::readFloat(keys::Store::Secure, keys::dirtLevel(name)) : 0.0f;
  Dirt();
}

void CarCustom::start() {
  const std::string stored = own_ ? SecurePrefs::GetString(keys::carPlate(gameObject().name)) : std::string();
  // A stored text that breaks the plate's rules is treated as no text; the store itself is left
  // alone.
  CarPlate = plateTextFits(stored) ? stored : std::string();
  // These strings are the names under which registerCarCustom registers the two operations, so a
  // rename has to cover both places.
  Invoke("Load", 0.3f);
  Invoke("setpos", 0.3f);
}

void CarCustom::update() {
  // Stands ahead of the early return, so the dashboard follows the lamps on the computer's cars
  // and in the garage too.
  pollLightSwitch();
  if (!own_ || gameObject().scene().buildIndex() == 1) return;  // the garage keeps the car as it is
  const float scale = engine().time().timeScale;
  if (IsCleaning) {
    // Scaled by game time, so a pause holds the wash. From 9 at normal speed the level goes 6, 3,
    // 0 and the wash ends; the test is for below 1 because the steps need not land on 0.
    DirtLvl -= kCleanPerFrame * scale;
    Dirt();
    if (DirtLvl < 1.0f) IsCleaning = false;
  } else if (DirtLvl < kMaxDirt && scale > 0.0f) {
    // At normal speed it takes about 3000 frames to bring a clean car to 30, where the first tier
    // begins.
    DirtLvl += kDirtPerFrame * scale;
    Dirt();
  }
}

// The dashboard follows the driver's light switch: lit with the beams, dark when they go off.
void CarCustom::pollLightSwitch() {
  auto* vc = controller();
  if (!vc || !vc->model()) return;
  const auto& l = vc->model()->lamps();
  const int now = l.highBeam ? 2 : l.lowBeam ? 1 : 0;
  // Acts on changes only. lightSwitch_ starts at 0, so a car that begins with its lamps off gets
  // no DashOff call, while going from low to high beams runs DashOn again.
  if (now == lightSwitch_) return;
  lightSwitch_ = now;
  if (now == 0)
    DashOff();
  else
    DashOn();
}

// [SECTION] dirt

void CarCustom::setEmission(const MaterialRef& m, float e) {
  if (m) m->setColor("_EmissionColor", {e, e, e, 1});
}

void CarCustom::Dirt() {
  // No tier covers this range, so the materials are darkened here; without it, a car washed down
  // from a higher level would keep its last tier's look.
  if (DirtLvl < 30.0f) {
    if (BodyMat) {
      BodyMat->setFloat("_Occlusion", 0.0f);
      BodyMat->setColor("_EmissionColor", kBlack);  // the top tiers' glow goes with the dirt
    }
    for (const MaterialRef& m : {LasticMat, GlassMat, GlassMatIn})
      if (m) m->setColor("_EmissionColor", kBlack);
  }
  // Stored before the tier lookup, whose early return would otherwise skip levels that match no
  // tier.
  if (own_) SecurePrefs::SetFloat(keys::dirtLevel(gameObject().name), DirtLvl);
  const Tier* t = tierFor(DirtLvl);
  if (!t) return;
  if (BodyMat) BodyMat->setFloat("_Occlusion", t->e);
  if (t->body) setEmission(BodyMat, t->e);
  if (t->tyres) setEmission(LasticMat, t->e);
  setEmission(GlassMat, t->e);
  setEmission(GlassMatIn, t->e);
}

// Has the same effect as setting the level to 0 and calling Dirt, whose branch below 30 resets the
// same materials, so a material added to one belongs in the other.
void CarCustom::Clean() {
  if (BodyMat) {
    BodyMat->setFloat("_Occlusion", 0.0f);
    BodyMat->setColor("_EmissionColor", kBlack);  // else a washed car keeps the glow of heavy dirt
  }
  for (const MaterialRef& m : {LasticMat, GlassMat, GlassMatIn})
    if (m) m->setColor("_EmissionColor", kBlack);
  if (own_) SecurePrefs::SetFloat(keys::dirtLevel(gameObject().name), 0.0f);
  DirtLvl = 0.0f;
}

// [SECTION] wheel spacers

void CarCustom::Save() {
  // sad is refreshed for the computer's cars too; only the stores are gated. One wheel per axle is
  // enough, since Load gives both wheels of an axle the same offset.
  sad = offsetOf(FrontLeftWheel);
  if (!own_) return;
  Prefs::SetFloat(FLName, offsetOf(FrontLeftWheel));
  Prefs::SetFloat(RName, offsetOf(RearLeftWheel));
}

void CarCustom::Load() {
  // The reflection applies to the computer's cars as well, so it comes before the ownership check.
  if (BodyMat)
    if (auto* rs = gameObject().scene().findObjectOfType<RenderSettingsHolder>(); rs && rs->settings.customReflection)
      BodyMat->setCubeMap("_ReflectionCubeMap", rs->settings.customReflection);
  if (!own_) return;
  // Overwrites whatever offsets the wheels hold, so a spacer change that Save has not stored is
  // lost when Load runs.
  const float front = keys::readFloat(keys::Store::Prefs, FLName);
  const float rear = keys::readFloat(keys::Store::Prefs, RName);
  sad = front;
  setOffset(FrontLeftWheel, front);
  setOffset(FrontRightWheel, front);
  setOffset(RearLeftWheel, rear);
  setOffset(RearRightWheel, rear);
}

// [SECTION] dashboard and interior

void CarCustom::DashOff() {
  if (LWireMat) LWireMat->setColor("_EmissionColor", kBlack);
  if (Killometer) {
    Killometer->setMainTexture(KillometrOff);
    // The emission map set by DashOn stays in place; the black colour is what puts the glow out.
    Killometer->setColor("_EmissionColor", kBlack);
  }
  if (DashboardBtns) {
    DashboardBtns->setMainTexture(DashboardOff);
    DashboardBtns->setColor("_EmissionColor", kBlack);
  }
}

void CarCustom::DashOn() {
  // The strip glows in its own main colour, whereas the dial and the buttons get a white emission
  // colour, which leaves the tint to their lit pictures.
  if (LWireMat) LWireMat->setColor("_EmissionColor", LWireMat->mainColor());
  if (Killometer) {
    Killometer->setColor("_EmissionColor", {1, 1, 1, 1});
    Killometer->setMainTexture(KillometrOn);
    Killometer->setTexture("_EmissionMap", KillometrOn);
  }
  if (DashboardBtns) {
    DashboardBtns->setColor("_EmissionColor", {1, 1, 1, 1});
    DashboardBtns->setMainTexture(DashboardOn);
    DashboardBtns->setTexture("_EmissionMap", DashboardOn);
  }
}

void CarCustom::InteriorOn() {
  // The two interiors are switched as a pair, so that one replaces the other; a car may lack
  // either.
  if (Interior) Interior->SetActive(true);
  if (InteriorLow) InteriorLow->SetActive(false);
}

void CarCustom::InteriorOff() {
  if (Interior) Interior->SetActive(false);
  if (InteriorLow) InteriorLow->SetActive(true);
}

// [SECTION] trunk

void CarCustom::OpenTrunk() {
  if (TrunkPlate) SetPlateToTrunk();  // before the lid turns, so the plate turns with it
  // The lid takes the pose of a reference object in one step. If either object is absent the lid
  // stays put, yet the trunk still counts as open.
  if (Trunk && TrunkOpen) {
    Trunk->transform.setRotation(TrunkOpen->transform.rotation());
    Trunk->transform.setPosition(TrunkOpen->transform.position());
  }
  if (TrunkScript) TrunkScript->SetActive(true);
  trunkOpen_ = true;
}

void CarCustom::CloseTrunk() {
  if (Trunk && TrunkClose) {
    Trunk->transform.setRotation(TrunkClose->transform.rotation());
    Trunk->transform.setPosition(TrunkClose->transform.position());
  }
  // Delayed so that the lid is already in its closed pose, with the plate carried along, before
  // the plate returns to its own entry.
  if (TrunkPlate) Invoke("SetPlateToNull", 0.1f);
  if (TrunkScript) TrunkScript->SetActive(false);
  trunkOpen_ = false;
}

void CarCustom::LoadS() {
  Scene& s = gameObject().scene();
  if (auto* c = s.findObjectOfType<VehicleCustomizer>()) c->LoadStats();
}

// [SECTION] plates

void CarCustom::setPlateText(std::string Get) {
  if (!plateTextFits(Get)) return;  // the plate keeps its text
  // Comes before the move below, which takes the text out of Get. A computer's car shows the new
  // text without storing it.
  if (own_) SecurePrefs::SetString(keys::carPlate(gameObject().name), Get);
  CarPlate = std::move(Get);
  if (Platepos)
    if (auto* p = Platepos->GetComponent<Plak>()) p->SetPos();
}

void CarCustom::setpos() {
  if (Platepos)
    if (auto* p = Platepos->GetComponent<Plak>()) p->ChangePos();
  // With no plate entry registered, falls back to a Plak found among the car's children.
  if (!Platepos)
    if (auto* p = gameObject().GetComponentInChildren<Plak>()) p->ChangePos();
  if (Exhaustpos)
    if (auto* e = Exhaustpos->GetComponent<ExhaustPos>()) e->ChangePos();
}

void CarCustom::SetPlateToTrunk() {
  // Without a lid or a registered plate entry nothing is moved. SetPlateToNull is the reverse
  // step.
  if (!Trunk || !Platepos) return;
  if (auto* p = Platepos->GetComponent<Plak>(); p && p->PlateB)
    p->PlateB->setParent(Trunk, true);
}

void CarCustom::SetPlateToNull() {
  if (!Platepos) return;
  // back under the entry it belongs to, which is the one that took it onto the lid
  if (auto* p = Platepos->GetComponent<Plak>(); p && p->PlateB)
    p->PlateB->setParent(&p->gameObject(), true);
}

// [SECTION] attaching

CarCustom& attachCarCustom(GameObject& root, const content::CarInfo& car) {
  auto* cc = root.AddComponent<CarCustom>();
  // The flags are copied, so changing them on this car leaves the table entry as it was.
  cc->slots = car.slots.on;
  // tailgates and their plate: the rear plate sits on the lid
  using content::BodyStyle;
  cc->TrunkPlate = car.look.style == BodyStyle::Hatchback || car.look.style == BodyStyle::Suv || car.look.style == BodyStyle::Van;
  // Without a CarModel these pointers stay null, which is why the operations above test each one
  // before use.
  if (auto* model = root.GetComponent<cars::CarModel>()) {
    const cars::CarVisuals& v = model->visuals;
    const cars::CarMaterials& m = v.materials;
    cc->DashboardMat = m.DashboardMat;
    cc->RingMat = m.RingMat;
    // Shared pointers to the model's own materials: a colour or texture set through the hub shows
    // wherever the same material is drawn.
    cc->BodyMat = m.BodyMat;
    cc->GlassMat = m.GlassMat;
    cc->GlassMatIn = m.GlassMatIn;
    cc->LasticMat = m.LasticMat;
    cc->LWireMat = m.LWireMat;
    cc->FrontLightMat = m.FrontLightMat;
    cc->BackLightMat = m.BackLightMat;
    cc->Killometer = m.Killometer;
    cc->DashboardBtns = m.DashboardBtns;
    const cars::CarTextures& t = v.textures;
    cc->DirtBody = t.DirtBody;
    cc->DirtLastic = t.DirtLastic;
    cc->DirtGlass = t.DirtGlass;
    cc->KillometrOff = t.KillometrOff;
    cc->KillometrOn = t.KillometrOn;
    cc->DashboardOff = t.DashboardOff;
    cc->DashboardOn = t.DashboardOn;
    const cars::CarParts& p = v.parts;
    cc->Interior = p.interior;
    cc->InteriorLow = p.interiorLow;
    cc->Trunk = p.trunk;
    cc->TrunkOpen = p.trunkOpen;
    cc->TrunkClose = p.trunkClose;
    cc->TrunkScript = p.trunkScript;
    cc->Smoke = p.smoke;
    cc->UnderLight = p.underLight;
  }
  // Must precede the siren branch, which looks up the front and rear plates by name below this
  // object.
  GameObject& plates = buildDefaultPlates(root);
  // undercover cars (those with a siren) fold their plates away
  if (car.siren) {
    auto* hider = root.AddComponent<PlakHider>();
    hider->PlateFront = plates.findChild("Plate Front");
    hider->PlateRear = plates.findChild("Plate Rear");
  }
  return *cc;
}

// [SECTION] registration

void registerCarCustom(Registry& r) {
  // The registered names are what by-name callers depend on, and they need not equal the member's
  // name: "Plate" runs setPlateText.
  auto t = r.add<CarCustom>("CarCustom");
  t.field("Interior", &CarCustom::Interior)
      .field("InteriorLow", &CarCustom::InteriorLow)
      .field("DirtLvl", &CarCustom::DirtLvl)
      .field("IsCleaning", &CarCustom::IsCleaning)
      .field("CarPlate", &CarCustom::CarPlate)
      .field("Smoke", &CarCustom::Smoke)
      .field("UnderLight", &CarCustom::UnderLight)
      .field("FLName", &CarCustom::FLName)
      .field("sad", &CarCustom::sad)
      .field("FrontLeftWheel", &CarCustom::FrontLeftWheel)
      .field("FrontRightWheel", &CarCustom::FrontRightWheel)
      .field("RName", &CarCustom::RName)
      .field("RearLeftWheel", &CarCustom::RearLeftWheel)
      .field("RearRightWheel", &CarCustom::RearRightWheel)
      .field("Platepos", &CarCustom::Platepos)
      .field("Exhaustpos", &CarCustom::Exhaustpos)
      .field("Trunk", &CarCustom::Trunk)
      .field("TrunkOpen", &CarCustom::TrunkOpen)
      .field("TrunkClose", &CarCustom::TrunkClose)
      .field("PlateScript", &CarCustom::PlateScript)
      .field("TrunkPlate", &CarCustom::TrunkPlate)
      .field("TrunkScript", &CarCustom::TrunkScript)
      .op("Dirt", &CarCustom::Dirt)
      .op("Clean", &CarCustom::Clean)
      .op("Save", &CarCustom::Save)
      .op("Load", &CarCustom::Load)
      .op("DashOn", &CarCustom::DashOn)
      .op("DashOff", &CarCustom::DashOff)
      .op("InteriorOn", &CarCustom::InteriorOn)
      .op("InteriorOff", &CarCustom::InteriorOff)
      .op("OpenTrunk", &CarCustom::OpenTrunk)
      .op("CloseTrunk", &CarCustom::CloseTrunk)
      .op("LoadS", &CarCustom::LoadS)
      .op("Plate", &CarCustom::setPlateText)
      .op("setpos", &CarCustom::setpos)
      .op("SetPlateToTrunk", &CarCustom::SetPlateToTrunk)
      .op("SetPlateToNull", &CarCustom::SetPlateToNull);
  // the slot flags, one bool field each
  for (std::size_t i = 0; i < content::slotNames().size(); ++i) {
    FieldInfo f;
    f.name = std::string(content::slotNames()[i]);
    // Each accessor captures its own index, so a flag's place in slotNames is its place in slots;
    // the list must not grow past kMaxSlots.
    f.get = [i](Component& c) { return Value(static_cast<CarCustom&>(c).slots[i]); };
    f.set = [i](Component& c, const Value& v) {
      const auto b = v.toBool();
      // A value with no boolean reading is refused, and the flag keeps its state.
      if (!b) return false;
      static_cast<CarCustom&>(c).slots[i] = *b;
      return true;
    };
    t.info().fields.push_back(std::move(f));
  }
  registerPlak(r);
}

}  // namespace kb
