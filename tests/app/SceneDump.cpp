// Writes what the three scenes hold to a text file: every object's path, active flag and tag, its
// components with their registered fields, every UI event binding, and a checksum of every drawn
// mesh. Two dumps taken before and after a change that should not alter the game are compared
// with diff. Not a test: run it by hand, `scene_dump OUT.txt`.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <typeinfo>

#include "app/Game.h"
#include "content/Cars.h"
#include "content/Catalogue.h"
#include "models/cars/CarBuilder.h"
#include "models/cars/CarGeometry.h"
#include "models/cars/PartShapes.h"
#include "platform/graphics/Components.h"
#include "platform/runtime/Registry.h"
#include "platform/ui/Widgets.h"

using namespace kb;

namespace {

// Takes the running hash as h and returns the new one, so successive calls chain into one checksum
// over several buffers. With n at 0 it returns h unchanged and does not read data, which lets an
// empty vector's pointer be passed.
std::uint64_t fnv(const void* data, std::size_t n, std::uint64_t h) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Folds the vertex streams, the indices and the submeshes into one hash in this fixed order;
// changing the order changes every checksum and makes older dumps useless for comparison. It
// hashes raw bytes, not rounded numbers, so even a last-bit change in one float shows up in the
// diff.
std::uint64_t meshSum(const render::MeshData& d) {
  std::uint64_t h = 1469598103934665603ull;
  h = fnv(d.positions.data(), d.positions.size() * sizeof(glm::vec3), h);
  h = fnv(d.normals.data(), d.normals.size() * sizeof(glm::vec3), h);
  h = fnv(d.uvs.data(), d.uvs.size() * sizeof(glm::vec2), h);
  h = fnv(d.colors.data(), d.colors.size() * sizeof(glm::vec4), h);
  h = fnv(d.indices.data(), d.indices.size() * sizeof(std::uint32_t), h);
  for (const auto& s : d.submeshes) h = fnv(&s, sizeof(s), h);
  return h;
}

// References are written as scene paths, not addresses, because addresses differ from run to run
// and would fill the diff with noise. A null reference gives "none"; a component whose type is not
// registered keeps its path and gets "#?".
std::string valueText(const Value& v, const Registry& reg) {
  if (const auto* o = v.get<GameObject*>()) return *o ? "obj:" + (*o)->path() : "none";
  if (const auto* c = v.get<Component*>()) {
    if (!*c) return "none";
    const TypeInfo* t = reg.of(**c);
    return "comp:" + (*c)->gameObject().path() + "#" + (t ? t->name : "?");
  }
  // The list pointer itself may be null, which the loop condition checks before reading the size;
  // null and empty lists both print "[]". Items go through valueText again, so nested lists and
  // references inside them are handled too.
  if (const auto* l = v.get<std::shared_ptr<const ValueList>>()) {
    std::string out = "[";
    for (std::size_t i = 0; *l && i < (*l)->size(); ++i) out += (i ? ", " : "") + valueText((**l)[i], reg);
    return out + "]";
  }
  return v.text();
}

// Writes one line per binding, as target path, "#", type, "." and operation, with the argument in
// brackets only when there is one. A binding without a target prints "?#?" in place of path and
// type.
void dumpEvent(std::ostream& out, const char* what, const ui::UiEvent& ev, const Registry& reg) {
  for (const auto& b : ev.bindings()) {
    const TypeInfo* t = b.target ? reg.of(*b.target) : nullptr;
    out << "    " << what << " -> " << (b.target ? b.target->gameObject().path() : "?") << "#" << (t ? t->name : "?") << "."
        << b.operation << (b.argument ? "(" + valueText(*b.argument, reg) + ")" : "") << "\n";
  }
}

void dumpScene(std::ostream& out, Engine& engine) {
  const Registry& reg = engine.registry();
  Scene* s = engine.activeScene();
  out << "== scene " << (s ? s->name() : "none") << "\n";
  if (!s) return;
  for (const auto& o : s->objects()) {
    out << o->path() << " active=" << o->activeSelf() << " tag=" << o->tag << "\n";
    for (const auto& c : o->components()) {
      // An unregistered component still gets a line, under the name typeid gives, which depends on
      // the toolchain; its fields cannot be listed.
      const TypeInfo* t = reg.of(*c);
      out << "  " << (t ? t->name : typeid(*c).name()) << "\n";
      // Walks from the component's own type up the base chain, so inherited fields follow its own.
      if (t)
        for (const TypeInfo* ti = t; ti; ti = ti->base)
          for (const FieldInfo& f : ti->fields) out << "    ." << f.name << " = " << valueText(f.get(*c), reg) << "\n";
      // The switch back to std::dec matters: std::hex stays set on the stream, and the counts
      // after it would otherwise print in hexadecimal.
      if (auto* r = dynamic_cast<MeshRenderer*>(c.get()); r && r->mesh)
        out << "    mesh " << r->mesh->name() << " " << std::hex << meshSum(r->mesh->data()) << std::dec << " v="
            << r->mesh->data().vertexCount() << " mats=" << r->sharedMaterials.size() << "\n";
      if (auto* b = dynamic_cast<ui::Button*>(c.get())) dumpEvent(out, "onClick", b->onClick, reg);
      if (auto* sl = dynamic_cast<ui::Slider*>(c.get())) dumpEvent(out, "onValueChanged", sl->onValueChanged, reg);
      if (auto* tg = dynamic_cast<ui::Toggle*>(c.get())) dumpEvent(out, "onValueChanged", tg->onValueChanged, reg);
      if (auto* f = dynamic_cast<ui::InputField*>(c.get())) {
        dumpEvent(out, "onValueChanged", f->onValueChanged, reg);
        dumpEvent(out, "onEndEdit", f->onEndEdit, reg);
      }
      if (auto* d = dynamic_cast<ui::Dropdown*>(c.get())) dumpEvent(out, "onValueChanged", d->onValueChanged, reg);
    }
  }
}

// Every catalogue entry's shape on every car at every mount of its slot.
void dumpPartShapes(std::ostream& out) {
  out << "== mounts\n";
  // Copied and sorted so the list does not depend on the order mountNames() yields.
  std::vector<std::string> names(cars::mountNames().begin(), cars::mountNames().end());
  std::sort(names.begin(), names.end());
  for (const std::string& m : names) out << m << "\n";
  for (const content::CarInfo& car : content::builtinCars().realCars())
    for (const auto& [name, pose] : cars::makeCarGeometry(car).mounts)
      out << car.carName << " " << name << " " << pose.position.x << "," << pose.position.y << "," << pose.position.z << " "
          << pose.rotation.w << "," << pose.rotation.x << "," << pose.rotation.y << "," << pose.rotation.z << "\n";
  out << "== part shapes\n";
  for (const content::CarInfo& car : content::builtinCars().realCars())
    for (const auto& slot : content::builtinCatalogue().slots)
      for (std::size_t i = 0; i < slot.entries.size() + 1; ++i)
        for (const std::string& mount : slot.mounts) {
          // The index runs to entries.size() inclusive, one more than there are entries: a slot
          // with 3 entries is dumped as 0, 1, 2 and 3.
          const int v = static_cast<int>(i);
          const glm::vec3 a = cars::partAnchor(slot.shape);
          const glm::vec4 c = cars::partAccent(slot.shape, v);
          out << car.carName << " " << slot.slot << v << " @" << mount << " " << std::hex << meshSum(cars::partMesh(slot.shape, v, car, mount))
              << std::dec << " anchor " << a.x << "," << a.y << "," << a.z << " accent " << c.r << "," << c.g << "," << c.b << "," << c.a << "\n";
        }
}

}  // namespace

