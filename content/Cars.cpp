/*
 * Turns the JSON car data into a CarTable and answers lookups on it. loadCars puts a "no car"
 * entry at index 0 and fills default shop prices, then sends each car through the section readers,
 * which share one Reader for type checks, range checks and warnings. A bad value costs only that
 * value, which falls back to a default; a car is dropped only when it is not an object, lacks a
 * template or carName, or repeats one already taken. Wheels, lamps and weight are derived last,
 * from the values read before. Lookups return pointers into the table, so it must outlive them and
 * its list must not change meanwhile.
 */
#include "content/Cars.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/Catalogue.h"
#include "platform/log/Log.h"

namespace kb::content {

using nlohmann::json;

// [SECTION] slots, styles, shop

const std::vector<std::string_view>& slotNames() {
  // Built once, on the first call. A name's position here is its index in SlotFlags::on, so the
  // order must not change while flags are in use. The views own no text: the catalogue's strings
  // have to outlive this list.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> out(kSlotNames.begin(), kSlotNames.end());
    // Skipping names already present gives each flag one index, and stopping at kMaxSlots keeps
    // every index inside SlotFlags::on. With 32 built-in names, the catalogue can add at most 32
    // more.
    for (const CatalogueSlot& slot : builtinCatalogue().slots)
      if (!slot.flag.empty() && out.size() < kMaxSlots && std::find(out.begin(), out.end(), slot.flag) == out.end())
        out.push_back(slot.flag);
    return out;
  }();
  return names;
}

