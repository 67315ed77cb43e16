#pragma once
// The car table: every car of the roster with its figures, look, slots and prices, read from the
// content data (content/cars.json, embedded into the program at build time so no file path is
// needed at run time).
//
// Roster order is saved data: "CarN" stores a roster index, so cars are only ever appended to the
// file. Index 0 is the "no car" placeholder that browsing never shows.
//
// Bad data never stops the game: each problem is logged once as a warning that names the file and
// the key path ("cars.json: cars[3].maxSpeed: expected a number"), and the value falls back to a
// safe default; a car without a usable template or catalogue name is left out.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/CarInfo.h"

namespace kb::content {

// The aftermarket parts the shop sells. Each name is also the literal a car's level of that part is
// stored under, with the car name after it ("Headers" + "Nasim"); the data file's "aftermarket"
// list may name only these.
enum class AftermarketPart { Headers, Block, KitMakesh, PortC, ExhaustSystem, Poli };
inline constexpr std::array<std::string_view, 6> kAftermarketParts{"Headers", "Block", "KitMakesh", "PortC", "ExhaustSystem", "Poli"};
constexpr std::string_view aftermarketName(AftermarketPart p) { return kAftermarketParts[static_cast<std::size_t>(p)]; }

struct CarTable {
  std::vector<CarInfo> cars;          // by roster index; cars[0] is the placeholder (empty names)
  ShopPrices shop;
  std::vector<std::string> warnings;  // every problem found, in file order (each also logged once)

  int count() const { return cars.empty() ? 0 : static_cast<int>(cars.size()) - 1; }  // real cars
  std::span<const CarInfo> realCars() const;               // roster indices 1..count()
  const CarInfo* atRoster(int index) const;                // nullptr for 0 and out of range
  const CarInfo* byTemplate(std::string_view templateName) const;
  const CarInfo* byCarName(std::string_view carName) const;
  std::vector<std::string> roster() const;                 // template names; [0] is "" (the placeholder)
};

// Parses a car table from JSON text; fileName only labels the messages.
CarTable loadCars(std::string_view jsonText, std::string_view fileName = "cars.json");
// Reads and parses a file; a file that cannot be read gives one warning and an empty roster.
CarTable loadCarsFile(const std::string& path);

// The table built into the program (content/cars.json at build time), parsed on first use.
const CarTable& builtinCars();
std::string_view builtinCarsText();

// Fills the vehicle figures of a car from its dimensions, wheel layout and engine values
// (wheels, springs sized for a firm ride, lamps at the nose). Used by the loader; exposed for
// tests and for the tuning tools that change a figure and rebuild the rest.
void buildFigures(CarInfo& car, float suspensionDistance, float spring, float damper, float targetPosition);

}  // namespace kb::content
