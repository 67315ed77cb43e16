// How long laying one sticker takes on the largest car body of the roster: the cut of the body
// mesh (painted shell and trim) by one projector box, on the flank and on the hood. Run with
// --benchmark_repetitions=9 --benchmark_report_aggregates_only=true for the median.
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include "content/Cars.h"
#include "platform/render/Decal.h"
#include "models/cars/CarGeometry.h"

namespace {

using namespace kb;

const cars::CarGeometry& largestBody() {
  static const cars::CarGeometry g = [] {
    cars::CarGeometry best;
    for (const content::CarInfo& car : content::builtinCars().realCars()) {
      cars::CarGeometry c = cars::makeCarGeometry(car);
      if (c.body.triangleCount() > best.body.triangleCount()) best = std::move(c);
    }
    return best;
  }();
  return g;
}

glm::mat4 box(glm::vec3 centre, glm::vec3 look, glm::vec3 up, float size) {
  const glm::vec3 z = glm::normalize(look), x = glm::normalize(glm::cross(up, z)), y = glm::cross(z, x);
  return glm::scale(glm::mat4(glm::vec4(x, 0), glm::vec4(y, 0), glm::vec4(z, 0), glm::vec4(centre, 1)), glm::vec3(size));
}

void run(benchmark::State& state, const glm::mat4& b) {
  const cars::CarGeometry& g = largestBody();
  const std::vector<render::DecalSurface> surfaces{{&g.body, glm::mat4(1.0f)}};
  size_t triangles = 0;
  for (auto _ : state) {
    render::MeshData d = render::buildDecal(surfaces, b, b);
    triangles = d.triangleCount();
    benchmark::DoNotOptimize(d);
  }
  state.counters["bodyTriangles"] = static_cast<double>(g.body.triangleCount());
  state.counters["decalTriangles"] = static_cast<double>(triangles);
}

void BM_DecalOnLargestBodyFlank(benchmark::State& state) {
  const render::Bounds bb = largestBody().body.bounds();
  run(state, box({bb.min.x, bb.center().y, bb.center().z}, {1, 0, 0}, {0, 1, 0}, 0.8f));
}

void BM_DecalOnLargestBodyHood(benchmark::State& state) {
  // where a ray from above meets the hood, half a metre behind the nose
  const render::Bounds bb = largestBody().body.bounds();
  const auto hit = render::raySurfaces({{&largestBody().body, glm::mat4(1.0f)}}, {0, 10, bb.max.z - 0.5f}, {0, -1, 0}, 20);
  if (!hit) {
    state.SkipWithError("no hood under the ray");
    return;
  }
  run(state, box(hit->point, {0, -1, 0}, {0, 0, 1}, 0.8f));
}

}  // namespace

BENCHMARK(BM_DecalOnLargestBodyFlank)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecalOnLargestBodyHood)->Unit(benchmark::kMicrosecond);