// The match is exact, letter case included: "hood" does not find "Hood".
int slotIndex(std::string_view name) {
  const auto& names = slotNames();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

bool SlotFlags::has(std::string_view name) const {
  const int i = slotIndex(name);
  // The sign test has to come first: -1 cast to size_t would index far past the array.
  return i >= 0 && on[static_cast<std::size_t>(i)];
}

void SlotFlags::set(std::string_view name, bool value) {
  const int i = slotIndex(name);
  if (i >= 0) on[static_cast<std::size_t>(i)] = value;
}

int SlotFlags::count() const { return static_cast<int>(std::count(on.begin(), on.end(), true)); }

namespace {
// Read in both directions: bodyStyleName goes from style to word, Reader::choice from the word in
// the data to the style. A new BodyStyle needs its entry here, or the data cannot name it and
// bodyStyleName calls it "sedan".
constexpr std::array<std::pair<BodyStyle, std::string_view>, 8> kStyles{{{BodyStyle::Hatchback, "hatchback"},
                                                                         {BodyStyle::Sedan, "sedan"},
                                                                         {BodyStyle::Coupe, "coupe"},
                                                                         {BodyStyle::Muscle, "muscle"},
                                                                         {BodyStyle::Supercar, "supercar"},
                                                                         {BodyStyle::Pickup, "pickup"},
                                                                         {BodyStyle::Suv, "suv"},
                                                                         {BodyStyle::Van, "van"}}};
// The spelling must match exactly to be accepted. "rwd" is refused, but the warning suggests 'RWD'
// because the suggestion ignores case.
constexpr std::array<std::pair<vehicle::Drivetrain, std::string_view>, 4> kDrivetrains{
    {{vehicle::Drivetrain::FWD, "FWD"}, {vehicle::Drivetrain::RWD, "RWD"}, {vehicle::Drivetrain::AWD, "AWD"}, {vehicle::Drivetrain::BIASED, "BIASED"}}};
}  // namespace

std::string_view bodyStyleName(BodyStyle s) {
  for (const auto& [style, name] : kStyles)
    if (style == s) return name;
  return "sedan";
}

// The pointer goes into the aftermarket list, so adding a part may leave it dangling.
const ShopPrices::Part* ShopPrices::part(std::string_view key) const {
  for (const auto& p : aftermarket)
    if (p.key == key) return &p;
  return nullptr;
}

// [SECTION] the table

std::span<const CarInfo> CarTable::realCars() const {
  // A table with only the "no car" entry has no real cars. The test also covers an empty list,
  // where subspan(1) would be out of range.
  if (cars.size() <= 1) return {};
  return std::span<const CarInfo>(cars).subspan(1);
}

const CarInfo* CarTable::atRoster(int index) const {
  // Index 0 is the "no car" entry and gives nullptr, like a negative index or one past the end, so
  // a stored selection can be passed in unchecked.
  if (index <= 0 || index >= static_cast<int>(cars.size())) return nullptr;
  return &cars[static_cast<std::size_t>(index)];
}

const CarInfo* CarTable::byTemplate(std::string_view templateName) const {
  // Searching realCars() leaves out the "no car" entry, so an empty name does not find it. The
  // comparison is with the bare template name: "Car1" matches, "Car1(Clone)" does not.
  for (const auto& c : realCars())
    if (c.templateName == templateName) return &c;
  return nullptr;
}

const CarInfo* CarTable::byCarName(std::string_view carName) const {
  for (const auto& c : realCars())
    if (c.carName == carName) return &c;
  return nullptr;
}

std::vector<std::string> CarTable::roster() const {
  std::vector<std::string> out;
  out.reserve(cars.size());
  // Entry 0 is included with its empty name, so positions here are the indices atRoster takes.
  for (const auto& c : cars) out.push_back(c.templateName);
  // Even an empty table yields the one empty "no car" name, so the result is never empty.
  if (out.empty()) out.emplace_back();
  return out;
}

// [SECTION] figures

void buildFigures(CarInfo& car, float suspensionDistance, float spring, float damper, float targetPosition) {
  // Needs the mass, dimensions, wheelbase, track, wheel radius, extra axle and headlight colour to
  // be set already. The wheel and lamp lists are assigned afresh, so a second call replaces them
  // rather than doubling them.
  vehicle::VehicleFigures& s = car.figures;
  const glm::vec3 dim = s.dimensions;  // width, height, length
  // A starting value: for a car read from the data, placeWeight afterwards sets the height and the
  // position along the car.
  s.centerOfMass = {0.0f, -0.18f * dim.y, 0.0f};
  const int wheels = car.extraAxle > 0.0f ? 6 : 4;
  // The springs are sized as if each wheel carried an equal share: 1400 kg on four wheels is 350
  // kg a corner.
  const float corner = s.mass / static_cast<float>(wheels);
  // About 1.9 Hz of ride and a third of critical damping unless the data says otherwise.
  if (spring <= 0.0f) spring = corner * std::pow(2.0f * 3.14159265f * 1.9f, 2.0f);
  // Uses the spring as settled just above, so a spring given without a damper still gets one to
  // match. For a 350 kg corner with nothing given, the spring comes to about 49,900 N/m and the
  // damper to about 2,920 N s/m.
  if (damper <= 0.0f) damper = 0.35f * 2.0f * std::sqrt(spring * corner);
  // Relative to the body's centre, so usually negative: a height of 1.4 m and a radius of 0.33 m
  // give -0.385 + 0.165 = -0.22 m.
  const float mountY = -0.275f * dim.y + 0.5f * car.wheelRadius;
  auto wheel = [&](float x, float z, bool front) {
    vehicle::WheelFigures w;
    w.mount = {x, mountY, z};
    w.front = front;
    w.radius = car.wheelRadius;
    w.suspensionDistance = suspensionDistance;
    w.spring = spring;
    w.damper = damper;
    w.targetPosition = targetPosition;
    // Grows with the square of the radius: 1.2 for a 0.33 m wheel, 4.8 for one twice as large.
    w.inertia = 1.2f * (car.wheelRadius / 0.33f) * (car.wheelRadius / 0.33f);
    return w;
  };
  // The vehicle's body frame: -z forward, +x right; the front axle sits half a wheelbase ahead.
  const float half = car.track * 0.5f;
  const float frontZ = -car.wheelbase * 0.5f, rearZ = car.wheelbase * 0.5f;
  // The order is front left, front right, rear left, rear right. A second rear axle is appended
  // after them, so these four keep their indices.
  s.wheels = {wheel(-half, frontZ, true), wheel(half, frontZ, true), wheel(-half, rearZ, false), wheel(half, rearZ, false)};
  if (wheels == 6) {
    // The extra axle is measured back from the first rear one: a wheelbase of 2.7 m and an
    // extraAxle of 1.2 m put it at z = 1.35 + 1.2 = 2.55.
    s.wheels.push_back(wheel(-half, rearZ + car.extraAxle, false));
    s.wheels.push_back(wheel(half, rearZ + car.extraAxle, false));
  }
  const float nose = -dim.z * 0.5f, lampY = 0.05f * dim.y;
  // The look must have been read before this point, or the lamps would get the default headlight
  // colour.
  const glm::vec4 h = car.look.headlight;
  const vehicle::Colour head{h.r, h.g, h.b, h.a};
  using vehicle::LampKind;
  // Lamps come in left and right pairs at the nose, spaced by half the track and not by the body
  // width: a 1.55 m track puts the headlights at 0.775 * 0.8 = 0.62 m either side.
  s.lamps = {
      {LampKind::Headlight, head, {-half * 0.8f, lampY, nose}},
      {LampKind::Headlight, head, {half * 0.8f, lampY, nose}},
      {LampKind::ParkLight, {1, 0.95f, 0.85f, 1}, {-half * 0.9f, lampY, nose}},
      {LampKind::ParkLight, {1, 0.95f, 0.85f, 1}, {half * 0.9f, lampY, nose}},
      {LampKind::HighBeamHeadlight, head, {-half * 0.6f, lampY, nose}},
      {LampKind::HighBeamHeadlight, head, {half * 0.6f, lampY, nose}},
      {LampKind::Daylight, {0.9f, 0.95f, 1, 1}, {-half * 0.7f, lampY - 0.1f, nose}},
      {LampKind::Daylight, {0.9f, 0.95f, 1, 1}, {half * 0.7f, lampY - 0.1f, nose}},
  };
}

// [SECTION] reading
namespace {

// Counts the insertions, deletions and replacements that turn a into b, ignoring ASCII letter
// case: "Hod" to "Hood" is 1, "rwd" to "RWD" is 0.
int editDistance(std::string_view a, std::string_view b) {
  // One row is enough: after pass i, row[j] is the cost of turning the first i characters of a
  // into the first j of b. At the start it is j insertions from nothing.
  std::vector<int> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    int diag = row[0];
    row[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // The old row[j] is saved before it is overwritten, because the next column needs it as its
      // diagonal neighbour.
      const int up = row[j];
      // The casts matter for names with non-ASCII bytes: tolower is undefined for a negative char.
      const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) == std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (same ? 0 : 1)});
      diag = up;
    }
  }
  return row[b.size()];
}

