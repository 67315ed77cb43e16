#include "customization/plates/Plak.h"

#include <glm/gtc/matrix_transform.hpp>

#include "customization/CarCustom.h"
#include "platform/graphics/Animation.h"
#include "platform/graphics/Components.h"
#include "platform/render/MeshBuilders.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Scene.h"
#include "platform/ui/WorldText.h"
#include "tuning/ItemProperty.h"

namespace kb {
namespace {

// The text on a plate; a plate made without one gets it, on its face (+Z).
ui::WorldText* textOf(GameObject* plate) {
  if (!plate) return nullptr;
  if (auto* t = plate->GetComponentInChildren<ui::WorldText>(true)) return t;
  GameObject& label = plate->scene().create("Text", plate);
  label.transform.localPosition = {0, 0, 0.012f};
  auto* t = label.AddComponent<ui::WorldText>();
  t->color = {0.05f, 0.05f, 0.08f, 1};
  t->characterSize = 0.08f;
  t->alreadyShaped = true;
  t->oneSided = true;
  return t;
}

bool isBelow(const GameObject* o, const GameObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

}  // namespace

// [SECTION] Plak

CarCustom* Plak::car() const {
  if (Car)
    if (auto* c = Car->GetComponent<CarCustom>()) return c;
  return gameObject().GetComponentInParent<CarCustom>();
}

bool Plak::rearOnTrunk() const { return PlateB && !isBelow(PlateB.get(), &gameObject()); }

void Plak::awake() {
  if (!Plate) Plate = gameObject().findDeep("Plate Front");
  if (!PlateB) PlateB = gameObject().findDeep("Plate Rear");
  if (!PlateTxt) PlateTxt = textOf(Plate);
  if (!PlateTxtB) PlateTxtB = textOf(PlateB.get());
}

void Plak::start() {
  Invoke("Find", 0.2f);
  Invoke("SetPos", 0.3f);
  Invoke("SetPos", 1.0f);
}

void Plak::Find() {
  // the car this entry hangs on; an entry kept outside a car falls back on the scene's car
  if (auto* c = gameObject().GetComponentInParent<CarCustom>()) {
    Car = &c->gameObject();
  } else {
    Scene& s = gameObject().scene();
    Car = s.findWithTag("Car");
    if (!Car) Car = s.findWithTag("Player");
  }
  CarCustom* cc = car();
  // markers are looked up on this car first: traffic cars of the same model carry the same names
  Pos = cc ? cc->marker(PosName) : gameObject().scene().find(PosName);
  PosB = cc ? cc->marker(PosNameB) : gameObject().scene().find(PosNameB);
  if (cc && gameObject().name == "PlakDefault" && cc->Platepos && cc->Platepos.get() != &gameObject()) {
    gameObject().SetActive(false);  // a plate style is fitted already
    return;
  }
  if (cc) {
    // a fitted plate style replaces the car's own plates
    if (GameObject* before = cc->Platepos.get(); before && before != &gameObject() && before->name == "PlakDefault") before->SetActive(false);
    cc->Platepos = &gameObject();
  }
  SetPos();
  Invoke("SetPos", 0.2f);
}

void Plak::SetPos() {
  const CarCustom* cc = car();
  // the markers again: a bumper replaced since Find took its marker with it
  if (cc) {
    Pos = cc->marker(PosName);
    PosB = cc->marker(PosNameB);
  }
  const std::string text = cc ? cc->CarPlate : std::string();
  for (ui::WorldText* t : {PlateTxt, PlateTxtB})
    if (t) {
      t->text = text;
      t->alreadyShaped = true;  // the workshop hands the text over shaped for display
    }
  if (Plate && Pos) Plate->transform.setPosition(Pos->transform.position());
  // a rear plate the open lid carries stays with the lid
  if (PlateB && PosB && !rearOnTrunk()) {
    PlateB->transform.setPosition(PosB->transform.position());
    PlateB->transform.setRotation(PosB->transform.rotation());
  }
}

void Plak::ChangePos() { Invoke("Find", 0.2f); }

void Plak::onDestroy() {
  // the rear plate the lid holds is this entry's: it leaves with it instead of staying on the lid
  if (PlateB && rearOnTrunk()) gameObject().scene().destroy(*PlateB);
  if (CarCustom* cc = car(); cc && cc->Platepos == &gameObject()) cc->Platepos = nullptr;
}

// [SECTION] PlakHider

void PlakHider::start() {
  if (auto* item = gameObject().GetComponentInParent<ItemProperty>()) item->PlakHider = true;
}

namespace {

// The plates of the entry fitted now, else the ones set in the fields.
void playOn(PlakHider& h, const char* front, const char* rear) {
  GameObject* f = h.PlateFront;
  GameObject* r = h.PlateRear;
  if (auto* cc = h.gameObject().GetComponentInParent<CarCustom>(); cc && cc->Platepos)
    if (auto* p = cc->Platepos->GetComponent<Plak>()) {
      if (p->Plate) f = p->Plate;
      if (p->PlateB) r = p->PlateB.get();
    }
  if (auto* a = f ? f->GetComponent<AnimatorComponent>() : nullptr) a->Play(front);
  if (auto* a = r ? r->GetComponent<AnimatorComponent>() : nullptr) a->Play(rear);
}

}  // namespace

void PlakHider::HidePlate() { playOn(*this, "PlateAnimationClose", "RearPlateClose"); }
void PlakHider::OpenPlate() { playOn(*this, "PlateAnimationOpen", "RearPlateOpen"); }

// [SECTION] the car's own plates

namespace {
constexpr float kPlateW = 0.52f, kPlateH = 0.12f;
}

void addPlateFold(GameObject& plate, const std::string& openState, const std::string& closeState) {
  auto* a = plate.AddComponent<AnimatorComponent>();
  const Quat up(1, 0, 0, 0);
  const Quat folded = glm::angleAxis(glm::radians(90.0f), Vec3(1, 0, 0));  // the lower edge swings in under the bumper
  auto clip = [](const std::string& name, Quat from, Quat to) {
    render::AnimClip c;
    c.name = name;
    c.length = 0.4f;
    render::Track t;
    t.target = "Fold";
    t.rotation = {{0.0f, from}, {0.4f, to}};
    c.tracks.push_back(t);
    return c;
  };
  render::AnimState rest{openState + "Rest", clip(openState + "Rest", up, up), 1.0f};
  a->animator.addState(rest);  // the default: standing, as built
  a->animator.addState({openState, clip(openState, folded, up), 1.0f});
  a->animator.addState({closeState, clip(closeState, up, folded), 1.0f});
}

Plak& addPlatePair(GameObject& entry, const PlateLook& look) {
  Scene& s = entry.scene();
  Resources& res = s.engine().resources();
  const bool framed = look.frame != nullptr;
  auto mesh = res.getOrMake<render::Mesh>(framed ? "Car/PlateFramed" : "Car/Plate", [framed] {
    // a plate with a band at its left end, and a polished bar along each long edge when framed
    const render::MeshData plateBox = render::box({kPlateW, kPlateH, 0.012f});
    const render::MeshData bandBox = render::box({0.05f, kPlateH - 0.01f, 0.008f});
    const render::MeshData barBox = render::box({kPlateW + 0.04f, 0.016f, 0.016f});
    std::vector<render::MeshPart> parts;
    parts.push_back({&plateBox, glm::mat4(1.0f), 0, std::nullopt});
    parts.push_back({&bandBox, glm::translate(glm::mat4(1.0f), Vec3(-kPlateW * 0.5f + 0.03f, 0, 0.004f)), 1, std::nullopt});
    if (framed)
      for (float y : {-kPlateH * 0.5f - 0.006f, kPlateH * 0.5f + 0.006f})
        parts.push_back({&barBox, glm::translate(glm::mat4(1.0f), Vec3(0, y, 0.004f)), 2, std::nullopt});
    return std::make_shared<render::Mesh>(render::combine(parts), framed ? "PlateFramed" : "Plate");
  });
  std::vector<std::shared_ptr<render::Material>> materials{look.face, look.band};
  if (framed) materials.push_back(look.frame);
  auto plate = [&](const char* name, const std::string& open, const std::string& close) -> GameObject& {
    GameObject& p = s.create(name, &entry);
    GameObject& fold = s.create("Fold", &p);
    fold.transform.localPosition = {0, kPlateH * 0.5f, 0};  // hinged at its upper edge
    GameObject& body = s.create("Body", &fold);
    body.transform.localPosition = {0, -kPlateH * 0.5f, 0};
    auto* r = body.AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->sharedMaterials = materials;
    r->castShadows = false;
    GameObject& label = s.create("Text", &body);
    label.transform.localPosition = {0.02f, 0, 0.012f};
    auto* t = label.AddComponent<ui::WorldText>();
    t->color = look.text;
    t->characterSize = 0.08f;
    t->alreadyShaped = true;
    t->oneSided = true;
    addPlateFold(p, open, close);
    return p;
  };
  GameObject& front = plate("Plate Front", "PlateAnimationOpen", "PlateAnimationClose");
  GameObject& rear = plate("Plate Rear", "RearPlateOpen", "RearPlateClose");
  auto* plak = entry.AddComponent<Plak>();
  plak->Plate = &front;
  plak->PlateB = &rear;
  plak->PlateTxt = front.GetComponentInChildren<ui::WorldText>(true);
  plak->PlateTxtB = rear.GetComponentInChildren<ui::WorldText>(true);
  return *plak;
}

GameObject& buildDefaultPlates(GameObject& car) {
  Resources& res = car.scene().engine().resources();
  auto white = res.getOrMake<render::Material>("Car/PlateWhite", [] { return render::litMaterial("PlateWhite", glm::vec4(0.93f, 0.93f, 0.90f, 1), 0.5f, 0.3f); });
  auto blue = res.getOrMake<render::Material>("Car/PlateBlue", [] { return render::litMaterial("PlateBlue", glm::vec4(0.05f, 0.18f, 0.55f, 1), 0.5f, 0.3f); });
  GameObject& entry = car.scene().create("PlakDefault", &car);
  addPlatePair(entry, {white, blue, nullptr, {0.05f, 0.05f, 0.08f, 1}});
  return entry;
}

void registerPlak(Registry& r) {
  r.add<Plak>("Plak")
      .field("Plate", &Plak::Plate)
      .field("PosName", &Plak::PosName)
      .field("Pos", &Plak::Pos)
      .field("PlateB", &Plak::PlateB)
      .field("PosNameB", &Plak::PosNameB)
      .field("PosB", &Plak::PosB)
      .field("PlateTxt", &Plak::PlateTxt)
      .field("PlateTxtB", &Plak::PlateTxtB)
      .field("Car", &Plak::Car)
      .op("Find", &Plak::Find)
      .op("SetPos", &Plak::SetPos)
      .op("ChangePos", &Plak::ChangePos);
  r.add<PlakHider>("PlakHider")
      .field("PlateFront", &PlakHider::PlateFront)
      .field("PlateRear", &PlakHider::PlateRear)
      .op("HidePlate", &PlakHider::HidePlate)
      .op("OpenPlate", &PlakHider::OpenPlate);
}

}  // namespace kb
