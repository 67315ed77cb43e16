#pragma once
// Every key the game keeps in its two stores, in one list: its text or pattern, store, type, the
// module that owns it and what it means. Code never spells a key itself: it takes a fixed key from
// the constants below or composes one with the helpers, and the list (all()) is built from the
// same constants, so a key in use and its entry cannot drift apart. Saved games rely on these
// texts: a key text never changes once a build has shipped with it.
//
// Shapes of keys (the pieces are joined with nothing between them):
//   fixed        the literal alone                              "CarN"
//   per user     literal + the stored "UserName"                "FirstStart0" + ""
//   per car      literal + the car's catalogue name             "Engine" + "Nasim"; ownership is the name alone
//   per vehicle  the vehicle object's name + literal            "Car1(Clone)" + "_FuelTank"
//   vehicle after  literal + the vehicle object's name          "DirtLvl" + "Car1(Clone)"
// The game never writes "UserName", so it reads empty and a per-user key equals its literal; it
// is still read each time a key is composed, never cached.
//
// checkStores() installs the list as a watch on the stores (tests and scenario runs): a key the
// list does not hold is reported loudly and refused.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/Cars.h"

namespace kb::store {
class KeyValueStore;
}

namespace kb::keys {

enum class Store { Prefs, Secure };
enum class Type { Int, Float, String, Colour };  // a colour is four floats: KEY + "_r", "_g", "_b", "_a"
enum class Shape { Fixed, PerUser, PerCar, PerVehicle, Named, VehicleAfter };  // Named: see "keys named by data" below;
                                                                            // VehicleAfter: literal + vehicle object name

// The values a read of a key accepts. A stored value outside (or a float that is not finite) is a
// broken or edited save: the read logs one line naming the key and gives the fallback instead.
// A key without a range accepts every value of its type (every finite one for a float).
struct Range {
  double lo = -std::numeric_limits<double>::infinity(), hi = std::numeric_limits<double>::infinity();
  double fallback = 0.0;  // what a read gives for a value outside
};

struct KeyInfo {
  std::string_view text;  // the literal piece: the whole key, the base before the user or car, or the suffix after the vehicle;
                          // for a named key, what names it ("(gift code)")
  Shape shape;
  Store store;
  Type type;
  std::string_view owner;    // the module that writes it
  std::string_view meaning;
  Range range{};  // the values its readers can use; fallback for the others
};

// [SECTION] fixed keys
inline constexpr std::string_view Coins = "RZC";                 // SecurePrefs int
inline constexpr std::string_view Gems = "RZG";                  // SecurePrefs int
inline constexpr std::string_view CoinsText = "RZMS";            // SecurePrefs string
inline constexpr std::string_view GemsText = "RZGS";             // SecurePrefs string
inline constexpr std::string_view UserName = "UserName";         // SecurePrefs string, the per-user suffix
inline constexpr std::string_view ProfileName = "User_Name";     // SecurePrefs string
inline constexpr std::string_view ProfileNamed = "us";           // SecurePrefs int 0/1
inline constexpr std::string_view ProfilePicture = "ProfilePic"; // SecurePrefs int
inline constexpr std::string_view LevelStarted = "StartLevell";  // SecurePrefs int 0/1 (global, no user suffix)
inline constexpr std::string_view SelectedCar = "CarN";          // SecurePrefs int
inline constexpr std::string_view RosterMoved = "Up4";           // Prefs int 0/1
inline constexpr std::string_view TrafficCars = "TrafficCarsNum";  // SecurePrefs int
inline constexpr int kTrafficCarsMax = 20;  // the start panel's traffic slider stops here
inline constexpr std::string_view VisitedTelegram = "Tel";       // SecurePrefs int 0/1
inline constexpr std::string_view VisitedInstagram = "Insta";    // SecurePrefs int 0/1
// the settings panel
inline constexpr std::string_view GraphicsQuality = "GraphicsQuality";  // Prefs int, the settings' quality key
inline constexpr std::string_view QualityDefaultSet = "GO";       // SecurePrefs int 0/1
inline constexpr std::string_view TrafficSetting = "TSetting";    // SecurePrefs int
inline constexpr std::string_view TimeOfDay = "DayNight";         // SecurePrefs int
inline constexpr std::string_view SoundOff = "Music";             // Prefs int 0/1
inline constexpr std::string_view CameraDefaultsSet = "CO";       // SecurePrefs int 0/1
inline constexpr std::string_view CameraHeight = "CameraHeight";  // Prefs float
inline constexpr std::string_view CameraDistance = "CameraDistance";  // Prefs float
inline constexpr std::string_view GearType = "GearType";          // SecurePrefs int
inline constexpr std::string_view ControlType = "ControlType";    // SecurePrefs int
inline constexpr std::string_view DriveType = "DriveType";        // SecurePrefs int
inline constexpr std::string_view GasType = "GasType";            // SecurePrefs int

// [SECTION] literals of composed keys
inline constexpr std::string_view FirstStartBase = "FirstStart0";  // + user
inline constexpr std::string_view TotalScoresBase = "TotalScores";  // + user
inline constexpr std::string_view LevelBase = "Level";             // + user
inline constexpr std::string_view LevelXpBase = "LevelXp";         // + user
inline constexpr std::string_view LevelMaxXpBase = "LevelMaxXp";   // + user
inline constexpr std::string_view EngineBase = "Engine";           // + car
inline constexpr std::string_view BrakeBase = "Brake";
inline constexpr std::string_view SpeedBase = "Speed";
inline constexpr std::string_view SmokeKitBase = "Smoke";
inline constexpr std::string_view PenumaticKitBase = "Penu";
inline constexpr std::string_view StickerListBase = "Stickers";  // + car + user: the name of the car's sticker holder, then the car
// The aftermarket part levels take their literals from content::kAftermarketParts.

// Suffixes of the vehicle set-up, after the vehicle object's name (all in Prefs).
namespace setup {
inline constexpr std::string_view FuelTank = "_FuelTank";
inline constexpr std::string_view Turbo = "Turbo";
inline constexpr std::string_view Nos = "NOS";
inline constexpr std::string_view ExhaustFlame = "ExhaustFlame";
inline constexpr std::string_view RevLimiter = "RevLimiter";
inline constexpr std::string_view CounterSteering = "_CounterSteering";
inline constexpr std::string_view FrontCamber = "_FrontCamber";
inline constexpr std::string_view RearCamber = "_RearCamber";
inline constexpr std::string_view FrontSuspensionsDistance = "_FrontSuspensionsDistance";
inline constexpr std::string_view RearSuspensionsDistance = "_RearSuspensionsDistance";
inline constexpr std::string_view FrontSuspensionsSpring = "_FrontSuspensionsSpring";
inline constexpr std::string_view RearSuspensionsSpring = "_RearSuspensionsSpring";
inline constexpr std::string_view FrontSuspensionsDamper = "_FrontSuspensionsDamper";
inline constexpr std::string_view RearSuspensionsDamper = "_RearSuspensionsDamper";
inline constexpr std::string_view MaximumSpeed = "_MaximumSpeed";
inline constexpr std::string_view MaximumBrake = "_MaximumBrake";
inline constexpr std::string_view MaximumTorque = "_MaximumTorque";
inline constexpr std::string_view MaxEngineRpm = "_MaxEngineRpm";
inline constexpr std::string_view GearShiftingThreshold = "_GearShiftingThreshold";
inline constexpr std::string_view ClutchingThreshold = "_ClutchingThreshold";
inline constexpr std::string_view EngineInertia = "_EngineInteria";
inline constexpr std::string_view WheelsSmokeColor = "_WheelsSmokeColor";  // colour
inline constexpr std::string_view HeadlightsColor = "_HeadlightsColor";    // colour
inline constexpr std::string_view DaylightsColor = "_DaylightsColor";      // colour
}  // namespace setup

// The look hub's keys of a car object: dirt and plate text (SecurePrefs, literal + object name),
// the wheel spacers (Prefs, object name + suffix).
inline constexpr std::string_view DirtLevelBase = "DirtLvl";
inline constexpr std::string_view CarPlateBase = "CarPlate";
inline constexpr std::string_view FrontSpacer = "_FrontSpacer";
inline constexpr std::string_view RearSpacer = "_RearSpacer";
inline constexpr float kSpacerMax = 0.12f;  // m, the end of the workshop's spacer sliders
// Suffixes of the paint, after a car material's name ("Nasim_BodyMat" + "_Red"; all in SecurePrefs).
// The first-start flag of a car model's paint is the name of its dashboard material alone.
namespace paint {
inline constexpr std::string_view Red = "_Red";                // float
inline constexpr std::string_view Green = "_Green";            // float
inline constexpr std::string_view Blue = "_Blue";              // float
inline constexpr std::string_view Smoothness = "_Smoothness";  // float
inline constexpr std::string_view Transparency = "CuttOff";    // float
inline constexpr std::string_view FirstStart = "_DashboardMat";  // int 0/1
}  // namespace paint

// The four channel keys of a colour key, in the order r, g, b, a.
inline constexpr std::string_view kColourChannels[4] = {"_r", "_g", "_b", "_a"};

// [SECTION] composing keys
std::string firstStart();                                  // "FirstStart0" + user
std::string totalScores();                                 // "TotalScores" + user
std::string level();                                       // "Level" + user: the player's level
std::string levelXp();                                     // "LevelXp" + user: points toward the next level
std::string levelMaxXp();                                  // "LevelMaxXp" + user: points the next level needs
std::string carOwned(std::string_view carName);            // 1 when the player owns the car
std::string engineLevel(std::string_view carName);
std::string brakeLevel(std::string_view carName);
std::string speedLevel(std::string_view carName);
std::string smokeKit(std::string_view carName);            // 1 when the smoke kit is installed
std::string penumaticKit(std::string_view carName);        // 1 when the pneumatics kit is installed
std::string partLevel(content::AftermarketPart part, std::string_view carName);
std::string vehicleKey(std::string_view vehicleName, std::string_view suffix);  // suffix from keys::setup
std::string dirtLevel(std::string_view vehicleName);       // "DirtLvl" + vehicle object name
std::string carPlate(std::string_view vehicleName);        // "CarPlate" + vehicle object name

// [SECTION] keys named by data
// A few keys are a piece of server data or a scene value: a redeemed gift code (SecurePrefs int),
// a server message's identifier (SecurePrefs int), the build's notice key (Prefs int). Their
// helpers refuse (nullopt) an empty name and any name that is another key of the list, so a text
// from the server or the scene can never overwrite the player's state; a name they let through is
// admitted to its row for the rest of the run (the key check lets it pass from then on).
// A gift code or a message identifier comes from the server and stays in the store for good, so
// it is also refused when longer than this.
inline constexpr std::size_t kLongestDataKey = 64;  // bytes
std::optional<std::string> giftCodeKey(std::string_view code);
std::optional<std::string> messageKey(std::string_view identifier);
std::optional<std::string> buildNoticeKey(std::string_view version);
// The workshop's catalogues key their state by the names of scene objects: a slot's fitted entry
// (slot object + car object + mount marker, + user for one-choice slots) and an entry's ownership
// on a car (car text + entry object + user). The caller composes the key; these admit it.
std::optional<std::string> catalogueSlotKey(std::string_view composed);
std::optional<std::string> catalogueOwnedKey(std::string_view composed);
// True when key is a key of the list in either store, keys named by data aside.
bool isListed(std::string_view key);

// [SECTION] the list
std::span<const KeyInfo> all();
// The entry a key of that store belongs to (a colour's channel key belongs to its colour);
// nullptr for a key the game does not keep. Per-car keys must name a car of the built-in table;
// per-user keys must end in the "UserName" stored now (read through SecurePrefs).
const KeyInfo* find(Store store, std::string_view key);
std::string_view storeName(Store store);  // "Prefs", "SecurePrefs"

// [SECTION] checked reads
// The readers of counts, indices and physical figures read through these, so a value no build
// ever wrote (an endless traffic count, a NaN torque) never reaches a loop, an allocation, an
// index or the physics. A missing key reads as the store's missing value, unchecked; a stored
// value outside the key's range (the list's, or the one given for a figure that depends on the
// car) gives the fallback, with one log line naming the key and the value.
int32_t readInt(Store store, std::string_view key);   // missing 0; outside: the list's fallback
float readFloat(Store store, std::string_view key);   // missing 0; outside: the list's fallback
// With the reader's own default, as the set-up loads read: missing or outside, def.
float readFloat(Store store, std::string_view key, float def);
// The stored value when it is there and inside range (the list's when none is given); nullopt
// when missing or outside (logged). For values applied only when stored: fuel, paint, colours.
std::optional<float> storedFloat(Store store, std::string_view key, std::optional<Range> range = std::nullopt);

// [SECTION] checking the stores
// Watches both stores: a get or set of a key the list does not hold is logged (once per key),
// remembered, and refused with std::logic_error naming the key.
void checkStores(store::KeyValueStore& prefs, store::KeyValueStore& secure);
std::vector<std::string> unlistedSeen();  // "SecurePrefs: KEY" for each refused key since the last clear
void clearUnlistedSeen();

}  // namespace kb::keys
