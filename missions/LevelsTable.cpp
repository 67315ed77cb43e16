/*
 * Turns the mission JSON into delivery and drift tables. loadMissionTables walks both lists, and a
 * shared Reader checks each value, writes a warning for a bad one and clears its `ok` flag, which
 * decides whether the entry is kept. The flag must therefore be set again before each entry.
 */
#include "missions/LevelsTable.h"

#include <nlohmann/json.hpp>

#include "content/TableReader.h"

namespace kb::missions {

namespace {

using json = nlohmann::json;

// A mission's values are all required: a missing or wrong one makes the entry unusable.
struct Reader : content::TableReader {
  bool ok = true;  // the entry being read is still usable

  float number(const json& o, const std::string& path, const char* key, float lo, float hi) {
    auto it = o.find(key);
    if (it != o.end() && it->is_number()) {
      const float v = it->get<float>();
      if (v >= lo && v <= hi) return v;
    }
    warn(path + "." + key, "expected a number from " + std::to_string(static_cast<int>(lo)) + " to " + std::to_string(static_cast<int>(hi)));
    ok = false;
    return lo;
  }
  std::string text(const json& o, const std::string& path, const char* key) {
    auto it = o.find(key);
    if (it != o.end() && it->is_string() && !it->get<std::string>().empty()) return it->get<std::string>();
    warn(path + "." + key, "expected a text that is not empty");
    ok = false;
    return {};
  }
  // A missing place gives one warning, not three. Braces evaluate left to right, so warnings come
  // in the order x, z, yaw.
  Spot spot(const json& o, const std::string& path, const char* key) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_object()) {
      warn(path + "." + key, "expected a place {\"x\", \"z\", \"yaw\"}");
      ok = false;
      return {};
    }
    const std::string p = path + "." + key;
    return {number(*it, p, "x", -5000, 5000), number(*it, p, "z", -5000, 5000), number(*it, p, "yaw", -360, 360)};
  }
};

// Null means there is nothing to walk; the caller then leaves that table empty and still reads the
// other.
const json* list(const json& doc, const char* key, Reader& r) {
  if (!doc.is_object()) return nullptr;
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_array()) {
    r.warn(key, "expected a list");
    return nullptr;
  }
  return &*it;
}

}  // namespace

MissionTables loadMissionTables(std::string_view jsonText, std::string_view fileName) {
  MissionTables t;
  Reader r{{std::string(fileName), t.warnings}};
  const json doc = r.parse(jsonText);
  if (doc.is_null()) return t;
  // Optional: without the key the default of 45 m stays and no warning is written.
  if (doc.is_object() && doc.contains("policeBehind")) t.policeBehind = r.number(doc, "", "policeBehind", 0, 500);
  if (const json* d = list(doc, "deliveries", r)) {
    for (std::size_t i = 0; i < d->size(); ++i) {
      const std::string path = "deliveries[" + std::to_string(i) + "]";
      const json& e = (*d)[i];
      r.ok = true;
      DeliveryInfo m;
      m.start = r.spot(e, path, "start");
      m.end = r.spot(e, path, "end");
      // Fractions are cut off after the range check: 90.7 becomes 90.
      m.time = static_cast<int>(r.number(e, path, "time", 10, 900));
      m.coins = static_cast<int>(r.number(e, path, "coins", 0, 1000000));
      m.gems = static_cast<int>(r.number(e, path, "gems", 0, 10000));
      m.xp = static_cast<int>(r.number(e, path, "xp", 0, 100000));
      m.contents = r.text(e, path, "contents");
      m.cargo = r.text(e, path, "cargo");
      // A dropped entry moves the later ones up: if deliveries[1] is bad, the JSON's deliveries[2]
      // lands at index 1, while warnings keep the JSON's numbering.
      if (r.ok) t.deliveries.push_back(std::move(m));
    }
  }
  if (const json* d = list(doc, "drifts", r)) {
    for (std::size_t i = 0; i < d->size(); ++i) {
      const std::string path = "drifts[" + std::to_string(i) + "]";
      const json& e = (*d)[i];
      r.ok = true;
      DriftMissionInfo m;
      m.time = r.number(e, path, "time", 5, 900);
      m.points = r.number(e, path, "points", 1, 100000);
      m.coins = static_cast<int>(r.number(e, path, "coins", 0, 1000000));
      if (r.ok) t.drifts.push_back(m);
    }
  }
  return t;
}

// The static is filled once, at the first call, and every caller shares the same tables.
const MissionTables& builtinMissionTables() {
  static const MissionTables tables = loadMissionTables(content::builtinMissionsText());
  return tables;
}

}  // namespace kb::missions
