// khiaban-soak: drives the city headless with random but plausible inputs for a stretch of game
// time (throttle, brake, steering and handbrake held for random spans; the car put upright when it
// lies on its side or is stuck; the time of day switched; now and then back to the garage and into
// the city again), then compares the scene and the process's memory at the end with what they were
// after a warm-up minute. The run happens in a child process so that a crash is reported too.
//
//   khiaban-soak [--minutes N] [--seed S] [--cars N] [--in-process]
//
// Exits 0 with "soak: PASS", or non-zero with "soak: FAIL: <why>".
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/Game.h"
#include "core/StoredKeys.h"
#include "platform/ai/Traffic.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/VehicleController.h"
#include "platform/vehicle/VehicleModel.h"

namespace {

using namespace kb;

constexpr int kGarage = 1, kCity = 2;
constexpr double kGrowthLimit = 1.10;  // end over start, objects and memory

struct Options {
  double minutes = 30.0;
  uint64_t seed = 1;
  int cars = 20;
  bool inProcess = false;
};

struct Snapshot {
  size_t objects = 0, components = 0, traffic = 0;
  long rssKiB = 0;
  double gameMinutes = 0;
  long frames = 0;
};

long residentKiB() {
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long size = 0, resident = 0;
  const int n = std::fscanf(f, "%ld %ld", &size, &resident);
  std::fclose(f);
  return n == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

size_t trafficCount(Scene& s) {
  GameObject* holder = s.find("TrafficHolder");
  auto* t = holder ? holder->GetComponent<ai::TrafficManager>() : nullptr;
  return t ? t->drivers().size() : 0;
}

Snapshot snapshot(Engine& e, long frames, double clock0) {
  Snapshot r;
  if (Scene* s = e.activeScene()) {
    for (auto& o : s->objects()) {
      ++r.objects;
      r.components += o->components().size();
    }
    r.traffic = trafficCount(*s);
  }
  r.rssKiB = residentKiB();
  r.gameMinutes = (e.time().time - clock0) / 60.0;
  r.frames = frames;
  return r;
}

void print(const char* what, const Snapshot& s) {
  std::printf("soak: %-5s game %6.2f min  frames %8ld  objects %6zu  components %6zu  traffic %3zu  rss %8ld KiB\n",
              what, s.gameMinutes, s.frames, s.objects, s.components, s.traffic, s.rssKiB);
  std::fflush(stdout);
}

// The random driver: one set of inputs held for a random span.
class Driver {
 public:
  explicit Driver(uint64_t seed) : rng_(static_cast<std::mt19937::result_type>(seed)) {}

  // Called every frame with the game clock; returns true when the car wants putting upright.
  bool drive(VehicleController& v, double now) {
    const vehicle::VehicleModel* m = v.model();
    if (!m) return false;
    if (now >= until_) pick(now);
    v.setScriptInputs(throttle_, brake_, steer_, handbrake_);
    const float upright = (m->rotation() * vehicle::kUp).y;
    const Vec3 at = m->position();
    if (hasLast_ && m->speed() > 0.5f) driven_ += glm::length(at - last_);
    last_ = at;
    hasLast_ = true;
    const bool pushing = throttle_ > 0.3f && brake_ == 0.0f;
    if (pushing && m->speed() < 3.0f) {
      if (stuckSince_ < 0) stuckSince_ = now;
    } else {
      stuckSince_ = -1;
    }
    const bool onSide = upright < 0.5f;
    if (onSide && onSideSince_ < 0) onSideSince_ = now;
    if (!onSide) onSideSince_ = -1;
    if (onSideSince_ >= 0 && now - onSideSince_ > 2.0) {
      stuckSince_ = onSideSince_ = -1;
      backOuts_ = 0;
      return true;
    }
    if (stuckSince_ >= 0 && now - stuckSince_ > 2.0) {
      // against a wall: back out with the wheel the other way, and after three tries give up
      stuckSince_ = -1;
      if (++backOuts_ > 3) {
        backOuts_ = 0;
        return true;
      }
      std::uniform_real_distribution<float> u(0.0f, 1.0f);
      throttle_ = handbrake_ = 0.0f;
      brake_ = 1.0f;
      steer_ = steer_ > 0.0f ? -1.0f : 1.0f;
      until_ = now + 1.5 + 1.5 * u(rng_);
    }
    if (m->speed() > 20.0f) backOuts_ = 0;
    return false;
  }

 void carChanged() { hasLast_ = false; }  // a new car, or one put somewhere else
  double drivenKm() const { return driven_ / 1000.0; }

 private:
  void pick(double now) {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const float mode = u(rng_);
    throttle_ = brake_ = handbrake_ = 0.0f;
    if (mode < 0.65f) {
      throttle_ = 0.4f + 0.6f * u(rng_);  // cruising or flat out
    } else if (mode < 0.80f) {
      brake_ = 0.3f + 0.7f * u(rng_);     // braking (reversing once stopped)
    } else if (mode < 0.90f) {
      throttle_ = 0.6f + 0.4f * u(rng_);  // a handbrake turn
      handbrake_ = 1.0f;
    }                                      // otherwise coasting
    const float s = u(rng_);
    steer_ = s < 0.45f ? 0.0f : (u(rng_) * 2.0f - 1.0f) * (s < 0.85f ? 0.4f : 1.0f);
    until_ = now + 0.5 + 3.5 * u(rng_);
  }

  std::mt19937 rng_;
  Vec3 last_{0.0f};
  bool hasLast_ = false;
  double driven_ = 0;
  float throttle_ = 0, brake_ = 0, steer_ = 0, handbrake_ = 0;
  double until_ = 0, stuckSince_ = -1, onSideSince_ = -1;
  int backOuts_ = 0;
};

// The time of day through the settings panel's own operation, or the stored key and the time of
// day's when the scene has no panel.
bool switchTimeOfDay(Game& g, int n) {
  Engine& e = g.engine();
  Scene* s = e.activeScene();
  if (!s) return false;
  const Value arg[] = {Value(static_cast<int32_t>(n))};
  if (Component* panel = s->findComponentByTypeName("Setting", true))
    if (e.registry().call(*panel, "SetTime", arg)) return true;
  if (Component* dn = s->findComponentByTypeName("DayNight", true)) {
    g.secure().setInt(keys::TimeOfDay, n);
    return e.registry().call(*dn, "Time", {});
  }
  return false;
}

int runSoak(const Options& o) {
  namespace fs = std::filesystem;
  std::string tmpl = (fs::temp_directory_path() / "khiaban-soak-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) {
    std::printf("soak: FAIL: cannot make a data folder: %s\n", std::strerror(errno));
    return 2;
  }
  const fs::path dataDir = tmpl;
  int rc = 0;
  {
    GameOptions go;
    go.dataDir = dataDir;
    go.seed = o.seed;
    std::string error;
    auto game = Game::start(go, &error);
    if (!game) {
      std::printf("soak: FAIL: the game does not start: %s\n", error.c_str());
      fs::remove_all(dataDir);
      return 2;
    }
    Engine& e = game->engine();
    std::mt19937 rng(static_cast<std::mt19937::result_type>(o.seed * 7919 + 17));
    std::uniform_real_distribution<double> u(0.0, 1.0);

    // As a player starts: the garage first (it stores its first-run defaults), the car and the
    // traffic chosen there, then the city.
    e.loadSceneNow(kGarage);
    for (int i = 0; i < static_cast<int>(go.fps * 3); ++i) e.frame();
    game->secure().setInt(keys::TrafficCars, o.cars);
    game->secure().setInt(keys::TrafficSetting, 0);
    game->secure().setInt(keys::SelectedCar, 1 + static_cast<int32_t>(rng() % 4));
    e.loadSceneNow(kCity);
    const double clock0 = e.time().time;

    const double total = o.minutes * 60.0, warmUp = std::min(60.0, total / 2.0);
    const double quiet = std::min(45.0, (total - warmUp) / 3.0);  // no garage trip this close to the end
    const double fps = go.fps;
    const long frameCap = static_cast<long>(total * fps * 3.0) + 600;
    Driver driver(o.seed);
    long frames = 0;
    int reloads = 0, uprights = 0, switches = 0;
    double nextReload = std::min(180.0 + 180.0 * u(rng), warmUp + (total - warmUp) * 0.3);
    double nextSwitch = 20.0 + 60.0 * u(rng);
    double backToCity = -1, nextReport = 300.0;
    Snapshot first{}, last{};
    bool haveFirst = false;
    std::vector<std::string> faults;
    const auto wall0 = std::chrono::steady_clock::now();

    print("load", snapshot(e, 0, clock0));
    while (e.time().time - clock0 < total) {
      if (++frames > frameCap) {
        faults.push_back("the game clock stalled");
        break;
      }
      const double now = e.time().time - clock0;
      if (backToCity >= 0 && now >= backToCity) {
        e.loadScene(kCity);
        driver.carChanged();
        backToCity = -1;
      } else if (backToCity < 0 && now >= nextReload && now < total - quiet && e.activeSceneIndex() == kCity) {
        e.loadScene(kGarage);
        backToCity = now + 3.0 + 5.0 * u(rng);
        nextReload = now + 180.0 + 180.0 * u(rng);
        ++reloads;
      }
      if (e.activeSceneIndex() == kCity) {
        if (now >= nextSwitch) {
          if (switchTimeOfDay(*game, static_cast<int>(rng() % 4))) ++switches;
          nextSwitch = now + 60.0 + 180.0 * u(rng);
        }
        if (VehicleController* v = activePlayerVehicle(e)) {
          bool upright = driver.drive(*v, now);
          if (!upright && u(rng) < 1.0 / (fps * 240.0)) upright = true;  // now and then for no reason
          if (upright) {
            v->SetUpright();
            driver.carChanged();
            ++uprights;
          }
        }
      }
      e.frame();
      if (!haveFirst && e.time().time - clock0 >= warmUp && e.activeSceneIndex() == kCity) {
        first = snapshot(e, frames, clock0);
        haveFirst = true;
        print("start", first);
      }
      if (e.time().time - clock0 >= nextReport && nextReport < total && e.activeSceneIndex() == kCity) {
        print("at", snapshot(e, frames, clock0));
        nextReport += 300.0;
      }
    }
    // the end is measured in the city, settled
    if (e.activeSceneIndex() != kCity) {
      e.loadScene(kCity);
      for (int i = 0; i < static_cast<int>(fps * 5); ++i, ++frames) e.frame();
    }
    last = snapshot(e, frames, clock0);
    print("end", last);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    std::printf("soak: %.1f game minutes in %.1f s of wall time (%.0f frames/s); garage trips %d, time-of-day switches %d, uprights %d, driven %.1f km\n",
                last.gameMinutes, wall, static_cast<double>(frames) / wall, reloads, switches, uprights, driver.drivenKm());

    auto grows = [](double end, double start) { return start > 0 && end > start * kGrowthLimit; };
    if (!haveFirst) faults.push_back("no measurement after the warm-up");
    if (haveFirst && first.traffic != static_cast<size_t>(o.cars))
      faults.push_back("traffic " + std::to_string(first.traffic) + " at the start, asked " + std::to_string(o.cars));
    if (last.traffic != static_cast<size_t>(o.cars))
      faults.push_back("traffic " + std::to_string(last.traffic) + " at the end, asked " + std::to_string(o.cars));
    if (haveFirst && grows(static_cast<double>(last.objects), static_cast<double>(first.objects)))
      faults.push_back("objects grew from " + std::to_string(first.objects) + " to " + std::to_string(last.objects));
    if (haveFirst && grows(static_cast<double>(last.rssKiB), static_cast<double>(first.rssKiB)))
      faults.push_back("memory grew from " + std::to_string(first.rssKiB) + " KiB to " + std::to_string(last.rssKiB) + " KiB");
    if (faults.empty()) {
      std::printf("soak: PASS\n");
    } else {
      std::string why;
      for (auto& f : faults) why += (why.empty() ? "" : "; ") + f;
      std::printf("soak: FAIL: %s\n", why.c_str());
      rc = 1;
    }
    std::fflush(stdout);
    game->shutdown();
  }
  std::error_code ec;
  fs::remove_all(dataDir, ec);
  return rc;
}

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool more = i + 1 < argc;
    if (a == "--minutes" && more) o.minutes = std::atof(argv[++i]);
    else if (a == "--seed" && more) o.seed = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--cars" && more) o.cars = std::atoi(argv[++i]);
    else if (a == "--in-process") o.inProcess = true;
    else return false;
  }
  return o.minutes > 0 && o.cars >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(stderr, "usage: khiaban-soak [--minutes N (30)] [--seed S (1)] [--cars N (20)] [--in-process]\n");
    return 2;
  }
  std::printf("soak: seed %llu, %.1f game minutes, %d traffic cars asked\n", static_cast<unsigned long long>(o.seed),
              o.minutes, o.cars);
  std::fflush(stdout);
  if (o.inProcess) return runSoak(o);
  const pid_t child = fork();
  if (child < 0) {
    std::printf("soak: FAIL: cannot start the run: %s\n", std::strerror(errno));
    return 2;
  }
  if (child == 0) {
    std::fflush(stdout);
    _exit(runSoak(o));
  }
  int status = 0;
  if (waitpid(child, &status, 0) < 0) {
    std::printf("soak: FAIL: lost the run: %s\n", std::strerror(errno));
    return 2;
  }
  if (WIFSIGNALED(status)) {
    std::printf("soak: FAIL: crashed with signal %d (%s)\n", WTERMSIG(status), strsignal(WTERMSIG(status)));
    return 3;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
}