// Returns 2 without an output path and 1 when a game does not start. Each scene is dumped twice,
// as loaded and again after the frames have run, so a diff separates a change in building the
// scene from one in its behaviour.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: scene_dump OUT.txt [frames]\n";
    return 2;
  }
  // Text that is not a number counts as 0 frames, and the second dump then repeats the freshly
  // loaded scene.
  const int frames = argc > 2 ? std::atoi(argv[2]) : 240;
  const auto dir = std::filesystem::temp_directory_path() / ("kb-dump-" + std::to_string(std::random_device{}()));
  std::ofstream out(argv[1]);
  for (int scene : {0, 1, 2}) {
    // Each scene starts from an empty data folder, so nothing saved during one pass can colour the
    // next. The previous pass's game was destroyed at the end of the loop body, before its folder
    // is deleted here.
    std::filesystem::remove_all(dir);
    GameOptions o;
    o.dataDir = dir;
    std::string error;
    auto game = Game::start(o, &error);
    if (!game) {
      std::cerr << error << "\n";
      return 1;
    }
    game->engine().loadSceneNow(scene);
    dumpScene(out, game->engine());
    for (int i = 0; i < frames; ++i) game->engine().frame();
    out << "-- after " << frames << " frames\n";
    dumpScene(out, game->engine());
  }
  std::filesystem::remove_all(dir);
  dumpPartShapes(out);
  return 0;
}
