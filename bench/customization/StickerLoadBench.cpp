// A car with a stored sticker list coming up: in the garage, from the roster showing the car until
// its stickers are laid and their projectors switched off; in the city, from the scene load until
// the same on the player's car. The list holds n body stickers spread over both flanks.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "app/Game.h"
#include "content/Cars.h"
#include "core/StoredKeys.h"
#include "customization/stickers/Sticker.h"
#include "customization/stickers/StickerCatalogue.h"
#include "garage/selectplayer.h"
#include "platform/graphics/Decal.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/PhysicsSystem.h"
#include "platform/store/Prefs.h"

namespace kb {
namespace {

constexpr int kSettleFrames = 70;  // the projectors of loaded stickers switch off after 1 s

struct StickerRun {
  std::filesystem::path dir;
  std::unique_ptr<Game> game;
  std::string key;
  StickerRun() {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("kb-bench-stickers-" + std::to_string(rd()));
    GameOptions o;
    o.dataDir = dir;
    std::string error;
    game = Game::start(o, &error);
    if (!game) return;
    Engine& e = game->engine();
    e.removeSystem(&PhysicsSystem::of(e));
    e.addSystem(&PhysicsSystem::of(e));
    const content::CarInfo* car = content::builtinCars().atRoster(1);
    SecurePrefs::SetInt(car->carName, 1);
    SecurePrefs::SetInt(keys::SelectedCar, 1);
    key = std::string(keys::StickerListBase) + car->carName;
    e.loadSceneNow(1);
    for (int k = 0; k < 120; ++k) e.frame();
  }
  ~StickerRun() {
    game.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  Engine& engine() { return game->engine(); }
  selectplayer& roster() { return *engine().activeScene()->findObjectOfType<selectplayer>(true); }

  // n stickers laid where rays from either side meet the body of the car on the turntable, as the
  // shop's placement lays them, stored as the list of that car.
  bool storeList(int n) {
    GameObject* car = roster().SpawnedCar;
    Sticker* st = car ? car->GetComponentInChildren<Sticker>(true) : nullptr;
    if (!st || !st->_spawnPos) return false;
    const glm::mat4 carWorld = car->transform.localToWorld();
    const glm::mat4 toSpawn = glm::inverse(st->_spawnPos->transform.localToWorld());
    const auto body = layerSurfaces(*car, static_cast<uint32_t>(stickers::kLayerBody));
    const std::vector<std::string> names = stickers::builtinStickers().names();
    std::vector<StickersSpecs> list;
    for (int k = 0; list.size() < static_cast<size_t>(n) && k < 20 * n + 20; ++k) {
      const float side = k % 2 ? 1.0f : -1.0f;
      const float along = -1.6f + 3.2f * static_cast<float>((k * 37) % 101) / 100.0f;
      const float up = 0.35f + 0.5f * static_cast<float>((k * 53) % 97) / 96.0f;
      const Vec3 from = Vec3(carWorld * glm::vec4(3.0f * side, up, along, 1.0f));
      const Vec3 inwards = Vec3(carWorld * glm::vec4(-side, 0.0f, 0.0f, 0.0f));
      const auto hit = render::raySurfaces(body, from, inwards, 10.0f);
      if (!hit) continue;
      StickersSpecs s;
      s._inCarSticker = names[static_cast<size_t>(k) % names.size()];
      s._inCarStickerPos = Vec3(toSpawn * glm::vec4(hit->point, 1.0f));
      const Quat world = glm::quatLookAt(hit->normal, Vec3(0, 1, 0));  // +Z into the surface
      s._inCarStickerRotation = glm::normalize(glm::quat_cast(glm::mat3(toSpawn)) * world);
      s._inCarStickerScale = Vec3(0.5f);
      s._stickerNum = static_cast<int32_t>(list.size()) + 1;
      s._stickerLayer = stickers::kLayerBody;
      list.push_back(s);
    }
    Prefs::SetString(key, stickerListJson(list));
    return list.size() == static_cast<size_t>(n);
  }
};

Sticker* stickersOn(Scene& s, const char* tag) {
  GameObject* car = s.findWithTag(tag);
  return car ? car->GetComponentInChildren<Sticker>(true) : nullptr;
}

// Frames until the car's list is restored, then the settling second; false when it never was.
bool untilLaid(Engine& e, const char* tag) {
  for (int k = 0; k < 600; ++k) {
    e.frame();
    if (Sticker* st = stickersOn(*e.activeScene(), tag); st && st->loaded()) {
      for (int f = 0; f < kSettleFrames; ++f) e.frame();
      return true;
    }
  }
  return false;
}

// capped: as the game ships, the car showing its first Sticker::kMaxStickers; else all n laid,
// which shows how the laying grows with the list.
void garageCar(benchmark::State& state, bool capped) {
  StickerRun r;
  if (!r.game || !r.storeList(static_cast<int>(state.range(0)))) {
    state.SkipWithError("no sticker list on the garage car");
    return;
  }
  for (auto _ : state) {
    r.roster().LoadCar();
    if (Sticker* st = r.roster().SpawnedCar ? r.roster().SpawnedCar->GetComponentInChildren<Sticker>(true) : nullptr; st && !capped)
      st->_maxStickers = 1 << 20;  // before it starts and restores the list
    if (!untilLaid(r.engine(), "Car")) state.SkipWithError("the list was never restored");
  }
  Sticker* st = stickersOn(*r.engine().activeScene(), "Car");
  state.counters["stickers"] = st ? st->stickerCount() : 0;
}
void BM_GarageCarWithStickers(benchmark::State& state) { garageCar(state, true); }
void BM_GarageCarWithAllStickers(benchmark::State& state) { garageCar(state, false); }
BENCHMARK(BM_GarageCarWithStickers)->Arg(10)->Arg(100)->Arg(250)->ArgName("n")->Unit(benchmark::kMillisecond)
    ->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_GarageCarWithAllStickers)->Arg(250)->Arg(1000)->ArgName("n")->Unit(benchmark::kMillisecond)
    ->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_CityCarWithStickers(benchmark::State& state) {
  StickerRun r;
  if (!r.game || !r.storeList(static_cast<int>(state.range(0)))) {
    state.SkipWithError("no sticker list on the garage car");
    return;
  }
  for (auto _ : state) {
    r.engine().loadSceneNow(2);
    if (!untilLaid(r.engine(), "Player")) state.SkipWithError("the list was never restored");
  }
  Sticker* st = stickersOn(*r.engine().activeScene(), "Player");
  state.counters["stickers"] = st ? st->stickerCount() : 0;
}
BENCHMARK(BM_CityCarWithStickers)->Arg(10)->Arg(100)->Arg(250)->ArgName("n")->Unit(benchmark::kMillisecond)
    ->Iterations(2)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace kb
