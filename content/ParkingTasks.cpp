/*
 * Turns the parking JSON into a ParkingTable, task by task, checking each bay against the cars
 * passed in. The local Reader adds lists of numbers to TableReader and writes its warnings
 * straight into the table being built. A task without a start or bay object, or with a bay too
 * small for a car, is dropped whole, while a bad number inside a task costs only that number. The
 * bay is read before the fit check and before the garage, which falls back to the bay's place and
 * heading.
 */
#include "content/ParkingTasks.h"

#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/Cars.h"
#include "content/TableReader.h"

namespace kb::content {
namespace {

using json = nlohmann::json;

struct Reader : TableReader {
  // An absent key gives false without a warning; a wrong length or element gives false with one. A
  // bad element can leave out half written, so callers must use it only after true.
  template <int N>
  bool numbers(const json& o, const std::string& path, const char* key, float (&out)[N]) {
    auto it = o.find(key);
    if (it == o.end()) return false;
    if (!it->is_array() || it->size() != N) {
      warn(path + "." + key, "expected a list of " + std::to_string(N) + " numbers");
      return false;
    }
    for (int i = 0; i < N; ++i) {
      if (!(*it)[static_cast<size_t>(i)].is_number()) {
        warn(path + "." + key, "expected a list of " + std::to_string(N) + " numbers");
        return false;
      }
      out[i] = (*it)[static_cast<size_t>(i)].get<float>();
    }
    return true;
  }
  glm::vec2 point(const json& o, const std::string& path, const char* key, glm::vec2 fallback) {
    float v[2];
    return numbers(o, path, key, v) ? glm::vec2(v[0], v[1]) : fallback;
  }
};

std::string metres(float v) {
  std::ostringstream s;
  s.precision(3);
  s << v;
  return s.str();
}

}  // namespace

ParkingTable loadParkingTasks(std::string_view text, const CarTable& cars, std::string_view fileName) {
  ParkingTable t;
  // The inner braces fill the TableReader base, whose warnings member is a reference to
  // t.warnings, so t has to be declared first.
  Reader r{{std::string(fileName), t.warnings}};
  const json doc = r.parse(text);
  if (doc.is_null()) return t;
  if (auto lot = doc.find("lot"); lot != doc.end() && lot->is_object()) {
    t.lotMin = r.point(*lot, "lot", "min", t.lotMin);
    t.lotMax = r.point(*lot, "lot", "max", t.lotMax);
  } else {
    r.warn("lot", "expected the lot's min and max");
  }
  auto list = doc.find("tasks");
  if (list == doc.end() || !list->is_array()) {
    r.warn("tasks", "expected a list of tasks");
    return t;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const json& e = (*list)[i];
    const std::string path = "tasks[" + std::to_string(i) + "]";
    if (!e.is_object()) {
      r.warn(path, "expected a task; left out");
      continue;
    }
    ParkingTask task;
    // A missing name gets no warning. Its substitute counts from 1 while the path counts from 0,
    // so tasks[0] becomes "task 1".
    if (auto n = e.find("name"); n != e.end() && n->is_string()) task.name = n->get<std::string>();
    else task.name = "task " + std::to_string(i + 1);
    const std::string named = path + " \"" + task.name + "\"";
    if (auto s = e.find("start"); s != e.end() && s->is_object()) {
      task.start = r.point(*s, named + ".start", "pos", task.start);
      task.startYaw = r.number(*s, named + ".start", "yaw", 0.0f, -360.0f, 360.0f);
    } else {
      r.warn(named, "has no start point; left out");
      continue;
    }
    auto b = e.find("bay");
    if (b == e.end() || !b->is_object()) {
      r.warn(named, "has no bay; left out");
      continue;
    }
    task.bay = r.point(*b, named + ".bay", "pos", task.bay);
    task.bayYaw = r.number(*b, named + ".bay", "yaw", 0.0f, -360.0f, 360.0f);
    task.bayWidth = r.number(*b, named + ".bay", "width", task.bayWidth, 0.5f, 20.0f);
    task.bayLength = r.number(*b, named + ".bay", "length", task.bayLength, 0.5f, 40.0f);
    // The lower bound keeps the limits derived from this above zero. With 30 s, three stars last
    // to 45 s, two to 75 s, and the time limit is 120 s.
    task.demoSeconds = r.number(e, named, "demoSeconds", task.demoSeconds, 1.0f, 600.0f);

    // every car of the roster must fit with room to spare, or the task cannot be done with it
    const CarInfo* tooBig = nullptr;
    // The 1e-4 m absorbs float rounding so that an exact fit passes: a 3 m x 7 m bay takes a car
    // of 2.7 m x 6.7 m, but not one 2.71 m wide. The search ends at the first car that fails, and
    // the warning names that one.
    for (const CarInfo& car : cars.realCars())
      if (car.width() + kBaySpare > task.bayWidth + 1e-4f || car.length() + kBaySpare > task.bayLength + 1e-4f) {
        tooBig = &car;
        break;
      }
    if (tooBig) {
      r.warn(named, "refused: its bay of " + metres(task.bayWidth) + " m x " + metres(task.bayLength) + " m cannot take " +
                        tooBig->carName + " (" + metres(tooBig->width()) + " m x " + metres(tooBig->length()) + " m) with " +
                        metres(kBaySpare) + " m to spare");
      continue;
    }

    if (auto obs = e.find("obstacles"); obs != e.end() && obs->is_array()) {
      for (size_t k = 0; k < obs->size(); ++k) {
        const json& o = (*obs)[k];
        const std::string op = named + ".obstacles[" + std::to_string(k) + "]";
        // Skipped without a warning; k still counts it, so later paths match the positions in the
        // JSON.
        if (!o.is_object()) continue;
        ParkingObstacle ob;
        const std::string kind = o.value("kind", std::string("cone"));
        if (kind == "car") ob.kind = ParkingObstacle::Kind::Car;
        else if (kind == "wall") ob.kind = ParkingObstacle::Kind::Wall;
        else if (kind != "cone") r.warn(op + ".kind", "expected \"car\", \"cone\" or \"wall\"; a cone stands there");
        ob.pos = r.point(o, op, "pos", ob.pos);
        ob.yaw = r.number(o, op, "yaw", 0.0f, -360.0f, 360.0f);
        // Set before "size" is read, so that a listed size wins and a car without one does not
        // keep the cone's measures.
        if (ob.kind == ParkingObstacle::Kind::Car) ob.size = {1.85f, 1.45f, 4.5f};
        float sz[3];
        if (r.numbers(o, op, "size", sz)) ob.size = {sz[0], sz[1], sz[2]};
        task.obstacles.push_back(ob);
      }
    }
    if (auto g = e.find("garage"); g != e.end() && g->is_object()) {
      task.garage.present = true;
      // A garage without its own place or yaw stands round the bay and faces the same way, so the
      // bay must be read by now.
      task.garage.pos = r.point(*g, named + ".garage", "pos", task.bay);
      task.garage.yaw = r.number(*g, named + ".garage", "yaw", task.bayYaw, -360.0f, 360.0f);
      float in[3];
      if (r.numbers(*g, named + ".garage", "inner", in)) task.garage.inner = {in[0], in[1], in[2]};
      task.garage.wall = r.number(*g, named + ".garage", "wall", task.garage.wall, 0.05f, 1.0f);
    }
    t.tasks.push_back(std::move(task));
  }
  return t;
}

const ParkingTable& builtinParkingTasks() {
  static const ParkingTable table = loadParkingTasks(builtinParkingText(), builtinCars());
  return table;
}

}  // namespace kb::content