// " (did you mean 'x'?)" for the closest known name within a couple of edits, else "".
template <class Names>
std::string suggestion(std::string_view got, const Names& known) {
  std::string_view best;
  // Starting at 3 with a strict comparison admits only distances 0 to 2, and on a tie the earlier
  // name wins.
  int bestD = 3;
  for (const auto& k : known) {
    const int d = editDistance(got, k);
    if (d < bestD) bestD = d, best = k;
  }
  return best.empty() ? std::string() : " (did you mean '" + std::string(best) + "'?)";
}

// Words meant for whoever edits the data file, to fit after "got" in a warning.
std::string typeName(const json& v) {
  if (v.is_null()) return "null";
  if (v.is_boolean()) return "true or false";
  if (v.is_number()) return "a number";
  if (v.is_string()) return "a string";
  if (v.is_array()) return "a list";
  return "an object";
}

// Reads typed values out of JSON objects. A missing optional key is silent, while a wrong type or
// range is reported and the caller's fallback kept, so reading goes on. It keeps a reference to
// the caller's warning list, which must outlive it.
class Reader {
 public:
  Reader(std::string_view file, std::vector<std::string>& warnings) : file_(file), warnings_(warnings) {}

  void warn(const std::string& path, const std::string& what) {
    // Gives lines such as "cars.json: cars[3].mass: expected a number, ...". An empty path marks a
    // problem with the whole file.
    std::string msg = file_ + ": " + (path.empty() ? "" : path + ": ") + what;
    kb::log::line(msg);
    // The message is moved away here, so it has to be logged first.
    warnings_.push_back(std::move(msg));
  }

  // Warns about every key of obj not in known (typos would otherwise silently keep a default).
  void unknownKeys(const json& obj, const std::string& path, std::initializer_list<std::string_view> known) {
    // Looks at this object's own keys only; nested blocks are checked by their own readers.
    // "pirce" is reported with 'price' suggested, two edits away.
    for (auto it = obj.begin(); it != obj.end(); ++it)
      if (std::find(known.begin(), known.end(), it.key()) == known.end())
        warn(path + "." + it.key(), "unknown key, ignored" + suggestion(it.key(), known));
  }

  // A number in [lo, hi]; missing keeps fallback quietly, anything else warns and keeps it.
  float number(const json& obj, const std::string& path, const char* key, float fallback, float lo, float hi) {
    // The fallback itself is not held to the range. Callers use this to pass 0 as a "not given"
    // mark where the smallest allowed value is larger, as the spring does.
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    const std::string p = path + "." + key;
    if (!it->is_number()) {
      warn(p, "expected a number, got " + typeName(*it) + "; using " + fmt(fallback));
      return fallback;
    }
    const double v = it->get<double>();
    // The finite test is needed because NaN would pass both comparisons. The range is checked as a
    // double, before narrowing to float.
    if (!std::isfinite(v) || v < lo || v > hi) {
      warn(p, fmt(static_cast<float>(v)) + " is outside " + fmt(lo) + " .. " + fmt(hi) + "; using " + fmt(fallback));
      return fallback;
    }
    return static_cast<float>(v);
  }

