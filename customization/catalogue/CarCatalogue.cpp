/*
 * Builds the catalogue's parts and hangs the slots for them on a car. attachCatalogue first makes
 * sure each entry has a template, then turns the mount names of each slot into markers on the car
 * and gives a slot component those markers and the template names. When a template is later
 * spawned under a marker, buildEntry reads the car from that parent and puts together the mesh,
 * materials, fittings and the BuyItem with the price. Slots and templates are tied only by the
 * text of templateName, so both must use it. Meshes and shared materials are kept in Resources
 * under string keys.
 */
#include "customization/catalogue/CarCatalogue.h"

#include "content/Cars.h"
#include "customization/catalogue/BuyItem.h"
#include "customization/catalogue/CatalogueSlots.h"
#include "customization/catalogue/Fittings.h"
#include "customization/plates/Plak.h"
#include "models/cars/CarModel.h"
#include "models/cars/PartShapes.h"
#include "platform/graphics/Components.h"
#include "platform/render/MeshBuilders.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Scene.h"

namespace kb::customization {
namespace {

using render::MeshData;

// The name alone is the key, so entries asking for the same name share one material object. Use a
// new name for a different colour, as the colour passed in is only used when the material is made.
MaterialPtr shared(Resources& res, const std::string& name, const glm::vec4& colour, float smooth, float spec) {
  return res.getOrMake<render::Material>("Part/Material/" + name, [&] { return render::litMaterial("Part_" + name, colour, smooth, spec); });
}

// The materials of an entry by the roles of cars::part_sub, the car's own where it has them.
std::vector<MaterialPtr> materialsFor(Resources& res, const cars::CarModel* model, const CatalogueSlot& slot, int index) {
  const glm::vec4 accent = cars::partAccent(slot.shape, index);
  const MaterialPtr chrome = shared(res, "Chrome", {0.86f, 0.87f, 0.9f, 1}, 0.92f, 0.85f);
  const MaterialPtr trim = shared(res, "Trim", {0.1f, 0.1f, 0.11f, 1}, 0.35f, 0.2f);
  // Keyed by the template name, since the accent colour depends on the slot's shape and the index.
  const MaterialPtr own = shared(res, "Accent/" + slot.templateName(static_cast<std::size_t>(index)), accent, 0.6f, 0.4f);
  MaterialPtr lens = shared(res, "Lens", {0.9f, 0.95f, 1.0f, 0.75f}, 0.95f, 0.9f);
  // These two slots take an opaque red in the lens role and the plates a blue one, replacing the
  // clear lens with its alpha of 0.75.
  if (slot.slot == "PoliceLight" || slot.slot == "Flasher") lens = shared(res, "PoliceRed", {1.0f, 0.08f, 0.06f, 1}, 0.8f, 0.6f);
  if (slot.slot == "Plate") lens = shared(res, "PlateBand", {0.1f, 0.2f, 0.75f, 1}, 0.5f, 0.3f);
  // The positions are indexed by cars::part_sub, so the order of this list has to follow it.
  std::vector<MaterialPtr> m{trim, trim, chrome, lens, own, chrome, trim, own};
  if (!model) return m;
  const cars::CarMaterials& c = model->visuals.materials;
  m[cars::part_sub::Paint] = c.BodyMat;
  // Checked here so that a car without its own trim keeps the default. The other car materials are
  // assigned unchecked, and a missing one is replaced by the shared trim in the loop at the end,
  // so no role is left null.
  if (c.TrimMat) m[cars::part_sub::Trim] = c.TrimMat;
  if (slot.slot == "FLight" || slot.slot == "Roof") m[cars::part_sub::Lens] = c.FrontLightMat;
  if (slot.slot == "BLight") m[cars::part_sub::Lens] = c.BackLightMat;
  m[cars::part_sub::Rim] = c.RingMat;
  m[cars::part_sub::Tyre] = c.LasticMat;
  m[cars::part_sub::Wire] = c.LWireMat;
  for (auto& x : m)
    if (!x) x = trim;
  return m;
}

GameObject& child(Scene& s, GameObject& parent, const std::string& name, const Vec3& pos = Vec3(0.0f)) {
  GameObject& o = s.create(name, &parent);
  o.transform.localPosition = pos;
  return o;
}

// Everything without "(L)" counts as the right side, including a mount that names no side.
std::string sideName(std::string_view mount) { return mount.find("(L)") != std::string_view::npos ? "(L)" : "(R)"; }

// The ornament that hangs from the mirror: a ball or a star, on its own object so SetPos can move it.
void ornament(Scene& s, GameObject& entry, Resources& res, int index, const std::vector<MaterialPtr>& mats, const Vec3& at) {
  // The object name is the same for each ornament, while the mesh key below also carries the
  // index, because the shape depends on it.
  GameObject& aviz = child(s, entry, "Aviz_Part", at);
  const auto mesh = res.getOrMake<render::Mesh>("Part/Mesh/Aviz_Part" + std::to_string(index), [index] {
    // Index 1 is a low-detail sphere of radius 0.03; the others are two crossed bars, each 0.06
    // long and 0.015 thick.
    MeshData d = index == 1 ? render::sphere(0.03f, 4, 8) : render::box({0.06f, 0.015f, 0.015f});
    if (index != 1) d.append(render::box({0.015f, 0.06f, 0.015f}), glm::mat4(1.0f), false);
    return std::make_shared<render::Mesh>(d, "Aviz_Part");
  });
  auto* r = aviz.AddComponent<MeshRenderer>();
  r->mesh = mesh;
  r->sharedMaterials = {mats[cars::part_sub::Accent]};
  r->castShadows = false;
}

// The fittings an entry carries, by slot.
void fittings(Scene& s, GameObject& entry, GameObject* part, const CatalogueSlot& slot, int index, const std::string& mount,
              const Vec3& anchor, const content::CarInfo* car) {
  const std::string& k = slot.slot;
  // Entry 0 gets no spoiler, lamp, mirror or flasher fitting; the exhaust position is needed for
  // the stock part as well.
  if (index == 0 && k != "Plate" && k != "Exhaust") return;
  if (k == "Spoiler" && part && car && !car->templateName.empty()) {
    // a spoiler on the trunk lid rises with it; one on a tailgate car sits on the roof
    const content::BodyStyle st = car->look.style;
    // On these four body styles the spoiler gets no Trunk component and so stays where it is. The
    // same holds when the car is not a known one, as its style cannot be told.
    const bool tailgate = st == content::BodyStyle::Hatchback || st == content::BodyStyle::Suv || st == content::BodyStyle::Van ||
                          st == content::BodyStyle::Pickup;
    if (!tailgate) entry.AddComponent<Trunk>()->TrunkS = part;
  } else if (k == "FLight" || k == "BLight") {
    // The lamp position is a child at the shape's anchor, so it follows the entry. A front light
    // on a mount containing "(L)" gets the name "HeadLight (L)".
    auto* lp = child(s, entry, "LampPos", anchor).AddComponent<LightPos>();
    lp->LightName = (k == "FLight" ? "HeadLight " : "BackLight ") + sideName(mount);
  } else if (k == "Exhaust") {
    entry.AddComponent<ExhaustPos>()->PosName = "ExhaustPos";
  } else if (k == "Aviz") {
    auto* sp = entry.AddComponent<SetPos>();
    // The entry's parent is the marker it was spawned under.
    sp->AvizPos = entry.parent();
  } else if (k == "Flasher") {
    entry.AddComponent<Flasher>();
  }
}

// parent may be null: the entry is then built without a car, with default materials and sizes and
// an empty mount name. index must lie within slot.entries, because it is used below without a
// check.
GameObject& buildEntry(Scene& s, GameObject* parent, const CatalogueSlot& slot, int index) {
  Resources& res = s.engine().resources();
  const std::string templ = slot.templateName(static_cast<std::size_t>(index));
  GameObject& entry = s.create(templ, parent);
  const cars::CarModel* model = parent ? parent->GetComponentInParent<cars::CarModel>() : nullptr;
  const content::CarInfo* car = model ? content::builtinCars().byCarName(model->visuals.carName) : nullptr;
  // Made once, and used only as the size for part meshes when the car is unknown. Fittings still
  // receive the null car, so they can tell the difference.
  static const content::CarInfo kDefaultCar = [] {
    content::CarInfo c;
    c.figures.dimensions = {1.8f, 1.45f, 4.5f};
    return c;
  }();
  const content::CarInfo& info = car ? *car : kDefaultCar;
  const std::string mount = parent ? parent->name : std::string();
  const std::vector<MaterialPtr> mats = materialsFor(res, model, slot, index);

  if (slot.slot == "Plate") {
    // a plate style is a pair of plates of its own look; the car's own pair steps aside at once
    PlateLook look{index == 2 ? mats[cars::part_sub::Trim] : mats[cars::part_sub::Accent], mats[cars::part_sub::Lens],
                   index == 1 ? mats[cars::part_sub::Chrome] : nullptr};
    // Style 2 uses the trim material in place of the accent, so its text is set to a near-white
    // 0.95 to stay readable.
    if (index == 2) look.text = {0.95f, 0.95f, 0.95f, 1};
    addPlatePair(entry, look);
    if (GameObject* own = model ? model->gameObject().findChild("PlakDefault") : nullptr) own->SetActive(false);
  }
  GameObject* part = nullptr;
  // The shape depends on the entry, the car's figures and the mount, so all three are in the key;
  // leaving one out would give a part the mesh of another car or side. An unknown car uses "any".
  const std::string meshKey = "Part/Mesh/" + templ + "/" + (car ? car->templateName : std::string("any")) + "/" + mount;
  // a plate style's plates are made above: it has no part mesh of its own
  std::shared_ptr<render::Mesh> mesh = slot.slot == "Plate" ? nullptr : res.asset<render::Mesh>(meshKey);
  if (!mesh && slot.slot != "Plate") {
    MeshData d = cars::partMesh(slot.shape, index, info, mount);
    // An entry may have no shape at all. Then nothing is cached, no "Part" child is made and part
    // stays null for the fittings.
    if (!d.positions.empty()) mesh = res.cache(meshKey, std::make_shared<render::Mesh>(std::move(d), templ));
  }
  if (mesh) {
    part = &child(s, entry, "Part");
    auto* r = part->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->sharedMaterials = mats;
    r->castShadows = true;
  }
  const Vec3 anchor = cars::partAnchor(slot.shape);
  // Entry 0 hangs no ornament on the mirror.
  if (slot.slot == "Aviz" && index > 0) ornament(s, entry, res, index, mats, anchor);
  fittings(s, entry, part, slot, index, mount, anchor, car);

  // The index stored here is the position in the slot's list, the same number isKept compares with
  // the slot's stored index.
  const CatalogueEntry& e = slot.entries[static_cast<std::size_t>(index)];
  auto* buy = entry.AddComponent<BuyItem>();
  buy->OP = e.price;
  buy->PayWithGem = e.payWithGem;
  buy->hasEx = e.hasEx;
  buy->Title = e.name;
  buy->Index = index;
  return entry;
}

// Extra markers of a slot with several points, beside its first marker on the dashboard.
GameObject* extraMarker(Scene& s, const cars::CarModel& model, const std::string& name) {
  // A marker the car already has wins over a made-up one.
  if (GameObject* m = model.mount(name)) return m;
  const auto space = name.rfind(' ');
  if (space == std::string::npos) return nullptr;
  GameObject* first = model.mount(name.substr(0, space));
  if (!first || !first->parent()) return nullptr;
  // For "X 2" the first marker is "X" and n is 2, which puts the new one 0.12 to the negative side
  // and 0.02 along z; any other number goes 0.11 to the positive side and 0.01 back. The rotation
  // is copied from the first.
  const int n = std::atoi(name.c_str() + space + 1);
  GameObject& m = s.create(name, first->parent());
  m.transform.localPosition = first->transform.localPosition + Vec3(n == 2 ? -0.12f : 0.11f, 0, n == 2 ? 0.02f : -0.01f);
  m.transform.localRotation = first->transform.localRotation;
  return &m;
}

}  // namespace

// The decision rests on the tag alone, so the tag has to be set before this is asked.
bool fitsStoredParts(const GameObject& car) { return car.tag == "Car" || car.tag == "Player"; }

void ensureCatalogueTemplates(Resources& res, const Catalogue& catalogue) {
  for (const CatalogueSlot& slot : catalogue.slots)
    for (std::size_t i = 0; i < slot.entries.size(); ++i) {
      const std::string name = slot.templateName(i);
      // Makes repeated calls, one for each car attached, cheap: a name that is already registered
      // keeps its first builder.
      if (res.hasTemplate(name)) continue;
      // The slot is captured by value, so the template does not depend on the catalogue object
      // staying alive. The car is not captured: it comes from the parent at spawning.
      res.registerTemplate(name, [slot, i](Scene& s, GameObject* parent) -> GameObject& { return buildEntry(s, parent, slot, static_cast<int>(i)); });
    }
}

void attachCatalogue(GameObject& root, const content::CarInfo& car, const Catalogue& catalogue) {
  auto* model = root.GetComponent<cars::CarModel>();
  if (!model) return;
  Scene& s = root.scene();
  ensureCatalogueTemplates(s.engine().resources(), catalogue);
  // Rims and tyres go together. If the catalogue has both but the car lacks the "Ring" flag, this
  // is false: both slots are skipped and the car's own wheels stay visible.
  const bool wheels = (!catalogue.find("Ring") || car.slots.has("Ring")) && catalogue.find("Tire");
  GameObject& holder = s.create("Catalogue", &root);
  for (const CatalogueSlot& slot : catalogue.slots) {
    // A slot with an empty flag is offered on any car.
    if (!slot.flag.empty() && !car.slots.has(slot.flag)) continue;
    if ((slot.slot == "Ring" || slot.slot == "Tire") && !wheels) continue;
    std::vector<GameObject*> markers;
    // Mount names the car does not have are dropped, and a slot left without markers gets no
    // object, so the components below start with at least one marker.
    for (const std::string& m : slot.mounts)
      if (GameObject* o = slot.multi ? extraMarker(s, *model, m) : model->mount(m)) markers.push_back(o);
    if (markers.empty()) continue;
    GameObject& o = s.create(slot.objectName(), &holder);
    std::vector<std::string> names;
    // Kept in the order of the entries, so that a position in this list equals the entry's Index.
    for (std::size_t i = 0; i < slot.entries.size(); ++i) names.push_back(slot.templateName(i));
    // A slot with several points holds its parts per marker in ChangeSpawnPos; the other kind
    // treats all its markers as one set in CarItemPrefs.
    if (slot.multi) {
      auto* c = o.AddComponent<ChangeSpawnPos>();
      c->ExtraSpawnPos = markers;
      c->name = names;
      c->Car_Item_Name = slot.panel;
      c->CarPart = &o;
      c->Car_Name = &root;
    } else {
      auto* c = o.AddComponent<CarItemPrefs>();
      c->SpawnPos = markers;
      c->name = names;
      c->Car_Item_Name = slot.panel;
      c->CarPart = &o;
      c->Car_Name = &root;
    }
  }
  // Only the renderers are switched off, so the wheel objects stay for whatever hangs on them. A
  // fifth wheel in the list keeps being drawn, and a car with fewer than four is handled by the
  // size check.
  if (!wheels) return;
  // the fitted rims and tyres draw the first four wheels from now on
  for (std::size_t i = 0; i < 4 && i < model->visuals.parts.wheels.size(); ++i)
    if (auto* r = model->visuals.parts.wheels[i]->GetComponent<MeshRenderer>()) r->setEnabled(false);
}

}  // namespace kb::customization
