#include "customization/catalogue/RandomParts.h"

#include "content/Catalogue.h"
#include "customization/catalogue/BuyItem.h"
#include "customization/catalogue/CarCatalogue.h"
#include "models/cars/CarModel.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Scene.h"

namespace kb {
namespace {

const std::string* pick(const std::vector<std::string>& list, Random& random) {
  if (list.empty()) return nullptr;
  return &list[static_cast<std::size_t>(random.Range(0, static_cast<int>(list.size())))];
}

// Replaces the entry on the marker (a slot's fitted one too) with one new copy of templ; what
// else hangs there (the exhaust's flame) stays.
std::string slotOf(std::string name) {
  if (name.ends_with("(Clone)")) name.resize(name.size() - 7);
  while (!name.empty() && name.back() >= '0' && name.back() <= '9') name.pop_back();
  return name;
}

GameObject* fitOn(Scene& s, GameObject* marker, const std::string& templ) {
  if (!marker) return nullptr;
  const std::string slot = slotOf(templ);  // a rim replaces the rim, not the tyre beside it
  for (GameObject* c : marker->children())
    if (!c->destroyed() && c->GetComponent<BuyItem>() && slotOf(c->name) == slot) s.destroy(*c);
  return s.engine().resources().instantiate(s, templ, marker);
}

std::vector<std::string> entriesOf(std::string_view slot) {
  std::vector<std::string> out;
  if (const auto* s = content::builtinCatalogue().find(slot))
    for (std::size_t i = 0; i < s->entries.size(); ++i) out.push_back(s->templateName(i));
  return out;
}

}  // namespace

void RandomParts::start() { Fit(engine().random()); }

void RandomParts::Fit(Random& random) {
  Scene& s = gameObject().scene();
  struct One {
    GameObject* marker;
    GameObject** loaded;
    const std::vector<std::string>* list;
  };
  for (const One& o : {One{_fLSpawnPos, &_loadedFl, &_frontLights}, One{_RLSpawnPos, &_loadedRl, &_RrontLights},
                       One{_roofSpawnPos, &_loadedRoof, &_roofs}, One{_hoodSpawnPos, &_loadedHood, &_hoods}}) {
    const std::string* t = pick(*o.list, random);
    if (!t) continue;
    *o.loaded = fitOn(s, o.marker, *t);
    // a lamp's twin on the other side gets the same choice
    if (o.marker && o.marker->parent() && o.marker->name.ends_with("(L)")) {
      std::string twin = o.marker->name;
      twin.replace(twin.size() - 3, 3, "(R)");
      fitOn(s, o.marker->parent()->findChild(twin), *t);
    }
  }
  if (const std::string* t = pick(_rings, random)) {
    LoadParts = *t;
    for (GameObject* m : _ringSpawnPos) fitOn(s, m, LoadParts);
  }
  if (_bodyColor && !colors.empty()) {
    const Color c = colors[static_cast<std::size_t>(random.Range(0, static_cast<int>(colors.size())))];
    _bodyColor->setMainColor({c.r, c.g, c.b, c.a});
  }
}

RandomParts* fitRandomParts(GameObject& car, Random& random, std::vector<Color> colours) {
  auto* model = car.GetComponent<cars::CarModel>();
  if (!model) return nullptr;
  customization::ensureCatalogueTemplates(car.scene().engine().resources());
  // the slots of these parts keep their hands off: the random choice is what the car shows
  for (const char* slot : {"FLightParts", "BLightParts", "RoofParts", "HoodParts", "RingParts"})
    if (GameObject* o = car.findDeep(slot))
      for (auto& c : o->components()) c->setEnabled(false);
  auto* rp = car.AddComponent<RandomParts>();
  rp->_fLSpawnPos = model->mount("FLightPos (L)");
  rp->_frontLights = entriesOf("FLight");
  rp->_RLSpawnPos = model->mount("BLightPos (L)");
  rp->_RrontLights = entriesOf("BLight");
  rp->_roofSpawnPos = model->mount("RoofPos");
  rp->_roofs = entriesOf("Roof");
  rp->_hoodSpawnPos = model->mount("HoodPos");
  rp->_hoods = entriesOf("Hood");
  // rims only where the wheels are drawn by the fitted entries
  if (car.findDeep("RingParts"))
    for (const char* m : {"RingPos FL", "RingPos FR", "RingPos RL", "RingPos RR"})
      if (GameObject* o = model->mount(m)) rp->_ringSpawnPos.push_back(o);
  rp->_rings = entriesOf("Ring");
  rp->colors = std::move(colours);
  rp->_bodyColor = model->visuals.materials.BodyMat;
  rp->setEnabled(false);  // fitted here, not again when it starts
  rp->Fit(random);
  return rp;
}

// [SECTION] registration

void registerRandomParts(Registry& r) {
  r.add<RandomParts>("RandomParts")
      .field("_loadedFl", &RandomParts::_loadedFl)
      .field("_loadedRl", &RandomParts::_loadedRl)
      .field("_loadedRoof", &RandomParts::_loadedRoof)
      .field("_loadedHood", &RandomParts::_loadedHood)
      .field("LoadParts", &RandomParts::LoadParts);
}

}  // namespace kb
