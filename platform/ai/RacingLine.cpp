#include "platform/ai/RacingLine.h"

#include <algorithm>
#include <cmath>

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

// Distance from `p` to the centre polyline, looking at segments near `seg`.
float offCentre(const std::vector<Vec3>& centre, const Vec3& p, size_t seg, Vec3* closest = nullptr) {
  float best = 1e9f;
  const size_t lo = seg > 2 ? seg - 2 : 0, hi = std::min(centre.size() - 1, seg + 3);
  for (size_t k = lo; k < hi; ++k) {
    const Vec3 a = flat(centre[k]), d = flat(centre[k + 1]) - a;
    const float len2 = std::max(1e-6f, glm::dot(d, d));
    const float t = std::clamp(glm::dot(flat(p) - a, d) / len2, 0.0f, 1.0f);
    const Vec3 q = a + d * t;
    const float dist = glm::length(flat(p) - q);
    if (dist < best) {
      best = dist;
      if (closest) *closest = q;
    }
  }
  return best;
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
  // [SECTION] the centre line every metre, each point remembering its segment
  std::vector<Vec3> p;
  std::vector<size_t> seg;
  for (size_t k = 0; k + 1 < c.size(); ++k) {
    const Vec3 d = c[k + 1] - c[k];
    const float len = glm::length(flat(d));
    const int n = std::max(1, static_cast<int>(std::round(len)));
    for (int j = 0; j < n; ++j) {
      p.push_back(c[k] + d * (static_cast<float>(j) / static_cast<float>(n)));
      seg.push_back(k);
    }
  }
  p.push_back(c.back());
  seg.push_back(c.size() - 2);
  const size_t n = p.size();
  const float w = std::max(0.0f, course.halfWidth);

  // [SECTION] pull it straight, sideways only, coarse to fine: the fourth difference of the points
  // (the change of curvature) is driven out, and every point is held inside the corridor
  auto keepInside = [&](size_t i) {
    Vec3 q;
    const float d = offCentre(c, p[i], seg[i], &q);
    if (d > w) {
      const Vec3 out = flat(p[i]) - q;
      p[i] = Vec3(q.x, p[i].y, q.z) + out * (w / d);
    }
  };
  const int strides[] = {24, 12, 6, 3, 1};
  for (int stride : strides) {
    const size_t k = static_cast<size_t>(stride);
    const int rounds = passes / 5;
    for (int r = 0; r < rounds; ++r) {
      for (size_t i = 2 * k; i + 2 * k < n; ++i) {
        const Vec3 d4 = p[i - 2 * k] - 4.0f * p[i - k] + 6.0f * p[i] - 4.0f * p[i + k] + p[i + 2 * k];
        const Vec3 along = glm::normalize(flat(p[i + 1] - p[i - 1]) + Vec3(1e-6f, 0, 0));
        Vec3 move = -0.06f * flat(d4);
        move -= along * glm::dot(move, along);
        p[i] += move;
        keepInside(i);
      }
    }
  }

  // [SECTION] even spacing again, lengths, bends and the room either side
  std::vector<Vec3> even{p.front()};
  std::vector<size_t> evenSeg{seg.front()};
  float carry = 0.0f;
  for (size_t i = 1; i < n; ++i) {
    const Vec3 a = p[i - 1], b = p[i];
    const float len = glm::length(flat(b - a));
    float at = 1.0f - carry;
    while (at <= len) {
      even.push_back(a + (b - a) * (at / std::max(1e-6f, len)));
      evenSeg.push_back(seg[i]);
      at += 1.0f;
    }
    carry = len - (at - 1.0f);
  }
  if (glm::length(flat(even.back() - p.back())) > 0.2f) {
    even.push_back(p.back());
    evenSeg.push_back(seg.back());
  } else {
    even.back() = p.back();
  }
  line.points = even;
  const size_t m = even.size();
  line.s.assign(m, 0.0f);
  for (size_t i = 1; i < m; ++i) line.s[i] = line.s[i - 1] + glm::length(flat(even[i] - even[i - 1]));
  line.curvature.assign(m, 0.0f);
  constexpr size_t kSpan = 3;  // the bend over six metres: smooth, yet sharp enough for a junction
  for (size_t i = 0; i < m; ++i) {
    const size_t a = i > kSpan ? i - kSpan : 0, b = std::min(m - 1, i + kSpan);
    if (a == i || b == i) continue;
    line.curvature[i] = curvature(even[a], even[i], even[b]);
  }
  line.roomLeft.assign(m, 0.0f);
  line.roomRight.assign(m, 0.0f);
  for (size_t i = 0; i < m; ++i) {
    const Vec3 left = line.leftAt(i);
    for (int side = 0; side < 2; ++side) {
      const Vec3 dir = side == 0 ? left : -left;
      float room = 0.0f;
      for (float t = 0.25f; t <= 2.0f * w + 0.01f; t += 0.25f) {
        if (offCentre(c, even[i] + dir * t, evenSeg[i]) > w + 1e-3f) break;
        room = t;
      }
      (side == 0 ? line.roomLeft : line.roomRight)[i] = room;
    }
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

}  // namespace kb::ai
