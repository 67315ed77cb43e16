#include "platform/ai/RacingLine.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <map>
#include <mutex>
#include <tuple>

namespace kb::ai {
namespace {

constexpr float kG = 9.81f;

Vec3 flat(Vec3 v) {
  v.y = 0.0f;
  return v;
}

// Signed curvature through three points: positive when the path bends to the right (+X of +Z).
float curvature(const Vec3& a, const Vec3& b, const Vec3& c) {
  const Vec3 u = flat(b - a), w = flat(c - a);
  const float cross = u.x * w.z - u.z * w.x;
  const float ab = glm::length(u), bc = glm::length(flat(c - b)), ca = glm::length(w);
  const float d = ab * bc * ca;
  if (d < 1e-6f) return 0.0f;
  return -2.0f * cross / d;
}

// Whether `p` lies on the course's streets, each street a strip `hw` either side of its centre
// line and `hw` past its ends (the junction squares).
bool onCourse(const std::vector<Vec3>& c, const Vec3& p, float hw) {
  for (size_t k = 0; k + 1 < c.size(); ++k) {
    const Vec3 a = flat(c[k]), d = flat(c[k + 1]) - a;
    const float len = glm::length(d);
    if (len < 1e-4f) continue;
    const Vec3 u = d / len, q = flat(p) - a;
    const float along = glm::dot(q, u), side = u.x * q.z - u.z * q.x;
    if (along >= -hw && along <= len + hw && std::abs(side) <= hw) return true;
  }
  return false;
}

// How far from `p` along `dir` the course goes on (up to `reach`), in `step`s.
float roomAlong(const std::vector<Vec3>& c, const Vec3& p, const Vec3& dir, float hw, float reach, float step) {
  float room = 0.0f;
  for (float t = step; t <= reach + 1e-3f; t += step) {
    if (!onCourse(c, p + dir * t, hw)) break;
    room = t;
  }
  return room;
}

}  // namespace

float CarLimits::accelAt(float v) const {
  if (accel.empty()) return 0.0f;
  if (v >= topSpeed) return 0.0f;
  const float x = std::max(0.0f, v) / std::max(0.01f, accelStep);
  const size_t i = static_cast<size_t>(x);
  if (i + 1 >= accel.size()) return accel.back();
  const float t = x - static_cast<float>(i);
  return accel[i] + (accel[i + 1] - accel[i]) * t;
}

size_t RacingLine::nearest(const Vec3& p, size_t hint, size_t window) const {
  if (points.empty()) return 0;
  const size_t lo = hint > window ? hint - window : 0, hi = std::min(points.size(), hint + window + 1);
  size_t best = std::min(hint, points.size() - 1);
  float bestD = 1e18f;
  for (size_t i = lo; i < hi; ++i) {
    const Vec3 d = flat(points[i] - p);
    const float d2 = glm::dot(d, d);
    if (d2 < bestD) {
      bestD = d2;
      best = i;
    }
  }
  return best;
}

Vec3 RacingLine::pointAt(float dist, size_t hint) const {
  if (points.empty()) return Vec3(0.0f);
  if (dist <= 0.0f) return points.front();
  if (dist >= length()) return points.back();
  size_t i = std::min(hint, points.size() - 2);
  while (i > 0 && s[i] > dist) --i;
  while (i + 2 < points.size() && s[i + 1] < dist) ++i;
  const float t = (dist - s[i]) / std::max(1e-4f, s[i + 1] - s[i]);
  return points[i] + (points[i + 1] - points[i]) * t;
}

Vec3 RacingLine::directionAt(float dist, size_t hint) const {
  if (points.size() < 2) return Vec3(0, 0, 1);
  size_t i = std::min(hint, points.size() - 2);
  while (i > 0 && s[i] > dist) --i;
  while (i + 2 < points.size() && s[i + 1] < dist) ++i;
  return glm::normalize(flat(points[i + 1] - points[i]));
}

Vec3 RacingLine::leftAt(size_t i) const {
  const size_t a = i > 0 ? i - 1 : 0, b = std::min(points.size() - 1, i + 1);
  const Vec3 d = glm::normalize(flat(points[b] - points[a]));
  return Vec3(-d.z, 0.0f, d.x);
}

RacingLine makeRacingLine(const RacingCourse& course, int passes) {
  RacingLine line;
  const std::vector<Vec3>& c = course.waypoints;
  if (c.size() < 2) return line;
  const float w = std::max(0.0f, course.halfWidth);

  // [SECTION] the centre line every metre, its corners rounded (so that moving a point sideways
  // never folds the line over itself), with the way left at each point
  constexpr float kRound = 10.0f;
  std::vector<Vec3> centre, left;
  auto put = [&](const Vec3& p, const Vec3& dir) {
    centre.push_back(p);
    left.push_back(Vec3(-dir.z, 0.0f, dir.x));
  };
  Vec3 from = c.front();
  for (size_t k = 0; k + 1 < c.size(); ++k) {
    const Vec3 d = flat(c[k + 1] - c[k]);
    const float len = glm::length(d);
    if (len < 1e-3f) continue;
    const Vec3 u = d / len;
    // where this street's straight ends: short of the next corner by the rounding's reach
    float cut = 0.0f, turn = 0.0f;
    Vec3 u2 = u;
    if (k + 2 < c.size()) {
      const Vec3 d2 = flat(c[k + 2] - c[k + 1]);
      const float len2 = glm::length(d2);
      if (len2 > 1e-3f) {
        u2 = d2 / len2;
        turn = std::atan2(u.x * u2.z - u.z * u2.x, glm::dot(u, u2));
        const float r = std::min(kRound, 0.45f * std::min(len, len2) / std::max(1e-3f, std::tan(std::abs(turn) * 0.5f)));
        cut = r * std::tan(std::abs(turn) * 0.5f);
      }
    }
    const Vec3 end = c[k + 1] - u * cut;
    const float straight = glm::length(flat(end - from));
    for (float t = 0.0f; t < straight; t += 1.0f) put(from + u * t, u);
    if (cut > 1e-3f) {
      // the arc from this street into the next
      const float r = cut / std::tan(std::abs(turn) * 0.5f);
      const float arc = r * std::abs(turn);
      const int n = std::max(1, static_cast<int>(std::round(arc)));
      const Vec3 side = turn > 0 ? Vec3(-u.z, 0, u.x) : Vec3(u.z, 0, -u.x);
      const Vec3 centreOf = end + side * r;
      for (int j = 0; j < n; ++j) {
        const float a = turn * static_cast<float>(j) / static_cast<float>(n);
        const Vec3 dir(u.x * std::cos(a) - u.z * std::sin(a), 0.0f, u.x * std::sin(a) + u.z * std::cos(a));
        const Vec3 out = turn > 0 ? Vec3(dir.z, 0, -dir.x) : Vec3(-dir.z, 0, dir.x);
        put(Vec3(centreOf.x, c[k + 1].y, centreOf.z) + out * r, dir);
      }
      from = c[k + 1] + u2 * cut;
    } else {
      from = end;
    }
  }
  put(c.back(), glm::normalize(flat(c.back() - c[c.size() - 2])));
  const size_t n = centre.size();

  // [SECTION] how far each point may move either side, on the course's own streets
  std::vector<float> lo(n, 0.0f), hi(n, 0.0f), a(n, 0.0f);
  for (size_t i = 0; i < n; ++i) {
    hi[i] = roomAlong(c, centre[i], left[i], w, 2.0f * w + 6.0f, 0.1f);
    lo[i] = -roomAlong(c, centre[i], -left[i], w, 2.0f * w + 6.0f, 0.1f);
  }

  // [SECTION] bend it as little as possible: each point moves sideways against the change of the
  // bend through it (the fourth difference), coarse spacing first; the ends stay
  auto at = [&](size_t i) { return centre[i] + left[i] * a[i]; };
  const int strides[] = {32, 16, 8, 4, 2, 1};
  const int rounds = std::max(0, passes) / 6;
  for (int stride : strides) {
    const size_t k = static_cast<size_t>(stride);
    for (int r = 0; r < rounds; ++r)
      for (size_t i = 2 * k; i + 2 * k < n; ++i) {
        const Vec3 d4 = at(i - 2 * k) - 4.0f * at(i - k) + 6.0f * at(i) - 4.0f * at(i + k) + at(i + 2 * k);
        a[i] = std::clamp(a[i] - 0.06f * glm::dot(flat(d4), left[i]), lo[i], hi[i]);
      }
  }

  // [SECTION] even spacing again, lengths, bends and the room either side
  std::vector<Vec3> p(n);
  for (size_t i = 0; i < n; ++i) p[i] = at(i);
  std::vector<Vec3> even{p.front()};
  float carry = 0.0f;
  for (size_t i = 1; i < n; ++i) {
    const Vec3 pa = p[i - 1], pb = p[i];
    const float len = glm::length(flat(pb - pa));
    float t = 1.0f - carry;
    while (t <= len) {
      even.push_back(pa + (pb - pa) * (t / std::max(1e-6f, len)));
      t += 1.0f;
    }
    carry = len - (t - 1.0f);
  }
  if (glm::length(flat(even.back() - p.back())) > 0.2f) even.push_back(p.back());
  else even.back() = p.back();
  line.points = even;
  const size_t m = even.size();
  line.s.assign(m, 0.0f);
  for (size_t i = 1; i < m; ++i) line.s[i] = line.s[i - 1] + glm::length(flat(even[i] - even[i - 1]));
  line.curvature.assign(m, 0.0f);
  constexpr size_t kSpan = 3;  // the bend over six metres: smooth, yet sharp enough for a junction
  for (size_t i = 0; i < m; ++i) {
    const size_t ia = i > kSpan ? i - kSpan : 0, ib = std::min(m - 1, i + kSpan);
    if (ia == i || ib == i) continue;
    line.curvature[i] = curvature(even[ia], even[i], even[ib]);
  }
  line.roomLeft.assign(m, 0.0f);
  line.roomRight.assign(m, 0.0f);
  for (size_t i = 0; i < m; ++i) {
    const Vec3 l = line.leftAt(i);
    line.roomLeft[i] = roomAlong(c, even[i], l, w, 2.0f * w + 2.0f, 0.25f);
    line.roomRight[i] = roomAlong(c, even[i], -l, w, 2.0f * w + 2.0f, 0.25f);
  }
  return line;
}

std::vector<float> speedProfile(const RacingLine& line, const CarLimits& limits, float startSpeed) {
  const size_t n = line.points.size();
  std::vector<float> v(n, limits.topSpeed);
  if (n == 0) return v;
  auto gripAcc = [&](float speed) { return limits.grip * kG * (1.0f + limits.downforcePerMass * speed * speed); };
  for (size_t i = 0; i < n; ++i) {
    const float k = std::abs(line.curvature[i]);
    const float denom = k - limits.grip * kG * limits.downforcePerMass;
    if (denom > 1e-6f) v[i] = std::min(v[i], std::sqrt(limits.grip * kG / denom));
  }
  // forwards: what the engine adds, inside the friction circle
  v[0] = std::min(v[0], startSpeed);
  for (size_t i = 0; i + 1 < n; ++i) {
    const float ds = line.s[i + 1] - line.s[i];
    const float lat = v[i] * v[i] * std::abs(line.curvature[i]);
    const float total = gripAcc(v[i]);
    const float room = std::sqrt(std::max(0.0f, total * total - lat * lat));
    const float a = std::min(limits.accelAt(v[i]), room);
    v[i + 1] = std::min(v[i + 1], std::sqrt(v[i] * v[i] + 2.0f * a * ds));
  }
  // backwards: what the brakes take off, inside the friction circle
  for (size_t i = n - 1; i > 0; --i) {
    const float ds = line.s[i] - line.s[i - 1];
    const float lat = v[i] * v[i] * std::abs(line.curvature[i]);
    const float total = gripAcc(v[i]);
    const float room = std::sqrt(std::max(0.0f, total * total - lat * lat));
    const float b = std::min(limits.brake, room);
    v[i - 1] = std::min(v[i - 1], std::sqrt(v[i] * v[i] + 2.0f * b * ds));
  }
  return v;
}

float profileTime(const RacingLine& line, const std::vector<float>& profile) {
  float t = 0.0f;
  for (size_t i = 0; i + 1 < line.points.size() && i + 1 < profile.size(); ++i) {
    const float ds = line.s[i + 1] - line.s[i];
    t += ds / std::max(0.05f, 0.5f * (profile[i] + profile[i + 1]));
  }
  return t;
}

// [SECTION] lines made ahead
namespace {

using LineKey = std::tuple<std::vector<float>, float, int>;

LineKey keyOf(const RacingCourse& c, int passes) {
  std::vector<float> xz;
  xz.reserve(c.waypoints.size() * 2);
  for (const Vec3& p : c.waypoints) {
    xz.push_back(p.x);
    xz.push_back(p.z);
  }
  return {std::move(xz), c.halfWidth, passes};
}

struct LineStore {
  std::mutex lock;
  std::map<LineKey, std::shared_future<std::shared_ptr<const RacingLine>>> lines;
};

LineStore& lineStore() {
  static LineStore store;
  return store;
}

std::shared_future<std::shared_ptr<const RacingLine>> lineFuture(const RacingCourse& course, int passes, bool worker) {
  LineStore& store = lineStore();
  std::lock_guard<std::mutex> hold(store.lock);
  LineKey key = keyOf(course, passes);
  if (auto it = store.lines.find(key); it != store.lines.end()) return it->second;
  auto make = [course, passes] { return std::make_shared<const RacingLine>(makeRacingLine(course, passes)); };
  // asked for with nothing prepared: made on the spot (deferred runs it in the caller's get)
  auto f = std::async(worker ? std::launch::async : std::launch::deferred, make).share();
  store.lines.emplace(std::move(key), f);
  return f;
}

}  // namespace

void prepareRacingLine(const RacingCourse& course, int passes) { lineFuture(course, passes, true); }

std::shared_ptr<const RacingLine> racingLineFor(const RacingCourse& course, int passes) {
  return lineFuture(course, passes, false).get();
}

}  // namespace kb::ai
