// The city's missions, placed from content/missions.json. A delivery's start point is a glowing
// blue ring with a column of light on its lane, its destination an orange one; both carry a
// minimap marker the mission controller shows and hides. The destination holds two volumes: the
// approach along the lane, which opens the end panel with the time bonus, and the bay at the ring,
// which pays. The police wait behind the start, back along the lane. The drift missions start in a
// purple ring on the drift square.
#include <cmath>
#include <functional>
#include <string>

#include "missions/DriftMission.h"
#include "missions/Levels.h"
#include "missions/LevelsTable.h"
#include "platform/graphics/Components.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Resources.h"
#include "platform/simulation/Colliders.h"
#include "platform/ui/MiniMap.h"
#include "platform/ui/WorldText.h"
#include "scenes/CityMissions.h"
#include "scenes/Texts.h"
#include "models/city/CityLayout.h"
#include "scenes/cityhud/MissionPanels.h"
#include "world/DriftManager.h"

namespace kb::build {
namespace {

const glm::vec4 kStartColour{0.25f, 0.60f, 1.0f, 1};
const glm::vec4 kEndColour{1.0f, 0.58f, 0.12f, 1};
const glm::vec4 kDriftColour{0.72f, 0.35f, 1.0f, 1};

MaterialPtr glow(Resources& res, const std::string& name, glm::vec4 c, float alpha) {
  return res.getOrMake<render::Material>("Material/" + name, [&] {
    auto m = std::make_shared<render::Material>(name, alpha < 1 ? render::ShaderKind::Transparent : render::ShaderKind::Unlit);
    m->setMainColor({c.r, c.g, c.b, alpha});
    return m;
  });
}

MaterialPtr solid(Resources& res, const std::string& name, glm::vec3 c, float smooth = 0.2f) {
  return res.getOrMake<render::Material>("Material/" + name, [&] { return render::litMaterial(name, c, smooth, 0.0f); });
}

GameObject& piece(Scene& s, GameObject& parent, const std::string& name, const std::string& meshName,
                  const std::function<render::MeshData()>& make, MaterialPtr m, Vec3 at, bool shadows = false) {
  GameObject& o = s.create(name, &parent);
  o.transform.localPosition = at;
  auto* r = o.AddComponent<MeshRenderer>();
  // the asset cache is keyed by name alone: meshes and materials keep to names of their own kind
  r->mesh = s.engine().resources().getOrMake<render::Mesh>("Mesh/" + meshName, [&] { return std::make_shared<render::Mesh>(make(), meshName); });
  r->sharedMaterials = {std::move(m)};
  r->castShadows = shadows;
  return o;
}

// A ring on the road with a column of light over it and a caption floating above.
void beacon(Scene& s, GameObject& at, const std::string& kind, glm::vec4 colour, const std::string& caption) {
  Resources& res = s.engine().resources();
  piece(s, at, "Ring", "Mission_Ring", [] { return render::cylinder(3.2f, 0.04f, 32); }, glow(res, "Mission_" + kind + "Ring", colour, 0.9f), {0, 0.03f, 0});
  piece(s, at, "Column", "Mission_Column", [] { return render::cylinder(3.0f, 7.0f, 24, render::Axis::Y, false); },
        glow(res, "Mission_" + kind + "Column", colour, 0.42f), {0, 3.5f, 0});
  GameObject& label = s.create("Caption", &at);
  label.transform.localPosition = {0, 5.2f, 0};
  auto* t = label.AddComponent<ui::WorldText>();
  t->text = caption;
  t->color = {colour.r, colour.g, colour.b, 1};
  t->characterSize = 0.9f;
}

BoxCollider& volume(GameObject& o, Vec3 size) {
  auto* box = o.AddComponent<BoxCollider>();
  box->isTrigger = true;
  box->center = {0, size.y * 0.5f, 0};
  box->size = size;
  return *box;
}

ui::MiniMapMarker& marker(GameObject& o, glm::vec4 c) {
  auto* m = o.AddComponent<ui::MiniMapMarker>();
  m->color = {c.r, c.g, c.b, 1};
  m->iconShown = false;  // the mission controller shows the one on offer
  return *m;
}

GameObject& place(Scene& s, GameObject& parent, const std::string& name, const missions::Spot& p, float y) {
  GameObject& o = s.create(name, &parent);
  o.transform.localPosition = {p.x, y, p.z};
  o.transform.localRotation = glm::angleAxis(glm::radians(p.yaw), Vec3(0, 1, 0));
  return o;
}

// [SECTION] templates: the delivery clock and the cargo put on the car's roof or bed
void templates(Resources& res) {
  if (!res.hasTemplate("Timer"))
    res.registerTemplate("Timer", [](Scene& s, GameObject* parent) -> GameObject& {
      GameObject& o = s.create("Timer", parent);
      o.AddComponent<TimerCountDown>();
      return o;
    });
  auto cargo = [&res](const char* name, std::function<void(Scene&, GameObject&)> make) {
    if (res.hasTemplate(name)) return;
    res.registerTemplate(name, [name, make](Scene& s, GameObject* parent) -> GameObject& {
      GameObject& o = s.create(name, parent);
      o.tag = "Cargo";
      make(s, o);
      return o;
    });
  };
  cargo("CargoBoxes", [](Scene& s, GameObject& o) {
    auto card = solid(s.engine().resources(), "Cargo_Cardboard", {0.70f, 0.52f, 0.32f});
    auto box = [] { return render::roundedBox({0.55f, 0.4f, 0.55f}, 0.03f); };
    piece(s, o, "Box1", "Cargo_Box", box, card, {-0.3f, 0.2f, -0.3f}, true);
    piece(s, o, "Box2", "Cargo_Box", box, card, {0.3f, 0.2f, -0.25f}, true);
    piece(s, o, "Box3", "Cargo_Box", box, card, {0.0f, 0.2f, 0.32f}, true);
    piece(s, o, "Box4", "Cargo_Box", box, card, {0.05f, 0.6f, -0.1f}, true);
  });
  cargo("CargoCrate", [](Scene& s, GameObject& o) {
    auto wood = solid(s.engine().resources(), "Cargo_Wood", {0.55f, 0.38f, 0.20f});
    auto slat = solid(s.engine().resources(), "Cargo_WoodDark", {0.36f, 0.24f, 0.12f});
    piece(s, o, "Crate", "Cargo_Crate", [] { return render::box({1.1f, 0.55f, 1.0f}); }, wood, {0, 0.28f, 0}, true);
    for (float x : {-0.56f, 0.56f})
      piece(s, o, "Slat", "Cargo_Slat", [] { return render::box({0.04f, 0.12f, 1.02f}); }, slat, {x, 0.3f, 0});
  });
  cargo("CargoFlowers", [](Scene& s, GameObject& o) {
    Resources& r = s.engine().resources();
    auto pot = solid(r, "Cargo_Terracotta", {0.72f, 0.36f, 0.22f});
    auto leaves = solid(r, "Cargo_Leaves", {0.20f, 0.55f, 0.22f});
    auto bloom = solid(r, "Cargo_Bloom", {0.95f, 0.30f, 0.45f});
    int k = 0;
    for (float x : {-0.35f, 0.35f})
      for (float z : {-0.35f, 0.35f}) {
        GameObject& p = piece(s, o, "Pot" + std::to_string(++k), "Cargo_Pot", [] { return render::cylinder(0.2f, 0.32f, 12); }, pot, {x, 0.16f, z}, true);
        piece(s, p, "Leaves", "Cargo_LeavesMesh", [] { return render::sphere(0.24f, 4, 8); }, leaves, {0, 0.34f, 0});
        piece(s, p, "Bloom", "Cargo_BloomMesh", [] { return render::sphere(0.1f, 3, 6); }, bloom, {0.05f, 0.55f, 0.03f});
      }
  });
  cargo("CargoRug", [](Scene& s, GameObject& o) {
    Resources& r = s.engine().resources();
    auto rug = solid(r, "Cargo_Rug", {0.62f, 0.10f, 0.12f});
    auto edge = solid(r, "Cargo_RugEdge", {0.90f, 0.82f, 0.55f});
    piece(s, o, "Roll", "Cargo_RugRoll", [] { return render::cylinder(0.2f, 1.5f, 14, render::Axis::Z); }, rug, {-0.22f, 0.2f, 0}, true);
    piece(s, o, "Roll2", "Cargo_RugRoll", [] { return render::cylinder(0.2f, 1.5f, 14, render::Axis::Z); }, rug, {0.22f, 0.2f, 0}, true);
    for (float x : {-0.22f, 0.22f})
      for (float z : {-0.76f, 0.76f})
        piece(s, o, "Fringe", "Cargo_RugFringe", [] { return render::cylinder(0.21f, 0.04f, 14, render::Axis::Z); }, edge, {x, 0.2f, z});
  });
}

// [SECTION] the delivery ring
void deliveries(Scene& s, GameObject& root, GameObject& canvas, const missions::MissionTables& tables) {
  GameObject& host = s.create("Levels", &root);
  auto* levels = host.AddComponent<Levels>();
  constexpr float kY = 0.05f;  // just over the road surface
  int i = 0;
  for (const missions::DeliveryInfo& m : tables.deliveries) {
    const std::string n = std::to_string(++i);
    GameObject& start = place(s, root, "MissionStart" + n, m.start, kY);
    beacon(s, start, "Start", kStartColour, tx("missions.StartHere"));
    GameObject& gate = s.create("StartTrigger", &start);
    volume(gate, {9.0f, 4.0f, 12.0f});
    gate.AddComponent<ENTER>();
    levels->LevelsStart.push_back(&start);
    levels->LevelsStartMiniMap.push_back(&marker(start, kStartColour));

    GameObject& end = place(s, root, "MissionEnd" + n, m.end, kY);
    beacon(s, end, "End", kEndColour, tx("missions.DeliverHere"));
    // the approach reaches back along the lane, the bay is the ring itself
    GameObject& approach = s.create("Approach", &end);
    approach.transform.localPosition = {0, 0, -20.0f};
    volume(approach, {13.0f, 4.0f, 52.0f});
    approach.AddComponent<ENTER>();
    GameObject& bay = s.create("Payout", &end);
    volume(bay, {6.0f, 4.0f, 6.0f});
    bay.AddComponent<ENTER>()->End = true;
    levels->LevelsEnd.push_back(&end);
    levels->LevelsEndMiniMap.push_back(&marker(end, kEndColour));

    // the police wait behind the start, facing the same way
    const float yaw = glm::radians(m.start.yaw);
    missions::Spot back = m.start;
    back.x -= std::sin(yaw) * tables.policeBehind;
    back.z -= std::cos(yaw) * tables.policeBehind;
    levels->Police.push_back(&place(s, root, "MissionPolice" + n, back, kY));

    levels->Time.push_back(m.time);
    levels->LvlXp.push_back(m.xp);
    levels->Gems.push_back(m.gems);
    levels->Contents.push_back(m.contents);
    levels->WorkRew.push_back(m.coins);
    levels->ContentObject.push_back(m.cargo);
  }
  cityhud::deliveryPanels(s, canvas, *levels);
  // the start triggers open the start panel, the approaches the end panel
  for (GameObject* o : levels->LevelsStart)
    if (GameObject* g = o->findChild("StartTrigger")) g->GetComponent<ENTER>()->Panel = levels->PanelStart;
  for (GameObject* o : levels->LevelsEnd)
    if (GameObject* a = o->findChild("Approach")) a->GetComponent<ENTER>()->Panel = levels->PanelEnd;
}

// [SECTION] the drift missions
void drifts(Scene& s, GameObject& root, GameObject& canvas, const city::CityLayout& layout, const missions::MissionTables& tables) {
  auto it = layout.points.find("DriftSquare");
  if (it == layout.points.end() || !it->second) return;
  GameObject& host = s.create("DriftMission", &root);
  auto* mission = host.AddComponent<DriftMission>();
  for (const missions::DriftMissionInfo& d : tables.drifts) {
    mission->Timer.push_back(d.time);
    mission->DriftP.push_back(d.points);
    mission->DriftMoney.push_back(d.coins);
  }
  // the start ring at the square's southern edge, clear of the painted circle
  GameObject& start = s.create("DriftMissionStart", &root);
  start.transform.localPosition = it->second->transform.position() + Vec3(0, 0.05f, -24.0f);
  beacon(s, start, "Drift", kDriftColour, tx("missions.DriftMission"));
  volume(start, {8.0f, 4.0f, 8.0f});
  start.AddComponent<DriftMissionGate>()->mission = mission;
  marker(start, kDriftColour).iconShown = true;
  mission->LevelStartPos = &start;
  cityhud::driftMissionPanels(s, canvas, *mission, s.findObjectOfType<DriftManager>(true));
}

}  // namespace

void cityMissions(Scene& s, const city::CityLayout& layout, GameObject& canvas) {
  SceneBuild building(s);
  templates(s.engine().resources());
  const missions::MissionTables& tables = missions::builtinMissionTables();
  GameObject& root = s.create("Missions");
  deliveries(s, root, canvas, tables);
  drifts(s, root, canvas, layout, tables);
}

}  // namespace kb::build