  int integer(const json& obj, const std::string& path, const char* key, int fallback, int lo, int hi) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    const std::string p = path + "." + key;
    // Only numbers written as integers count: 3.0 is stored as a floating-point number and is
    // refused.
    if (!it->is_number_integer() && !it->is_number_unsigned()) {
      warn(p, "expected a whole number, got " + typeName(*it) + "; using " + std::to_string(fallback));
      return fallback;
    }
    // Checked in the wide type before narrowing, so 5000000000 is reported as out of range and
    // does not wrap into some valid int.
    const long long v = it->get<long long>();
    if (v < lo || v > hi) {
      warn(p, std::to_string(v) + " is outside " + std::to_string(lo) + " .. " + std::to_string(hi) + "; using " + std::to_string(fallback));
      return fallback;
    }
    return static_cast<int>(v);
  }

  bool boolean(const json& obj, const std::string& path, const char* key, bool fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    // No conversion is made: 1 or "true" is refused with a warning.
    if (!it->is_boolean()) {
      warn(path + "." + key, "expected true or false, got " + typeName(*it) + "; using " + (fallback ? "true" : "false"));
      return fallback;
    }
    return it->get<bool>();
  }

  // A string; nullopt-like empty result with a warning when present but not a string.
  bool text(const json& obj, const std::string& path, const char* key, std::string& out, bool required) {
    // On false, out is left untouched and the caller chooses the substitute. Only a required text
    // is refused for being empty; an optional "" is accepted and returned as it is.
    auto it = obj.find(key);
    if (it == obj.end()) {
      if (required) warn(path + "." + key, "missing");
      return false;
    }
    if (!it->is_string() || (required && it->get<std::string>().empty())) {
      warn(path + "." + key, it->is_string() ? "must not be empty" : "expected a string, got " + typeName(*it));
      return false;
    }
    out = it->get<std::string>();
    return true;
  }

  // [r, g, b] or [r, g, b, a], each 0..1.
  template <class V>
  V colour(const json& obj, const std::string& path, const char* key, V fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    // The size is settled first, and each element must be a number before its value is read, since
    // get<double>() throws on a string.
    const bool sized = it->is_array() && (it->size() == 3 || it->size() == 4);
    bool good = sized;
    if (sized)
      for (const auto& c : *it) good = good && c.is_number() && c.get<double>() >= 0.0 && c.get<double>() <= 1.0;
    if (!good) {
      warn(path + "." + key, "expected a colour [red, green, blue] or [red, green, blue, alpha] with values 0 .. 1");
      return fallback;
    }
    // Starting from the fallback settles the alpha: [1, 0, 0] for a four-part colour keeps the
    // fallback's alpha, while a fourth value given for a three-part colour is dropped.
    V out = fallback;
    for (int i = 0; i < V::length() && i < static_cast<int>(it->size()); ++i) out[i] = (*it)[static_cast<std::size_t>(i)].get<float>();
    return out;
  }

  template <class E, std::size_t N>
  E choice(const json& obj, const std::string& path, const char* key, E fallback, const std::array<std::pair<E, std::string_view>, N>& table) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    std::vector<std::string_view> names;
    for (const auto& [e, n] : table) names.push_back(n);
    // A match needs the exact spelling. Anything else falls through to the warning, which lists
    // every accepted word and, for a string, the closest one.
    if (it->is_string())
      for (const auto& [e, n] : table)
        if (n == it->get<std::string>()) return e;
    std::string list;
    for (auto n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    const std::string got = it->is_string() ? "'" + it->get<std::string>() + "'" : typeName(*it);
    warn(path + "." + key, "expected one of " + list + ", got " + got + (it->is_string() ? suggestion(it->get<std::string>(), names) : "") +
                               "; using " + nameOf(fallback, table));
    return fallback;
  }

 private:
  template <class E, std::size_t N>
  static std::string nameOf(E e, const std::array<std::pair<E, std::string_view>, N>& table) {
    for (const auto& [x, n] : table)
      if (x == e) return std::string(n);
    return "";
  }
  static std::string fmt(float v) {
    // A stream prints 0.33 as "0.33", where std::to_string would give "0.330000".
    std::ostringstream s;
    s << v;
    return s.str();
  }
  std::string file_;
  std::vector<std::string>& warnings_;
};

// out arrives holding the defaults and each value serves as its own fallback, so the data may give
// just the prices it wants to change.
void readShop(Reader& r, const json& shop, ShopPrices& out) {
  const std::string path = "shop";
  if (!shop.is_object()) {
    r.warn(path, "expected an object; using the default shop prices");
    return;
  }
  r.unknownKeys(shop, path, {"engineCap", "brakeCap", "speedCap", "kits", "aftermarket"});
  out.engineCap = r.integer(shop, path, "engineCap", out.engineCap, 0, 100);
  out.brakeCap = r.integer(shop, path, "brakeCap", out.brakeCap, 0, 100);
  out.speedCap = r.integer(shop, path, "speedCap", out.speedCap, 0, 100);
  if (auto k = shop.find("kits"); k != shop.end()) {
    const std::string kp = path + ".kits";
    // A malformed kits block costs only the kit prices; the aftermarket list below is still read.
    if (!k->is_object()) {
      r.warn(kp, "expected an object; using the default kit prices");
    } else {
      r.unknownKeys(*k, kp, {"turbo", "nos", "flame", "penumatic", "smoke"});
      out.turbo = r.integer(*k, kp, "turbo", out.turbo, 0, 100000000);
      out.nos = r.integer(*k, kp, "nos", out.nos, 0, 100000000);
      out.flame = r.integer(*k, kp, "flame", out.flame, 0, 100000000);
      out.penumatic = r.integer(*k, kp, "penumatic", out.penumatic, 0, 100000000);
      out.smoke = r.integer(*k, kp, "smoke", out.smoke, 0, 100000000);
    }
  }
  if (auto a = shop.find("aftermarket"); a != shop.end()) {
    const std::string ap = path + ".aftermarket";
    if (!a->is_array()) {
      r.warn(ap, "expected a list; using the default part prices");
    } else {
      for (std::size_t i = 0; i < a->size(); ++i) {
        const json& e = (*a)[i];
        const std::string ep = ap + "[" + std::to_string(i) + "]";
        if (!e.is_object()) {
          r.warn(ep, "expected an object, got " + typeName(e) + "; left out");
          continue;
        }
        r.unknownKeys(e, ep, {"key", "unitPrice", "rowLength"});
        // Each entry starts from Part's own defaults, not from the price already in out: a known
        // key given without a unitPrice costs 500.
        ShopPrices::Part p;
        if (!r.text(e, ep, "key", p.key, true)) continue;
        // Keys outside the fixed list of parts are left out, so out gets no part under a misspelt
        // name.
        if (std::find(kAftermarketParts.begin(), kAftermarketParts.end(), p.key) == kAftermarketParts.end()) {
          r.warn(ep + ".key", "'" + p.key + "' is not an aftermarket part" + suggestion(p.key, kAftermarketParts) + "; left out");
          continue;
        }
        p.unitPrice = r.integer(e, ep, "unitPrice", p.unitPrice, 0, 100000000);
        p.rowLength = r.integer(e, ep, "rowLength", p.rowLength, 1, 50);
        // An entry replaces the part with the same key in place, which keeps the list's order and
        // one part per key; if the data repeats a key, the last entry wins. Casting away const is
        // valid because out itself is not const.
        if (auto* old = const_cast<ShopPrices::Part*>(out.part(p.key))) *old = p;
        else out.aftermarket.push_back(p);
      }
    }
  }
}

