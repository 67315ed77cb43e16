// The car shapes are pinned by a fingerprint per car: vertex and triangle counts and a hash of
// every vertex position (to the tenth of a millimetre) and index, in order. A tidy-up of the
// geometry code must leave every figure as it is; a deliberate change of a shape updates the table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "content/Cars.h"
#include "content/Catalogue.h"
#include "models/cars/CarGeometry.h"

using namespace kb;

namespace {

struct Fingerprint {
  size_t vertices = 0;
  size_t triangles = 0;
  uint64_t hash = 1469598103934665603ull;  // FNV-1a over the quantised data

  void mix(int64_t v) {
    for (int i = 0; i < 8; ++i) {
      hash ^= static_cast<uint64_t>(v >> (i * 8)) & 0xFF;
      hash *= 1099511628211ull;
    }
  }
  void mix(float f) { mix(static_cast<int64_t>(std::lround(f * 10000.0f))); }
  void mix(const Vec3& p) {
    mix(p.x);
    mix(p.y);
    mix(p.z);
  }
  void add(const render::MeshData& m) {
    vertices += m.positions.size();
    triangles += m.indices.size() / 3;
    for (const Vec3& p : m.positions) mix(p);
    for (uint32_t i : m.indices) mix(static_cast<int64_t>(i));
  }
};

Fingerprint fingerprint(const cars::CarGeometry& g) {
  Fingerprint f;
  for (const render::MeshData* m : {&g.body, &g.glassOut, &g.glassIn, &g.frontLenses, &g.backLenses, &g.wheel, &g.interior,
                                     &g.interiorLow, &g.trunkLid, &g.trunkSpace})
    f.add(*m);
  for (const cars::Pose& p : {g.trunkClosed, g.trunkOpened}) {
    f.mix(p.position);
    f.mix(p.rotation.w);
    f.mix(Vec3(p.rotation.x, p.rotation.y, p.rotation.z));
  }
  for (const Vec3& c : g.wheelCentres) f.mix(c);
  for (const Vec3& p : {g.headLightL, g.headLightR, g.backLightL, g.backLightR, g.hullCentre}) f.mix(p);
  for (const auto& [name, pose] : g.mounts) {
    for (char ch : name) f.mix(static_cast<int64_t>(ch));
    f.mix(pose.position);
    f.mix(pose.rotation.w);
    f.mix(Vec3(pose.rotation.x, pose.rotation.y, pose.rotation.z));
  }
  return f;
}

}  // namespace

TEST(CarGeometry, EveryCarKeepsItsShape) {
  // the built-in table's cars cover every body style
  const std::map<std::string, Fingerprint> expected{
      {"Car1", {3328, 1620, 0xe882724d325af9e2ull}},
      {"Car2", {3328, 1620, 0x237da21b96e2e824ull}},
      {"Car3", {3448, 1672, 0x7af476c35744efa5ull}},
      {"Car4", {3536, 1716, 0x34c0d420775e5aceull}},
      {"Car5", {3760, 1820, 0x955bdb440fdf7b79ull}},
      {"Car6", {3040, 1484, 0xbc3c5c8b567b0fe7ull}},
      {"Car7", {3136, 1532, 0x1ad5790aba5afd38ull}},
      {"Car8", {3256, 1588, 0x1392c01948e57b27ull}},
      {"Car9", {3256, 1588, 0xa07d10267d52cb49ull}}
  };
  const content::CarTable& table = content::builtinCars();
  ASSERT_GT(table.count(), 0);
  for (const content::CarInfo& car : table.realCars()) {
    SCOPED_TRACE(car.templateName);
    const Fingerprint f = fingerprint(cars::makeCarGeometry(car));
    auto it = expected.find(car.templateName);
    if (it == expected.end()) {
      ADD_FAILURE() << "no fingerprint for this car";
      continue;
    }
    EXPECT_EQ(f.vertices, it->second.vertices);
    EXPECT_EQ(f.triangles, it->second.triangles);
    EXPECT_EQ(f.hash, it->second.hash);
  }
}

// A slot's marker the car model does not make stands where the catalogue places it: near a
// marker the model makes, offset in that marker's frame (the rear markers face backwards), and a
// marker the model makes already is never moved.
TEST(CarGeometry, TheCatalogueSlotsPlaceTheMarkersTheModelLacks) {
  const content::Catalogue c = content::loadCatalogue(R"json({"slots":[
    {"slot":"Tow","panel":"TowScript","title":"x","mounts":["TowPos","BBumpPos"],
     "places":{"TowPos":{"near":"BLightPos (L)","offset":[0,-0.1,0.2]},"BBumpPos":{"near":"HoodPos","offset":[0,0,0]}},
     "entries":[{"name":"a","price":0}]},
    {"slot":"Lost","panel":"LostScript","title":"x","mounts":["LostPos"],
     "places":{"LostPos":{"near":"NoSuchPos","offset":[0,0,0]}},"entries":[{"name":"a","price":0}]}]})json");
  const content::CarInfo& car = content::builtinCars().realCars().front();
  cars::CarGeometry g = cars::makeCarGeometry(car);
  const cars::Pose lamp = g.mounts.at("BLightPos (L)");
  const glm::vec3 bumper = g.mounts.at("BBumpPos").position;
  cars::placeCatalogueMounts(g, c);
  ASSERT_TRUE(g.mounts.contains("TowPos"));
  const glm::vec3 expected = lamp.position + lamp.rotation * glm::vec3(0, -0.1f, 0.2f);
  EXPECT_NEAR(glm::distance(g.mounts.at("TowPos").position, expected), 0.0f, 1e-5f);
  EXPECT_EQ(g.mounts.at("BBumpPos").position, bumper) << "a marker the model makes stays where it is";
  EXPECT_FALSE(g.mounts.contains("LostPos")) << "no neighbour, no marker";
}
