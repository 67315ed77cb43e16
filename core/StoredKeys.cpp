/*
 * Composes the texts of stored keys, holds the list that describes them, and checks reads and
 * store traffic against it. A checked read takes its key through find() to the first matching row
 * of that store, and the row's range decides whether the stored value or a fallback comes back.
 * Keys named by data need a helper to admit the name first; only then does find() accept them.
 * Admitted names and refused keys are shared state, each behind its own mutex. Once checkStores()
 * is installed, the stores call back into find() while they are being used.
 */
#include "core/StoredKeys.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/Prefs.h"

namespace kb::keys {

namespace {

// Reserves the full length first, so the two appends need at most one allocation.
std::string join(std::string_view a, std::string_view b) {
  std::string k;
  k.reserve(a.size() + b.size());
  k.append(a).append(b);
  return k;
}

// These labels are never compared with a key. They index the admitted map, so the row in
// buildList() and the helper that admits its names must use the same constant.
constexpr std::string_view kGiftCodeRow = "(gift code)";
constexpr std::string_view kMessageRow = "(server message identifier)";
constexpr std::string_view kBuildNoticeRow = "(build version)";
constexpr std::string_view kCatalogueSlotRow = "(catalogue slot)";
constexpr std::string_view kCatalogueOwnedRow = "(catalogue entry on a car)";

// The names let through by the helpers of keys named by data, by row.
std::mutex namedMutex;
// The outer keys are views of the row constants, which live as long as the program; the names are
// owned copies, because the caller's text may not last. std::less<> lets a string_view be looked
// up without building a string.
std::map<std::string_view, std::set<std::string, std::less<>>> admitted;

// Takes namedMutex itself, and that mutex is not recursive: calling this with the lock already
// held would deadlock.
bool isAdmitted(std::string_view row, std::string_view key) {
  std::lock_guard lock(namedMutex);
  auto it = admitted.find(row);
  return it != admitted.end() && it->second.contains(key);
}

// The levels of an aftermarket part: 0 .. one less than the buttons of its row.
Range partLevels(std::string_view part) {
  // A row of 4 buttons gives levels 0..3. An unknown part or an empty row gives 0..0, so any other
  // stored level reads as 0.
  const content::ShopPrices::Part* p = content::builtinCars().shop.part(part);
  return {0, p ? static_cast<double>(std::max(p->rowLength - 1, 0)) : 0.0, 0};
}

// Row order matters wherever two patterns could fit one key, since findIn() returns the first
// match. The rows hold views and own no text, so a new row needs a literal or another constant
// that outlives the list; a temporary string would dangle.
std::vector<KeyInfo> buildList() {
  using enum Shape;
  constexpr Store P = Store::Prefs, S = Store::Secure;
  constexpr Type I = Type::Int, F = Type::Float, T = Type::String, C = Type::Colour;
  // Limits taken from the car table are computed once, when the list is first built. Both ends of
  // a range are accepted: with an engineCap of 5, a stored level 5 passes and 6 reads as the
  // fallback 0.
  const content::CarTable& cars = content::builtinCars();
  // Figures the set-up loads without a limit of the vehicle's own: the handling editor's ranges
  // (whose sliders write them), wide enough for every car template. Top speed, brake and engine
  // torque, the shift point and the clutch are limited by their setters; a read only needs them finite.
  constexpr Range camber{-8, 8, 0}, travel{0, 1, 0}, spring{0, 100000, 0}, damper{0, 10000, 0};
  constexpr Range cutoff{0, 10000, 0}, inertia{0, 1, 0};
  // Used by the colour rows for each of their four channels, since a channel key resolves to the
  // row of its colour.
  constexpr Range unit{0, 1, 0};  // a colour channel, a reflectivity, a transparency
  std::vector<KeyInfo> l = {
      // the wallet and start-up
      {Coins, Fixed, S, I, "core", "coin balance"},
      {Gems, Fixed, S, I, "core", "gem balance"},
      {CoinsText, Fixed, S, T, "core", "the coin balance as text, snapshot when the start scene starts"},
      {GemsText, Fixed, S, T, "core", "the gem balance as text, snapshot when the start scene starts"},
      {FirstStartBase, PerUser, S, I, "core", "1 once the starting coins and gems were granted"},
      {TotalScoresBase, PerUser, S, I, "world", "total drift score, whole points"},
      {UserName, Fixed, S, T, "core", "the per-user key suffix; never written, so it reads empty"},
      // experience and level
      {LevelBase, PerUser, S, I, "core", "the player's level; 0 for a new player"},
      {LevelXpBase, PerUser, S, I, "core", "points collected toward the next level (missions and races add to it)"},
      {LevelMaxXpBase, PerUser, S, I, "core", "points the next level needs: 1000, then 1000 more at every level"},
      {LevelStarted, Fixed, S, I, "core", "1 once the first level threshold was set"},
      // the profile
      {ProfileName, Fixed, S, T, "core", "the name the player typed (any text); never part of a key"},
      {ProfileNamed, Fixed, S, I, "core", "1 once a name was stored; until then the profile shows \"Guest Player\""},
      {ProfilePicture, Fixed, S, I, "core", "index of the chosen avatar"},
      // the garage
      {SelectedCar, Fixed, S, I, "garage", "roster index of the car to drive; 0: none chosen yet (the welcome flow)",
       {0, static_cast<double>(cars.count()), 0}},
      {RosterMoved, Fixed, P, I, "garage", "1 once a selection from before the car inserted at index 23 was moved up"},
      {TrafficCars, Fixed, S, I, "garage", "number of traffic cars in the city, from the start panel's slider",
       {0, kTrafficCarsMax, 5}},
      // the settings panel (garage and city)
      {GraphicsQuality, Fixed, P, I, "garage", "graphics quality level index; 1 after the first start; a level the engine lacks changes nothing"},
      {QualityDefaultSet, Fixed, S, I, "garage", "1 once the graphics quality default was stored"},
      {TrafficSetting, Fixed, S, I, "garage", "traffic: 1 off, any other value on"},
      {TimeOfDay, Fixed, S, I, "garage", "time of day: 0 day, 1 night, 2 noon, 3 rainy afternoon"},
      {SoundOff, Fixed, P, I, "garage", "1: game sound off, 0: on"},
      {CameraDefaultsSet, Fixed, S, I, "garage", "1 once the camera and traffic defaults were stored"},
      {CameraHeight, Fixed, P, F, "garage", "chase camera height, m; 2 after the first start", {1, 5, 2}},  // its slider's range
      {CameraDistance, Fixed, P, F, "garage", "chase camera distance, m; 6 after the first start", {3, 14, 6}},
      {GearType, Fixed, S, I, "garage", "gearbox: 1 manual, 0 and 2 automatic"},
      {ControlType, Fixed, S, I, "garage", "steering: 0 touch buttons, 1 tilt, 2 steering wheel, 3 joystick; others change nothing"},
      {DriveType, Fixed, S, I, "garage", "driving-behaviour preset index (content/settings.json driveTypes); others change nothing"},
      {GasType, Fixed, S, I, "garage", "gas control: 1 gradual pedal, any other value the plain button"},
      {"", PerCar, S, I, "tuning", "ownership of the car: 1 owned (the key is the car name alone)"},
      // levels and kits of each car
      {EngineBase, PerCar, S, I, "tuning", "engine tuning level", {0, static_cast<double>(cars.shop.engineCap), 0}},
      {BrakeBase, PerCar, S, I, "tuning", "brake tuning level", {0, static_cast<double>(cars.shop.brakeCap), 0}},
      {SpeedBase, PerCar, S, I, "tuning", "top-speed tuning level", {0, static_cast<double>(cars.shop.speedCap), 0}},
      {SmokeKitBase, PerCar, S, I, "tuning", "1: the smoke kit is installed"},
      {PenumaticKitBase, PerCar, S, I, "tuning", "1: the pneumatics kit is installed"},
      // the vehicle set-up, under the vehicle object's name
      {setup::FuelTank, PerVehicle, P, F, "tuning", "fuel in the tank, litres (its reader checks it against the car's tank)", {0, HUGE_VAL, 0}},
      {setup::Turbo, PerVehicle, P, I, "tuning", "turbo fitted, 0/1"},
      {setup::Nos, PerVehicle, P, I, "tuning", "nitrous fitted, 0/1"},
      {setup::ExhaustFlame, PerVehicle, P, I, "tuning", "exhaust flames fitted, 0/1"},
      {setup::RevLimiter, PerVehicle, P, I, "tuning", "rev limiter on, 0/1"},
      {setup::CounterSteering, PerVehicle, P, I, "tuning", "counter-steering assist on, 0/1"},
      {setup::FrontCamber, PerVehicle, P, F, "tuning", "front camber, degrees", camber},
      {setup::RearCamber, PerVehicle, P, F, "tuning", "rear camber, degrees", camber},
      {setup::FrontSuspensionsDistance, PerVehicle, P, F, "tuning", "front suspension travel, m", travel},
      {setup::RearSuspensionsDistance, PerVehicle, P, F, "tuning", "rear suspension travel, m", travel},
      {setup::FrontSuspensionsSpring, PerVehicle, P, F, "tuning", "front spring force", spring},
      {setup::RearSuspensionsSpring, PerVehicle, P, F, "tuning", "rear spring force", spring},
      {setup::FrontSuspensionsDamper, PerVehicle, P, F, "tuning", "front damper", damper},
      {setup::RearSuspensionsDamper, PerVehicle, P, F, "tuning", "rear damper", damper},
      {setup::MaximumSpeed, PerVehicle, P, F, "tuning", "top speed, km/h, without the aftermarket parts' bonus"},
      {setup::MaximumBrake, PerVehicle, P, F, "tuning", "brake torque"},
      {setup::MaximumTorque, PerVehicle, P, F, "tuning", "engine torque"},
      {setup::MaxEngineRpm, PerVehicle, P, F, "tuning", "engine cut-off, rpm", cutoff},
      {setup::GearShiftingThreshold, PerVehicle, P, F, "tuning", "gear shifting threshold"},
      {setup::ClutchingThreshold, PerVehicle, P, F, "tuning", "clutch inertia"},
      {setup::EngineInertia, PerVehicle, P, F, "tuning", "engine inertia", inertia},
      {setup::WheelsSmokeColor, PerVehicle, P, C, "tuning", "tyre smoke colour", unit},
      {setup::HeadlightsColor, PerVehicle, P, C, "tuning", "headlight colour", unit},
      {setup::DaylightsColor, PerVehicle, P, C, "tuning", "daylight colour", unit},
  };
  // the look hub of each car object
  l.push_back({DirtLevelBase, VehicleAfter, S, F, "customization", "dirt level of the car object, 0 clean .. 400",
               {-10, 410, 0}});  // the wash may leave it a step below 0, the last step of dirt a little over 400
  l.push_back({CarPlateBase, VehicleAfter, S, T, "customization", "plate text of the car object, as shaped for display"});
  // The bound is the float kSpacerMax widened to double, as a stored float is when it is compared,
  // so a spacer at the very end of the slider still passes.
  l.push_back({FrontSpacer, PerVehicle, P, F, "customization", "front wheel spacer, m, both front wheels", {0, kSpacerMax, 0}});
  l.push_back({RearSpacer, PerVehicle, P, F, "customization", "rear wheel spacer, m, both rear wheels", {0, kSpacerMax, 0}});
  // the paint, under the car's material names ("Nasim_BodyMat"): per car model
  l.push_back({paint::Red, PerVehicle, S, F, "customization", "red of a car material's paint (main or specular colour)", unit});
  l.push_back({paint::Green, PerVehicle, S, F, "customization", "green of a car material's paint", unit});
  l.push_back({paint::Blue, PerVehicle, S, F, "customization", "blue of a car material's paint", unit});
  l.push_back({paint::Smoothness, PerVehicle, S, F, "customization", "reflectivity of a car material", unit});
  l.push_back({paint::Transparency, PerVehicle, S, F, "customization", "transparency of a car material: the alpha of its main colour", unit});
  // Here the suffix completes the key. "Nasim_DashboardMat" matches this row, while
  // "Nasim_DashboardMat_Red" ends differently and goes to the red row.
  l.push_back({paint::FirstStart, PerVehicle, S, I, "customization", "1 once the paint defaults of the car model were written"});
  // the car's sticker list: the holder's name + the car + the user suffix (read empty, so the row is per car)
  l.push_back({StickerListBase, PerCar, P, T, "customization", "the car's stickers as JSON {\"list\": [...]}, stored by the sticker shop's buy button"});
  // Each part name is the literal of its own per-car row, with a level range from that part's
  // button count. A part added to kAftermarketParts gets its row here without further edits.
  for (std::string_view part : content::kAftermarketParts)
    l.push_back({part, PerCar, S, I, "tuning", "aftermarket part level (the part's name is its literal)", partLevels(part)});
  // online: the social page, and keys named by server data or the scene
  l.push_back({VisitedTelegram, Fixed, S, I, "online", "1 once the Telegram button of the social page was pressed"});
  l.push_back({VisitedInstagram, Fixed, S, I, "online", "1 once the Instagram button of the social page was pressed"});
  // The rows of shape Named match nothing until a helper has admitted a name in this run, even if
  // the store already holds that key from an earlier one.
  l.push_back({kGiftCodeRow, Named, S, I, "online", "1 once that gift code was redeemed on this device (the key is the code)"});
  l.push_back({kMessageRow, Named, S, I, "online", "1 once the server message with that identifier was shown (the key is the identifier)"});
  l.push_back({kBuildNoticeRow, Named, P, I, "online", "1 once the update notice of that build was shown (the key is the scene's version text)"});
  // the workshop's part catalogues
  l.push_back({kCatalogueSlotRow, Named, S, I, "customization", "index of the catalogue entry fitted in a slot of a car, or at one mount marker of it"});
  l.push_back({kCatalogueOwnedRow, Named, S, I, "customization", "1 once that catalogue entry was bought for that car"});
  return l;
}

// The empty name is turned down first, so a bare literal such as "Engine" does not count as a
// per-car key.
bool isCarName(std::string_view name) { return !name.empty() && content::builtinCars().byCarName(name) != nullptr; }

// Tells whether a key fits one row, whatever its store. Colour rows expect the key with its
// channel suffix already cut off, which findIn() does.
bool matches(const KeyInfo& k, std::string_view key) {
  switch (k.shape) {
    case Shape::Fixed: return key == k.text;
    case Shape::PerUser:  // the base, then the user suffix as it is stored now
      // The prefix is tested first so that the store is read only for likely keys. That also ends
      // the recursion under checkStores(): this read makes the watch look up "UserName", which
      // starts with no per-user literal and is found as a fixed key. "LevelXp" does not fall to
      // the "Level" row unless the stored user name is "Xp".
      return key.starts_with(k.text) && key.substr(k.text.size()) == SecurePrefs::GetString(UserName);
    // The ownership row has an empty literal, so there the whole key must be a car name.
    case Shape::PerCar: return key.starts_with(k.text) && isCarName(key.substr(k.text.size()));
    // Only the suffix and a non-empty name before it are tested; the name itself is not looked up.
    // "Car1(Clone)Turbo" fits, and so would "xTurbo", but "Turbo" alone does not.
    case Shape::PerVehicle: return key.size() > k.text.size() && key.ends_with(k.text);
    case Shape::Named: return isAdmitted(k.text, key);
    case Shape::VehicleAfter:  // a car object's name is its template's followed by "(Clone)"
      // The 7 is the length of "(Clone)". "DirtLvlCar1(Clone)" has 18 characters against 7 + 7 =
      // 14 and passes; "DirtLvl(Clone)" has exactly 14, so no object name, and fails.
      return key.size() > k.text.size() + 7 && key.starts_with(k.text) && key.ends_with("(Clone)");
  }
  return false;
}

std::mutex seenMutex;
std::set<std::string> seen;

// Throws on each call but logs only the first time a store and key pair is seen. The same key
// refused in both stores gives two entries, because the store's name is part of the text.
void refuse(Store store, std::string_view key) {
  const std::string what = std::string(storeName(store)) + ": " + std::string(key);
  bool first = false;
  {
    // The lock covers the insert alone; logging and throwing happen after it is released.
    std::lock_guard lock(seenMutex);
    first = seen.insert(what).second;
  }
  const std::string message = "stored key \"" + std::string(key) + "\" of " + std::string(storeName(store)) +
                              " is not in the key list (core/StoredKeys)";
  if (first) log::line(message);
  throw std::logic_error(message);
}

}  // namespace

// [SECTION] composing keys

std::string firstStart() { return join(FirstStartBase, SecurePrefs::GetString(UserName)); }
// The user suffix is read at the moment of composing, as matches() reads it when checking. A key
// kept across a change of the stored name would no longer match its row.
std::string totalScores() { return join(TotalScoresBase, SecurePrefs::GetString(UserName)); }
std::string level() { return join(LevelBase, SecurePrefs::GetString(UserName)); }
std::string levelXp() { return join(LevelXpBase, SecurePrefs::GetString(UserName)); }
std::string levelMaxXp() { return join(LevelMaxXpBase, SecurePrefs::GetString(UserName)); }
std::string carOwned(std::string_view carName) { return std::string(carName); }
std::string engineLevel(std::string_view carName) { return join(EngineBase, carName); }
std::string brakeLevel(std::string_view carName) { return join(BrakeBase, carName); }
std::string speedLevel(std::string_view carName) { return join(SpeedBase, carName); }
std::string smokeKit(std::string_view carName) { return join(SmokeKitBase, carName); }
std::string penumaticKit(std::string_view carName) { return join(PenumaticKitBase, carName); }
std::string partLevel(content::AftermarketPart part, std::string_view carName) {
  return join(content::aftermarketName(part), carName);
}
// The name comes first here, while dirtLevel() and carPlate() put the literal first. For a colour
// suffix the result is not yet a key: one of kColourChannels must still be added.
std::string vehicleKey(std::string_view vehicleName, std::string_view suffix) { return join(vehicleName, suffix); }
std::string dirtLevel(std::string_view vehicleName) { return join(DirtLevelBase, vehicleName); }
std::string carPlate(std::string_view vehicleName) { return join(CarPlateBase, vehicleName); }

// [SECTION] the list

std::span<const KeyInfo> all() {
  // Built on the first call and never changed afterwards, so the span and the KeyInfo pointers
  // that find() returns stay valid until the program ends.
  static const std::vector<KeyInfo> list = buildList();
  return list;
}

namespace {
// Returns the first fitting row of that store. Without withNamed it skips the rows of admitted
// names, which isListed() depends on.
const KeyInfo* findIn(Store store, std::string_view key, bool withNamed) {
  for (const KeyInfo& k : all()) {
    if (k.store != store || (!withNamed && k.shape == Shape::Named)) continue;
    // A colour is stored only as its channels: "Car1(Clone)_HeadlightsColor_r" loses its last two
    // characters and then fits the headlight row, while the key without a channel fits no colour
    // row.
    if (k.type == Type::Colour) {
      for (std::string_view channel : kColourChannels)
        if (key.ends_with(channel) && matches(k, key.substr(0, key.size() - channel.size()))) return &k;
    } else if (matches(k, key)) {
      return &k;
    }
  }
  return nullptr;
}
}  // namespace

const KeyInfo* find(Store store, std::string_view key) { return findIn(store, key, true); }

// [SECTION] keys named by data

namespace {
const KeyInfo* findListed(Store store, std::string_view key) { return findIn(store, key, false); }

std::optional<std::string> admit(std::string_view row, std::string_view name) {
  // isListed() leaves admitted names out; otherwise a name let through once would be refused on
  // the next call. It runs before the lock because it may read the store, and no store read should
  // happen with namedMutex held.
  if (name.empty() || isListed(name)) return std::nullopt;
  std::lock_guard lock(namedMutex);
  // Admitting the same name again changes nothing in the set, and the caller still gets the key
  // back.
  admitted[row].emplace(name);
  return std::string(name);
}
}  // namespace

// A data name is refused if it fits a row of either store, even when its own row lives in the
// other: a gift code "CarN" or "xTurbo" yields no key.
bool isListed(std::string_view key) {
  // A colour channel of a vehicle, an ownership flag ("Karvan"), a level: any of them counts,
  // whichever store it lives in.
  return findListed(Store::Secure, key) || findListed(Store::Prefs, key);
}

std::optional<std::string> giftCodeKey(std::string_view code) {
  // The limit counts bytes, not characters: 64 bytes pass and 65 do not, so 40 letters of two
  // bytes each are already too long.
  if (code.size() > kLongestDataKey) return std::nullopt;
  return admit(kGiftCodeRow, code);
}
std::optional<std::string> messageKey(std::string_view identifier) {
  if (identifier.size() > kLongestDataKey) return std::nullopt;
  return admit(kMessageRow, identifier);
}
std::optional<std::string> buildNoticeKey(std::string_view version) { return admit(kBuildNoticeRow, version); }
std::optional<std::string> catalogueSlotKey(std::string_view composed) { return admit(kCatalogueSlotRow, composed); }
std::optional<std::string> catalogueOwnedKey(std::string_view composed) { return admit(kCatalogueOwnedRow, composed); }

// [SECTION] checked reads

namespace {

// Both ends belong to the range. The finite test is needed for rows without limits, where infinity
// would otherwise compare as inside.
bool inside(double v, const Range& r) { return std::isfinite(v) && v >= r.lo && v <= r.hi; }

const Range& rangeOf(Store store, std::string_view key) {
  // Static because a reference to it is returned. A key with no row gets this unlimited range, so
  // the read itself does not refuse unknown keys; only the watch does.
  static const Range any{};
  const KeyInfo* k = find(store, key);
  return k ? k->range : any;
}

// Both values share the type T, which is why callers cast the range's double fallback before
// passing it.
template <class T>
void refuseValue(Store store, std::string_view key, T v, T fallback) {
  std::ostringstream line;
  line << "stored value " << v << " of \"" << key << "\" (" << storeName(store) << ") is out of range; reading " << fallback;
  log::line(line.str());
}

bool has(Store store, std::string_view key) { return store == Store::Prefs ? Prefs::HasKey(key) : SecurePrefs::HasKey(key); }

// The stored float; nullopt when missing.
std::optional<float> getFloat(Store store, std::string_view key) {
  // The presence test keeps a stored 0.0 apart from a missing key, which the float readers below
  // treat differently.
  if (!has(store, key)) return std::nullopt;
  return store == Store::Prefs ? Prefs::GetFloat(key) : SecurePrefs::GetFloat(key);
}

}  // namespace

// With the traffic row's range 0..20 and fallback 5, a stored 12 comes back as 12, while 500 is
// logged and comes back as 5. The store keeps its 500, so each later read logs again until
// something overwrites it.
int32_t readInt(Store store, std::string_view key) {
  const int32_t v = store == Store::Prefs ? Prefs::GetInt(key) : SecurePrefs::GetInt(key);
  const Range& r = rangeOf(store, key);
  if (inside(v, r) || v == 0) return v;  // 0 is also what a missing key reads
  refuseValue(store, key, v, static_cast<int32_t>(r.fallback));
  return static_cast<int32_t>(r.fallback);
}

float readFloat(Store store, std::string_view key) {
  const std::optional<float> v = getFloat(store, key);
  // Missing is answered before the range is consulted. The camera height, range 1..5 with fallback
  // 2, reads 0 when missing and 2 when 7 is stored, so its default has to be stored before it is
  // read this way.
  if (!v) return 0.0f;
  const Range& r = rangeOf(store, key);
  if (inside(*v, r)) return *v;
  refuseValue(store, key, *v, static_cast<float>(r.fallback));
  return static_cast<float>(r.fallback);
}

// The list supplies only the limits here; its fallback is ignored. With def -1.5, a stored camber
// of 12 is outside -8..8 and gives -1.5. The default itself is not checked against the range.
float readFloat(Store store, std::string_view key, float def) {
  const std::optional<float> v = getFloat(store, key);
  if (!v) return def;
  if (inside(*v, rangeOf(store, key))) return *v;
  refuseValue(store, key, *v, def);
  return def;
}

std::optional<float> storedFloat(Store store, std::string_view key, std::optional<Range> range) {
  const std::optional<float> v = getFloat(store, key);
  if (!v) return std::nullopt;
  // The caller's range replaces the list's and is not combined with it. The fuel row accepts any
  // finite amount from 0 up, so 500 passes by the list but is refused when the caller gives 0..60.
  // The range's fallback plays no part.
  const Range& r = range ? *range : rangeOf(store, key);
  if (inside(*v, r)) return v;
  std::ostringstream line;
  line << "stored value " << *v << " of \"" << key << "\" (" << storeName(store) << ") is out of range; not applied";
  log::line(line.str());
  return std::nullopt;
}

std::string_view storeName(Store store) { return store == Store::Prefs ? "Prefs" : "SecurePrefs"; }

// [SECTION] checking the stores

void checkStores(store::KeyValueStore& prefs, store::KeyValueStore& secure) {
  // The store is captured by value because the returned watch outlives this call. The kind of use
  // is ignored: a get and a set of an unlisted key are refused alike.
  auto watchFor = [](Store which) {
    return [which](std::string_view key, store::KeyValueStore::KeyUse) {
      if (!find(which, key)) refuse(which, key);
    };
  };
  prefs.watchKeys(watchFor(Store::Prefs));
  secure.watchKeys(watchFor(Store::Secure));
}

// Returns a copy made under the lock. The set keeps it sorted, so entries of Prefs come before
// those of SecurePrefs.
std::vector<std::string> unlistedSeen() {
  std::lock_guard lock(seenMutex);
  return {seen.begin(), seen.end()};
}

// Also resets the once-per-key logging: a key refused again after this is logged again.
void clearUnlistedSeen() {
  std::lock_guard lock(seenMutex);
  seen.clear();
}

}  // namespace kb::keys