// [SECTION] one car, section by section

// The suspension block as read: travel, spring, damper, target position (0 for spring and damper:
// derived from the mass).
struct Suspension {
  float travel = 0.2f, spring = 0.0f, damper = 0.0f, target = 0.5f;
};

// Name, template, logo, price and currency; false when the car has no template or name.
bool readIdentity(Reader& r, const json& e, const std::string& path, CarInfo& car) {
  // Both names are read before either is judged, so a car lacking both gets both warnings in one
  // run.
  const bool hasTemplate = r.text(e, path, "template", car.templateName, true);
  const bool hasName = r.text(e, path, "carName", car.carName, true);
  if (!hasTemplate || !hasName) {
    r.warn(path, "the car is left out (it needs a template and a carName)");
    return false;
  }
  // A missing or mistyped display name falls back to the carName, and a logo to a name made from
  // it: carName "Pride" gives "Logo_Pride". This is why the carName has to be read first.
  if (!r.text(e, path, "displayName", car.displayName, false)) car.displayName = car.carName;
  if (!r.text(e, path, "logo", car.logo, false)) car.logo = "Logo_" + car.carName;

  car.price = r.integer(e, path, "price", 0, 0, 100000000);
  if (auto c = e.find("currency"); c != e.end()) {
    // Without a currency, or with one that is refused, payWithGem stays false and the price is in
    // coins.
    if (c->is_string() && (*c == "coins" || *c == "gems")) car.payWithGem = *c == "gems";
    else r.warn(path + ".currency", "expected \"coins\" or \"gems\"; using coins");
  }
  car.tuningPrice = r.integer(e, path, "tuningPrice", car.tuningPrice, 0, 100000000);
  car.look.style = r.choice(e, path, "style", BodyStyle::Sedan, kStyles);
  return true;
}

// Mass, measures, wheels and the drivetrain's figures.
void readBody(Reader& r, const json& e, const std::string& path, CarInfo& car) {
  vehicle::VehicleFigures& f = car.figures;
  // Mass and measures come first because later fallbacks are computed from them.
  f.mass = r.number(e, path, "mass", 1400.0f, 300.0f, 20000.0f);
  const float length = r.number(e, path, "length", 4.4f, 2.0f, 14.0f);
  const float width = r.number(e, path, "width", 1.8f, 1.0f, 3.0f);
  const float height = r.number(e, path, "height", 1.4f, 0.8f, 4.0f);
  f.dimensions = {width, height, length};
  // The default shrinks for short cars: a 4.4 m length gives 2.7 m, a 4.0 m length 4.0 * 0.62 =
  // 2.48 m.
  car.wheelbase = r.number(e, path, "wheelbase", std::min(2.7f, length * 0.62f), 1.2f, 10.0f);
  // The range alone cannot catch this: 5 m is an allowed wheelbase, but not on a 4.4 m car, which
  // then gets 2.64 m.
  if (car.wheelbase >= length) {
    r.warn(path + ".wheelbase", "must be shorter than the length; using 60% of it");
    car.wheelbase = length * 0.6f;
  }
  car.track = r.number(e, path, "track", std::min(1.55f, width * 0.86f), 0.8f, 3.0f);
  // The same kind of check across the car: a 1.9 m track on a 1.8 m wide body becomes 1.548 m.
  if (car.track >= width) {
    r.warn(path + ".track", "must be narrower than the width; using 86% of it");
    car.track = width * 0.86f;
  }
  car.wheelRadius = r.number(e, path, "wheelRadius", 0.33f, 0.15f, 0.8f);
  car.extraAxle = r.number(e, path, "extraAxle", 0.0f, 0.0f, 4.0f);
  f.maxSpeed = r.number(e, path, "maxSpeed", 200.0f, 10.0f, 400.0f);
  f.maxEngineTorque = r.number(e, path, "maxEngineTorque", 300.0f, 50.0f, 50000.0f);
  // The default follows the car's weight and wheel size: 1400 kg on 0.33 m wheels gives 3 * 1400 *
  // 0.33 = 1386.
  f.brakeTorque = r.number(e, path, "brakeTorque", 3.0f * f.mass * car.wheelRadius, 0.0f, 50000.0f);
  f.maxEngineRPM = r.number(e, path, "maxEngineRPM", 7000.0f, 1500.0f, 20000.0f);
  f.drivetrain = r.choice(e, path, "drivetrain", vehicle::Drivetrain::RWD, kDrivetrains);
  f.fuelCapacity = r.number(e, path, "fuelCapacity", 60.0f, 5.0f, 500.0f);
  f.tcs = r.boolean(e, path, "tcs", true);  // every car leaves the showroom with traction control
}

