#pragma once
// One car of the game as the content data describes it: identity and price for the roster, the
// figures the vehicle model drives with, the look the procedural model is built from, the part
// slots the workshop offers, and the tuning price. Filled by loadCars (Cars.h).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/vehicle/VehicleFigures.h"

namespace kb::content {

// [SECTION] part slots
// The slot flags of a car: these 32 first, in the order the look hub declares them, then any
// further flag a catalogue slot names ("flag" in catalogue.json), so a new slot's flag is its
// catalogue entry alone. The names are the ones the car table lists under "slots".
inline constexpr std::array<std::string_view, 32> kSlotNames{
    "Hood",  "Roof",      "FLight",   "BLight",    "FBump",  "BBump",    "Side",     "Exhaust",
    "Spoiler", "Ring",    "Grill",    "Gages",     "Steering", "PoliceLight", "BodyVinyl", "Mirror",
    "Emoji", "Band",      "FrontSeat", "BackSeat", "Aviz",   "Rahnama",  "Sardande", "Plak",
    "Aftabgir", "AntenBak", "LWire",  "Decorative", "Pedal", "WindowVinyl", "Killometr", "Zabt"};
inline constexpr std::size_t kMaxSlots = 64;      // flags a car can hold; the catalogue's beyond are ignored
const std::vector<std::string_view>& slotNames();  // kSlotNames, then the catalogue's further flags
int slotIndex(std::string_view name);  // index into slotNames(), -1 when there is no such slot

struct SlotFlags {
  std::array<bool, kMaxSlots> on{};  // by slotNames() index; all off by default
  bool has(std::string_view name) const;  // false for unknown names
  void set(std::string_view name, bool value);  // ignored for unknown names
  int count() const;
};

// [SECTION] look
enum class BodyStyle { Hatchback, Sedan, Coupe, Muscle, Supercar, Pickup, Suv, Van };
std::string_view bodyStyleName(BodyStyle s);  // "hatchback", "sedan", ... as in the data file

struct CarLook {
  BodyStyle style = BodyStyle::Sedan;
  glm::vec3 paint{0.8f, 0.1f, 0.1f};          // linear RGB of the body paint
  glm::vec3 rim{0.78f, 0.79f, 0.82f};         // rims
  glm::vec3 trim{0.12f, 0.12f, 0.13f};        // bumpers, grille, mirrors
  glm::vec3 interior{0.20f, 0.18f, 0.17f};    // dashboard and seats
  glm::vec4 headlight{1.0f, 0.97f, 0.88f, 1}; // headlight lens and beam colour
  glm::vec4 rearLight{0.95f, 0.08f, 0.06f, 1};// rear-light lens colour
  glm::vec4 lightWire{0.2f, 0.6f, 1.0f, 1};   // the lit wire strip's own colour (it glows in it)
};

// [SECTION] the record
struct CarInfo {
  std::string templateName;   // resource name of the car template, e.g. "Car1"; its instances are "Car1(Clone)"
  std::string carName;        // catalogue name: unique, Latin letters; ownership key and suffix of per-car keys
  std::string displayName;    // Persian, in logical order (pass it through the text shaper before display)
  std::string logo;           // sprite name of the car's logo
  int price = 0;              // purchase price, in coins or gems
  bool payWithGem = false;    // true: price is in gems
  int tuningPrice = 1000;     // coins per engine, brake or top-speed level

  // figures; `figures` is built from these (wheels, lamps, springs) with the vehicle's body frame
  float wheelbase = 2.7f;     // m, front axle to the first rear axle
  float track = 1.55f;        // m, between left and right wheel centres
  float wheelRadius = 0.33f;  // m
  float extraAxle = 0.0f;     // m behind the rear axle of a second rear axle; 0: none
  float zeroToHundred = 10.0f;  // s, the declared 0-100 km/h time of the stock car (the showroom figure)
  vehicle::VehicleFigures figures;

  CarLook look;
  SlotFlags slots;

  // extras fitted on the template (the shop or a fitted part can add more later)
  bool siren = false;
  bool sirenRoof = false;
  bool smoke = false;
  bool penumatic = false;

  int wheelCount() const { return static_cast<int>(figures.wheels.size()); }
  float length() const { return figures.dimensions.z; }  // m
  float width() const { return figures.dimensions.x; }   // m
  float height() const { return figures.dimensions.y; }  // m
};

// [SECTION] the tuning and aftermarket shop prices (one set for the whole garage)
struct ShopPrices {
  int engineCap = 6, brakeCap = 7, speedCap = 6;  // level caps
  int turbo = 4000, nos = 6000, flame = 2500, penumatic = 8000, smoke = 3000;  // kit prices, coins
  // aftermarket parts: unit price (coins per level) and the number of buttons in its row (levels 0..n-1)
  struct Part {
    std::string key;  // "Headers", "Block", "KitMakesh", "PortC", "ExhaustSystem", "Poli"
    int unitPrice = 500;
    int rowLength = 5;
  };
  std::vector<Part> aftermarket;
  const Part* part(std::string_view key) const;  // nullptr when there is none
};

}  // namespace kb::content
