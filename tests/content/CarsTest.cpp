// The car table: the built-in data, and what the loader says and does about bad data.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "content/Cars.h"
#include "platform/log/Log.h"

using namespace kb::content;

namespace {

// One group of tests holds the shared table from builtinCars() to the rules its data must keep;
// the other feeds small JSON texts to loadCars() and inspects the table that comes back. Entry 0
// of a table is a placeholder with an empty template name, so count() and realCars() cover the
// entries after it and the first real car is atRoster(1). Bad data doesn't throw in these cases:
// each problem is collected in CarTable::warnings, which the helpers search or join into failure
// output.
bool anyWarningHas(const CarTable& t, const std::string& text) {
  for (const auto& w : t.warnings)
    if (w.find(text) != std::string::npos) return true;
  return false;
}

std::string allWarnings(const CarTable& t) {
  std::string s;
  for (const auto& w : t.warnings) s += w + "\n";
  return s;
}

// A car with only the keys the loader needs, plus extra (a JSON fragment starting with a comma, or "").
std::string oneCar(const std::string& extra) {
  // The first literal stops before the car's closing brace, so extra lands inside the car object:
  // `, "mass": -5` gives {"cars": [{"template": "T1", "carName": "One", "mass": -5}]}.
  return R"({"cars": [{"template": "T1", "carName": "One")" + extra + "}]}";
}

}  // namespace

TEST(BuiltinCars, LoadCleanlyWithEnoughDistinctCarsBehindThePlaceholder) {
  const CarTable& t = builtinCars();
  EXPECT_TRUE(t.warnings.empty()) << allWarnings(t);
  ASSERT_GE(t.count(), 8);
  // The placeholder keeps its place in roster() as an empty name, so roster positions match
  // positions in cars, yet looking it up yields null rather than a car.
  EXPECT_EQ(t.atRoster(0), nullptr);
  EXPECT_EQ(t.roster().front(), "");
  EXPECT_EQ(t.roster().size(), t.cars.size());

  std::set<std::string> names, templates, logos, styles;
  for (const CarInfo& c : t.realCars()) {
    names.insert(c.carName);
    templates.insert(c.templateName);
    logos.insert(c.logo);
    styles.insert(std::string(bodyStyleName(c.look.style)));
    EXPECT_FALSE(c.displayName.empty()) << c.carName;
    // catalogue names become storage keys: plain Latin letters and digits only
    for (char ch : c.carName) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch))) << c.carName;
    EXPECT_GT(c.slots.count(), 20) << c.carName;
    // Four wheels, or six when the car has an extra axle.
    EXPECT_TRUE(c.wheelCount() == 4 || c.wheelCount() == 6) << c.carName;
  }
  // A set drops duplicates, so a size equal to the car count proves that no two cars share the
  // value; eight cars with one shared logo would give 7 and fail.
  EXPECT_EQ(names.size(), static_cast<size_t>(t.count()));
  EXPECT_EQ(templates.size(), static_cast<size_t>(t.count()));
  EXPECT_EQ(logos.size(), static_cast<size_t>(t.count()));
  EXPECT_GE(styles.size(), 7u);  // a roster of different kinds of car, not one body in eight paints
}

TEST(BuiltinCars, FirstCarIsAffordableWithTheStartingCoinsAndCoinPricesRise) {
  const CarTable& t = builtinCars();
  const CarInfo* first = t.atRoster(1);
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->payWithGem);
  EXPECT_LE(first->price, 7500);
  // Starting from 0 makes the first coin price positive, and the strict comparison below also
  // rejects two cars at the same price.
  int lastCoins = 0, gemCars = 0;
  for (const CarInfo& c : t.realCars()) {
    // Gem prices are in another currency, so they stay out of the rising sequence: coins 5000,
    // gems 300, coins 9000 passes.
    if (c.payWithGem) {
      ++gemCars;
      continue;
    }
    EXPECT_GT(c.price, lastCoins) << c.carName;
    lastCoins = c.price;
  }
  EXPECT_GE(gemCars, 1);
}