Suspension readSuspension(Reader& r, const json& e, const std::string& path) {
  Suspension out;
  auto s = e.find("suspension");
  if (s == e.end()) return out;
  const std::string sp = path + ".suspension";
  if (!s->is_object()) {
    r.warn(sp, "expected an object; using the default suspension");
    return out;
  }
  r.unknownKeys(*s, sp, {"distance", "spring", "damper", "targetPosition"});
  out.travel = r.number(*s, sp, "distance", out.travel, 0.05f, 1.0f);
  // 0 lies below the smallest allowed spring and damper, so it can only mean that no usable value
  // was given; buildFigures then derives one from the mass.
  out.spring = r.number(*s, sp, "spring", 0.0f, 1000.0f, 1000000.0f);
  out.damper = r.number(*s, sp, "damper", 0.0f, 100.0f, 100000.0f);
  out.target = r.number(*s, sp, "targetPosition", out.target, 0.0f, 1.0f);
  return out;
}

// The declared 0-100 km/h time, the gear ratios and the final drive.
void readGearing(Reader& r, const json& e, const std::string& path, CarInfo& car) {
  // Kept on the car record; nothing here derives the gears or the torque from it.
  car.zeroToHundred = r.number(e, path, "zeroToHundred", car.zeroToHundred, 1.0f, 60.0f);
  // Stored as 0 when missing or refused, which no accepted value can be, as those start at 0.5.
  car.figures.finalDrive = r.number(e, path, "finalDrive", 0.0f, 0.5f, 12.0f);
  auto g = e.find("gearRatios");
  if (g == e.end()) return;
  std::vector<float> ratios;
  // The list is taken whole or not at all: one bad ratio leaves the default gears in place, so
  // default and given gears never mix.
  bool good = g->is_array() && !g->empty() && g->size() <= 10;
  for (std::size_t i = 0; good && i < g->size(); ++i) {
    const json& x = (*g)[i];
    // Each ratio must be strictly below the one before: 3.5, 2.1, 1.4 passes, while 3.5, 3.5 is
    // refused.
    good = x.is_number() && x.get<double>() > 0.2 && x.get<double>() < 8.0 && (ratios.empty() || x.get<float>() < ratios.back());
    if (good) ratios.push_back(x.get<float>());
  }
  if (good) car.figures.gearRatios = std::move(ratios);
  else r.warn(path + ".gearRatios", "expected 1 to 10 falling ratios between 0.2 and 8; using the default gears");
}

// Where the weight sits: the centre of mass height (m above the body's centre) and the share of
// the weight on the front axle.
struct Balance {
  float height = 0.0f;
  float front = 0.5f;
};

// Grip, steering, roll and drag, and the balance of the weight.
Balance readHandling(Reader& r, const json& e, const std::string& path, vehicle::VehicleFigures& f) {
  // Relies on readBody having set the dimensions: the default centre of mass and its limits are
  // fractions of the body height.
  const float height = f.dimensions.y;
  // The same default height as in buildFigures, -0.252 m for a 1.4 m body, with the weight split
  // evenly between the axles.
  Balance b{-0.18f * height, 0.5f};
  auto h = e.find("handling");
  if (h == e.end()) return b;
  const std::string hp = path + ".handling";
  if (!h->is_object()) {
    r.warn(hp, "expected an object; using the default handling");
    return b;
  }
  r.unknownKeys(*h, hp, {"tyreGrip", "rearGrip", "steerSpeed", "maxSteerAngle", "highSpeedSteerAngle", "antiRoll",
                         "rollInfluence", "pitchInfluence", "centerOfMassHeight", "frontWeight", "dragCoefficient"});
  f.tyreGrip = r.number(*h, hp, "tyreGrip", f.tyreGrip, 0.3f, 2.5f);
  f.rearGrip = r.number(*h, hp, "rearGrip", f.rearGrip, 0.5f, 1.5f);
  f.steerSpeed = r.number(*h, hp, "steerSpeed", f.steerSpeed, 0.5f, 10.0f);
  f.maxSteerAngle = r.number(*h, hp, "maxSteerAngle", f.maxSteerAngle, 10.0f, 60.0f);
  f.highSpeedSteerAngle = r.number(*h, hp, "highSpeedSteerAngle", f.highSpeedSteerAngle, 2.0f, 40.0f);
  f.antiRoll = r.number(*h, hp, "antiRoll", f.antiRoll, 0.0f, 200000.0f);
  f.rollInfluence = r.number(*h, hp, "rollInfluence", f.rollInfluence, 0.0f, 1.0f);
  f.pitchInfluence = r.number(*h, hp, "pitchInfluence", f.pitchInfluence, 0.0f, 1.0f);
  f.dragCoefficient = r.number(*h, hp, "dragCoefficient", f.dragCoefficient, 0.0f, 5.0f);
  // Measured from the body's centre and kept within the body: a 1.4 m height allows -0.7 to 0.7 m.
  b.height = r.number(*h, hp, "centerOfMassHeight", b.height, -0.5f * height, 0.5f * height);
  b.front = r.number(*h, hp, "frontWeight", b.front, 0.3f, 0.7f);
  return b;
}

