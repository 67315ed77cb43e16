/*
 * Builds the RaceTable from JSON in one pass: start point, car limits, then the races. Each race
 * is gathered in a local RaceInfo and moved into the table only after its name, route and
 * opponents have passed, so a rejected race leaves nothing behind but its warning. The route comes
 * before the run-out because that is checked against length(). Warnings go both to the log and
 * into the table.
 */
#include "content/Races.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"

namespace kb::content {
namespace {

using json = nlohmann::json;

bool point(const json& p, Vec3& out) {
  // out is written only once both numbers have passed, so on false the caller's value, such as the
  // default start point, stands.
  if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) return false;
  const double x = p[0].get<double>(), z = p[1].get<double>();
  if (!std::isfinite(x) || !std::isfinite(z)) return false;
  out = Vec3(static_cast<float>(x), 0.0f, static_cast<float>(z));
  return true;
}

}  // namespace

float RaceInfo::length() const {
  float l = 0.0f;
  // Starting at 1 makes an empty or one-point route 0 m long. The points (0, 0), (3, 4) and (3,
  // 10) give 5 + 6 = 11 m.
  for (size_t i = 1; i < route.size(); ++i) l += glm::length(route[i] - route[i - 1]);
  return l;
}

RaceTable loadRaceTable(std::string_view jsonText, std::string_view fileName) {
  RaceTable t;
  auto warn = [&](const std::string& path, const std::string& what) {
    std::string msg = std::string(fileName) + ": " + path + ": " + what;
    kb::log::line(msg);
    t.warnings.push_back(std::move(msg));
  };
  // The false turns exceptions off: bad text comes back as a discarded value, which the next test
  // catches.
  const json doc = json::parse(jsonText, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    warn("", "not a JSON object; no races");
    return t;
  }
  if (auto it = doc.find("startPoint"); it != doc.end() && !point(*it, t.startPoint)) warn("startPoint", "expected [x, z]");
  if (auto it = doc.find("carLimits"); it != doc.end() && it->is_object())
    for (auto& [car, v] : it->items()) {
      // An entry that is not an object reads as zeros, which fail the range test and so reach the
      // same warning. The bounds themselves are refused: a grip of exactly 0.2 does not pass.
      const double grip = v.is_object() ? v.value("grip", 0.0) : 0.0, brake = v.is_object() ? v.value("brake", 0.0) : 0.0;
      if (grip > 0.2 && grip < 3.0 && brake > 1.0 && brake < 40.0) t.carLimits[car] = {static_cast<float>(grip), static_cast<float>(brake)};
      else warn("carLimits." + car, "expected grip 0.2..3 g and brake 1..40 m/s2; the car is judged by its figures");
    }
  auto list = doc.find("races");
  if (list == doc.end() || !list->is_array()) {
    warn("races", "expected a list; no races");
    return t;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const json& r = (*list)[i];
    const std::string path = "races[" + std::to_string(i) + "]";
    RaceInfo info;
    // The order of the tests matters: indexing a const json with an absent key is undefined, so
    // contains() has to come first.
    if (!r.is_object() || !r.contains("name") || !r["name"].is_string() || r["name"].get<std::string>().empty()) {
      warn(path + ".name", "expected a text; the race is left out");
      continue;
    }
    info.name = r["name"].get<std::string>();
    info.drag = r.value("kind", std::string("street")) == "drag";
    bool ok = r.contains("route") && r["route"].is_array() && r["route"].size() >= 2;
    if (ok)
      for (const json& p : r["route"]) {
        Vec3 v;
        if (!point(p, v)) {
          ok = false;
          break;
        }
        info.route.push_back(v);
      }
    if (!ok) {
      warn(path + ".route", "expected two or more [x, z] points; the race is left out");
      continue;
    }
    if (auto it = r.find("runOut"); it != r.end()) {
      // -1 marks a value that is not a number and fails the v >= 0 test. On a 300 m route, 149 is
      // accepted and 150 is not.
      const double v = it->is_number() ? it->get<double>() : -1.0;
      if (v >= 0.0 && v < info.length() * 0.5) info.runOut = static_cast<float>(v);
      else warn(path + ".runOut", "expected metres under half the route; the default is kept");
    }
    if (auto it = r.find("opponents"); it != r.end() && it->is_array())
      for (size_t k = 0; k < it->size(); ++k) {
        const json& o = (*it)[k];
        RaceOpponentInfo op;
        // An entry that is not an object still adds an opponent, with the default skill and a
        // random car, so the number of drivers follows the list.
        if (o.is_object()) {
          const double s = o.value("skill", 1.0);
          op.skill = static_cast<float>(std::isfinite(s) ? std::clamp(s, 0.0, 1.0) : 1.0);
          op.car = o.value("car", 0);
        }
        info.opponents.push_back(op);
      }
    // Catches an absent key, a value that is not a list and an empty list alike.
    if (info.opponents.empty()) {
      warn(path + ".opponents", "expected a list of one or more; the race is left out");
      continue;
    }
    t.races.push_back(std::move(info));
  }
  return t;
}

const RaceTable& builtinRaces() {
  static const RaceTable table = loadRaceTable(builtinRacesText());
  return table;
}

}  // namespace kb::content