TEST(BuiltinCars, FiguresFollowTheDimensions) {
  for (const CarInfo& c : builtinCars().realCars()) {
    const auto& w = c.figures.wheels;
    // Wheels 0 to 3 are indexed below, so a shorter list has to end the test here.
    ASSERT_GE(w.size(), 4u) << c.carName;
    // vehicle body frame: -z forward, +x right
    EXPECT_LT(w[0].mount.z, w[2].mount.z) << c.carName;
    // With the check above, this fixes the order: wheel 0 is front left, wheel 1 is front right,
    // and wheel 2 sits behind wheel 0.
    EXPECT_LT(w[0].mount.x, w[1].mount.x) << c.carName;
    // Forward is negative z, so rear minus front is the positive distance: mounts at -1.3 and 1.3
    // give a wheelbase of 2.6. The tolerance absorbs float rounding.
    EXPECT_NEAR(w[2].mount.z - w[0].mount.z, c.wheelbase, 1e-4f) << c.carName;
    EXPECT_NEAR(w[1].mount.x - w[0].mount.x, c.track, 1e-4f) << c.carName;
    EXPECT_TRUE(w[0].front && w[1].front && !w[2].front && !w[3].front) << c.carName;
    EXPECT_FLOAT_EQ(w[0].radius, c.wheelRadius) << c.carName;
    EXPECT_GT(w[0].spring, 0.0f);
    EXPECT_GT(w[0].damper, 0.0f);
    EXPECT_FALSE(c.figures.lamps.empty());
  }
  const CarInfo* van = nullptr;
  for (const CarInfo& c : builtinCars().realCars())
    if (c.look.style == BodyStyle::Van) van = &c;
  ASSERT_NE(van, nullptr);
  EXPECT_EQ(van->wheelCount(), 6);
}

TEST(BuiltinCars, ShopPricesCoverEveryAftermarketPart) {
  const ShopPrices& s = builtinCars().shop;
  // The caps are pinned to exact values, while the part prices below need only be positive and so
  // can be rebalanced freely.
  EXPECT_EQ(s.engineCap, 6);
  EXPECT_EQ(s.brakeCap, 7);
  EXPECT_EQ(s.speedCap, 6);
  for (const char* key : {"Headers", "Block", "KitMakesh", "PortC", "ExhaustSystem", "Poli"}) {
    const ShopPrices::Part* p = s.part(key);
    ASSERT_NE(p, nullptr) << key;
    EXPECT_GT(p->unitPrice, 0);
    EXPECT_GE(p->rowLength, 2);
  }
}

// Each bad snippet gives a warning naming the file and the key path, and the loader goes on.
struct BadCase {
  const char* what;
  // The whole document given to the loader, not a fragment.
  std::string json;
  const char* message;  // expected part of a warning
  int cars;             // real cars that survive
};

TEST(CarLoader, BadDataWarnsWithTheKeyPathAndFallsBack) {
  const BadCase cases[] = {
      {"number as text", oneCar(R"(, "maxSpeed": "fast")"), "cars.json: cars[0].maxSpeed: expected a number, got a string; using 200", 1},
      {"out of range", oneCar(R"(, "mass": -5)"), "cars.json: cars[0].mass: -5 is outside 300 .. 20000; using 1400", 1},
      {"fraction price", oneCar(R"(, "price": 12.5)"), "cars[0].price: expected a whole number", 1},
      {"typo in a key", oneCar(R"(, "maxSpeeed": 100)"), "cars[0].maxSpeeed: unknown key, ignored (did you mean 'maxSpeed'?)", 1},
      {"unknown slot", oneCar(R"(, "slots": ["Hood", "Spoilr"])"), "cars[0].slots[1]: 'Spoilr' is not a part slot (did you mean 'Spoiler'?)", 1},
      {"bad drivetrain", oneCar(R"(, "drivetrain": "4WD")"), "cars[0].drivetrain: expected one of FWD, RWD, AWD, BIASED, got '4WD'", 1},
      {"bad style", oneCar(R"(, "style": "Sedan")"), "cars[0].style: expected one of hatchback", 1},
      {"bad colour", oneCar(R"(, "paint": [1, 0])"), "cars[0].paint: expected a colour", 1},
      {"bad currency", oneCar(R"(, "currency": "euro")"), "cars[0].currency: expected \"coins\" or \"gems\"", 1},
      {"wheelbase too long", oneCar(R"(, "length": 3.0, "wheelbase": 3.5)"), "cars[0].wheelbase: must be shorter than the length", 1},
      {"nested path", oneCar(R"(, "suspension": {"spring": "soft"})"), "cars[0].suspension.spring: expected a number", 1},
      {"missing carName", R"({"cars": [{"template": "T1"}]})", "cars[0].carName: missing", 0},
      {"car not an object", R"({"cars": [7, {"template": "T2", "carName": "Two"}]})", "cars[0]: expected an object, got a number", 1},
      {"duplicate carName", R"({"cars": [{"template": "T1", "carName": "A"}, {"template": "T2", "carName": "A"}]})",
       "cars[1].carName: 'A' is used by an earlier car", 1},
      {"duplicate template", R"({"cars": [{"template": "T1", "carName": "A"}, {"template": "T1", "carName": "B"}]})",
       "cars[1].template: 'T1' is used by an earlier car", 1},
      {"cars not a list", R"({"cars": {}})", "cars.json: cars: expected a list, got an object", 0},
      {"no cars", R"({})", "cars.json: cars: missing", 0},
      {"not JSON", R"({"cars": [)", "cars.json: not valid JSON", 0},
      {"bad shop part", R"({"cars": [], "shop": {"aftermarket": [{"key": "Turbo"}]}})", "shop.aftermarket[0].key: 'Turbo' is not an aftermarket part", 0},
  };
  for (const BadCase& c : cases) {
    const CarTable t = loadCars(c.json, "cars.json");
    // This is a substring match, so a case may leave out the file name or the end of the warning.
    EXPECT_TRUE(anyWarningHas(t, c.message)) << c.what << "\n" << allWarnings(t);
    // A bad optional value costs only that value and the car stays. A car that is no object, lacks
    // its carName or repeats an earlier carName or template is dropped, and the others remain.
    EXPECT_EQ(t.count(), c.cars) << c.what;
    EXPECT_EQ(t.cars.front().templateName, "") << c.what;  // the placeholder is always there
    EXPECT_TRUE(kb::log::contains(c.message)) << c.what;    // and the warning reached the log
  }
}