// The centre of mass where the balance puts it, and the brakes shared between the axles the way
// the weight is when stopping at nearly all the tyres give, so neither axle locks long before the other.
void placeWeight(CarInfo& car, const Balance& b) {
  // Must run after buildFigures, which makes the wheels averaged here and sets a centre of mass
  // that this replaces.
  vehicle::VehicleFigures& f = car.figures;
  float front = 0.0f, rear = 0.0f, ground = 0.0f;
  int fronts = 0, rears = 0;
  for (const auto& w : f.wheels) {
    (w.front ? front : rear) += w.mount.z;
    ++(w.front ? fronts : rears);
    // The road's height in the body frame with the springs at their target position. The last
    // wheel's value is used, which is enough because buildFigures gives all wheels the same mount
    // height, travel and radius: -0.22 - 0.2 * 0.5 - 0.33 = -0.65 m.
    ground = w.mount.y - w.suspensionDistance * (1.0f - w.targetPosition) - w.radius;
  }
  f.centerOfMass.y = b.height;
  // Without both axles the averages would divide by zero; then only the height is set.
  if (fronts == 0 || rears == 0) return;
  front /= static_cast<float>(fronts);
  // With two rear axles this is the midpoint between them, so the weight is balanced about the
  // pair.
  rear /= static_cast<float>(rears);
  // With axles at -1.35 and 1.35 and 0.6 of the weight in front, z = 1.35 - 0.6 * 2.7 = -0.27,
  // ahead of the middle since -z is forward.
  f.centerOfMass.z = rear - b.front * (rear - front);
  // (the share of the weight that moves forward is what the braking forces' height passes to the springs)
  const float transfer = 0.95f * f.tyreGrip * std::clamp(f.pitchInfluence, 0.0f, 1.0f) * (b.height - ground) / (rear - front);
  // With the centre of mass at -0.252 m, the ground at -0.65 m, a 2.7 m wheelbase, and grip and
  // pitch influence both 1, the transfer is about 0.14, so an even balance brakes 64% in front.
  // The clamp keeps the front share from 50% to 80%.
  f.frontBrakeShare = std::clamp(b.front + transfer, 0.5f, 0.8f);
}

void readLook(Reader& r, const json& e, const std::string& path, CarLook& look) {
  // Each colour stands alone: one that is missing or refused keeps its CarLook default while the
  // others are still taken.
  look.paint = r.colour(e, path, "paint", look.paint);
  look.rim = r.colour(e, path, "rim", look.rim);
  look.trim = r.colour(e, path, "trim", look.trim);
  look.interior = r.colour(e, path, "interior", look.interior);
  look.headlight = r.colour(e, path, "headlight", look.headlight);
  look.rearLight = r.colour(e, path, "rearLight", look.rearLight);
  look.lightWire = r.colour(e, path, "lightWire", look.lightWire);
}

// The part slots the car offers, and its fitted extras (siren, roof siren, smoke, pneumatics).
void readSlotsAndExtras(Reader& r, const json& e, const std::string& path, CarInfo& car) {
  if (auto s = e.find("slots"); s != e.end()) {
    const std::string sp = path + ".slots";
    if (!s->is_array()) {
      r.warn(sp, "expected a list of slot names; the car offers no part slots");
    } else {
      for (std::size_t i = 0; i < s->size(); ++i) {
        const json& n = (*s)[i];
        const std::string np = sp + "[" + std::to_string(i) + "]";
        // A bad entry loses only itself, and a slot listed twice just sets the same flag again.
        // The known names include the catalogue's further flags, not only the built-in ones.
        if (!n.is_string()) r.warn(np, "expected a slot name, got " + typeName(n));
        else if (slotIndex(n.get<std::string>()) < 0)
          r.warn(np, "'" + n.get<std::string>() + "' is not a part slot" + suggestion(n.get<std::string>(), slotNames()) + "; ignored");
        else car.slots.set(n.get<std::string>(), true);
      }
    }
  }
  // Without an extras block all four stay off.
  if (auto x = e.find("extras"); x != e.end()) {
    const std::string xp = path + ".extras";
    if (!x->is_object()) {
      r.warn(xp, "expected an object; no extras fitted");
    } else {
      r.unknownKeys(*x, xp, {"siren", "sirenRoof", "smoke", "penumatic"});
      car.siren = r.boolean(*x, xp, "siren", false);
      car.sirenRoof = r.boolean(*x, xp, "sirenRoof", false);
      car.smoke = r.boolean(*x, xp, "smoke", false);
      car.penumatic = r.boolean(*x, xp, "penumatic", false);
    }
  }
}

// One car; false when it has to be left out.
bool readCar(Reader& r, const json& e, const std::string& path, CarInfo& car) {
  if (!e.is_object()) {
    r.warn(path, "expected an object, got " + typeName(e) + "; the car is left out");
    return false;
  }
  // A key that a reader below starts to use has to be added here too, or it would be reported as
  // ignored although it is read.
  r.unknownKeys(e, path,
                {"template", "carName", "displayName", "logo", "price", "currency", "tuningPrice", "style", "mass", "length", "width",
                 "height", "wheelbase", "track", "wheelRadius", "extraAxle", "maxSpeed", "maxEngineTorque", "brakeTorque", "maxEngineRPM",
                 "drivetrain", "suspension", "fuelCapacity", "tcs", "zeroToHundred", "gearRatios", "finalDrive", "handling", "paint", "rim", "trim", "interior", "headlight", "rearLight", "lightWire",
                 "slots", "extras"});
  // Identity goes first so that a car about to be dropped does not also fill the log with warnings
  // about its other values.
  if (!readIdentity(r, e, path, car)) return false;
  readBody(r, e, path, car);
  const Suspension s = readSuspension(r, e, path);
  readGearing(r, e, path, car);
  const Balance balance = readHandling(r, e, path, car.figures);
  readLook(r, e, path, car.look);
  readSlotsAndExtras(r, e, path, car);
  // Comes after all the readers because it needs the mass, the measures and the headlight colour;
  // placeWeight in turn needs its wheels along with the grip and balance from readHandling.
  buildFigures(car, s.travel, s.spring, s.damper, s.target);
  placeWeight(car, balance);
  return true;
}

void defaultShop(ShopPrices& shop) {
  // Matched to kAftermarketParts by position, so a part added there needs its price added here, or
  // the loop would read past the end.
  const int prices[] = {400, 600, 500, 700, 450, 550};
  for (std::size_t i = 0; i < kAftermarketParts.size(); ++i) shop.aftermarket.push_back({std::string(kAftermarketParts[i]), prices[i], 5});
}

}  // namespace

CarTable loadCars(std::string_view jsonText, std::string_view fileName) {
  CarTable table;
  // Added before anything can fail, so every return below hands back a table with index 0 in place
  // and the default shop prices.
  table.cars.emplace_back();  // roster index 0: no car
  defaultShop(table.shop);
  Reader r(fileName, table.warnings);
  json doc;
  try {
    doc = json::parse(jsonText.begin(), jsonText.end());
  } catch (const json::parse_error& e) {
    // e.what() carries the byte position and the reason; the game goes on with an empty roster
    r.warn("", std::string("not valid JSON: ") + e.what());
    return table;
  }
  if (!doc.is_object()) {
    r.warn("", "expected an object with a \"cars\" list at the top");
    return table;
  }
  // "about" is accepted but not read, which leaves room for a note in the data.
  r.unknownKeys(doc, "", {"about", "shop", "cars"});
  // Read before the car list is checked, so the shop prices still count when that list is missing
  // or malformed.
  if (auto s = doc.find("shop"); s != doc.end()) readShop(r, *s, table.shop);
  auto cars = doc.find("cars");
  if (cars == doc.end() || !cars->is_array()) {
    r.warn("cars", cars == doc.end() ? "missing" : "expected a list, got " + typeName(*cars));
    return table;
  }
  std::set<std::string> templates, names;
  for (std::size_t i = 0; i < cars->size(); ++i) {
    // The path gives the position in the file, which runs ahead of the roster index once a car is
    // left out: if cars[0] is dropped, cars[1] becomes roster index 1.
    const std::string path = "cars[" + std::to_string(i) + "]";
    CarInfo car;
    if (!readCar(r, (*cars)[i], path, car)) continue;
    // Both names key saved state: a second car with either name would share the first one's saves.
    if (templates.count(car.templateName)) {
      r.warn(path + ".template", "'" + car.templateName + "' is used by an earlier car; the car is left out");
      continue;
    }
    if (names.count(car.carName)) {
      r.warn(path + ".carName", "'" + car.carName + "' is used by an earlier car; the car is left out");
      continue;
    }
    // Names are recorded only for cars that are kept, so a car left out does not block a later one
    // from using its template or carName.
    templates.insert(car.templateName);
    names.insert(car.carName);
    table.cars.push_back(std::move(car));
  }
  return table;
}

CarTable loadCarsFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // loadCars starts its own empty warning list, so this one is held apart and put into the table
    // afterwards. Parsing an empty car list gives the usual table with the "no car" entry and
    // default shop prices.
    std::vector<std::string> warnings;
    Reader r(path, warnings);
    r.warn("", "cannot be read");
    CarTable table = loadCars("{\"cars\": []}", path);
    table.warnings = std::move(warnings);
    return table;
  }
  std::stringstream text;
  text << in.rdbuf();
  // An empty file gives an empty string here, which loadCars then reports as invalid JSON.
  const std::string s = text.str();
  // Warnings show only the last part of the path: "data/cars.json" appears as "cars.json". A path
  // without a slash is used whole.
  const auto slash = path.find_last_of('/');
  return loadCars(s, slash == std::string::npos ? path : path.substr(slash + 1));
}

const CarTable& builtinCars() {
  // Parsed once, on first use, and kept until the program ends, so pointers from its lookups stay
  // valid. Reading a car's slots loads the catalogue through slotNames, so loading the catalogue
  // must not ask for this table, or its initialisation would re-enter itself.
  static const CarTable table = loadCars(builtinCarsText(), "cars.json");
  return table;
}

}  // namespace kb::content