TEST(CarLoader, FallbackValuesAreTheDefaults) {
  const CarTable t = loadCars(oneCar(R"(, "maxSpeed": "fast", "mass": -1, "drivetrain": 3, "paint": "red")"));
  // atRoster(1) is dereferenced next, so the car must have survived its four bad values.
  ASSERT_EQ(t.count(), 1);
  const CarInfo& c = *t.atRoster(1);
  EXPECT_FLOAT_EQ(c.figures.maxSpeed, 200.0f);
  EXPECT_FLOAT_EQ(c.figures.mass, 1400.0f);
  EXPECT_EQ(c.figures.drivetrain, kb::vehicle::Drivetrain::RWD);
  EXPECT_EQ(c.look.paint, CarLook{}.paint);
  EXPECT_EQ(c.displayName, "One");  // a missing display name shows the catalogue name
  // The logo is built from carName. Filling in a missing logo or display name is silent: neither
  // adds to the four warnings counted below.
  EXPECT_EQ(c.logo, "Logo_One");
  EXPECT_EQ(t.warnings.size(), 4u) << allWarnings(t);  // one warning per problem, no more
}

TEST(CarLoader, GoodValuesAreTaken) {
  const CarTable t = loadCars(oneCar(R"(, "price": 300, "currency": "gems", "mass": 2000, "drivetrain": "BIASED",
      "extraAxle": 1.2, "slots": ["Spoiler", "Zabt"], "extras": {"siren": true}, "paint": [0, 0.5, 1])"));
  ASSERT_EQ(t.count(), 1);
  const CarInfo& c = *t.byCarName("One");
  EXPECT_TRUE(t.warnings.empty()) << allWarnings(t);
  // Comparing addresses shows that both lookups reach the same entry, not equal copies.
  EXPECT_EQ(&c, t.byTemplate("T1"));
  EXPECT_TRUE(c.payWithGem);
  EXPECT_EQ(c.price, 300);
  EXPECT_FLOAT_EQ(c.figures.mass, 2000.0f);
  EXPECT_EQ(c.figures.drivetrain, kb::vehicle::Drivetrain::BIASED);
  // The four standard wheels plus the pair on the extraAxle.
  EXPECT_EQ(c.wheelCount(), 6);
  EXPECT_TRUE(c.slots.has("Spoiler") && c.slots.has("Zabt") && !c.slots.has("Hood"));
  // The list in the data is the complete set of slots; nothing is added to the two named.
  EXPECT_EQ(c.slots.count(), 2);
  EXPECT_TRUE(c.siren && !c.sirenRoof);
  EXPECT_FLOAT_EQ(c.look.paint.z, 1.0f);
}

TEST(CarLoader, UnreadableFileGivesAnEmptyRosterAndOneWarning) {
  const CarTable t = loadCarsFile("/nonexistent/cars.json");
  EXPECT_EQ(t.count(), 0);
  // Exactly one warning: an unreadable file isn't also reported as invalid JSON or a missing car
  // list. The assertion also guards the index below.
  ASSERT_EQ(t.warnings.size(), 1u);
  EXPECT_NE(t.warnings[0].find("/nonexistent/cars.json: cannot be read"), std::string::npos);
}
