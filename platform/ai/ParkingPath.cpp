/*
 * Works out how a car with a bounded turning radius can get from one pose to another by arcs and
 * straights, and turns such a way into sampled poses. curveWords puts the goal into the start's
 * frame in units of the radius, allWords lists candidates from closed formulas, and endOf drives
 * each candidate so that those missing the goal drop out. shortestWord picks from the rest and
 * sampleWord lays a word out in metres. Lengths in a word are radii, so a word must be driven and
 * sampled with the radius it was made for. No state is kept between calls.
 */
#include "platform/ai/ParkingPath.h"

#include <algorithm>

namespace kb::ai::parking {
namespace {

using P = CurveWord::Piece;
constexpr float kHalfPi = kPi * 0.5f;

// The word families are worked out with unit radius for a goal (x, y, phi) seen from the start.
// Each base formula yields t, u, v (and the fixed quarter turns where a family has them); the
// mirror images come from two symmetries: driving the word backwards in time (negate x, phi and
// every length) and reflecting it about the start's axis (negate y, phi and swap L with R).
struct Base {
  // Only the first n entries of p and l count. Lengths are signed and in radii.
  std::array<P, 5> p;
  std::array<float, 5> l;
  int n;
};

void polar(float x, float y, float& r, float& theta) {
  r = std::sqrt(x * x + y * y);
  theta = std::atan2(y, x);
}

// Gives the first and last arcs (tau, omega) of a four-arc word whose two middle arcs u and v are
// known. t1 is right only up to half a turn, and the sign of t2 decides between the two. omega
// follows from the headings: left arcs add, right arcs subtract, and the sum must be phi.
void tauOmega(float u, float v, float xi, float eta, float phi, float& tau, float& omega) {
  const float delta = wrapAngle(u - v);
  const float a = std::sin(u) - std::sin(delta);
  const float b = std::cos(u) - std::cos(delta) - 1.0f;
  const float t1 = std::atan2(eta * a - xi * b, xi * a + eta * b);
  const float t2 = 2.0f * (std::cos(delta) - std::cos(v) - std::cos(u)) + 3.0f;
  tau = t2 < 0.0f ? wrapAngle(t1 + kPi) : wrapAngle(t1);
  omega = wrapAngle(tau - u + v - phi);
}

// The straight runs parallel to the line between the centres of the start's and the goal's left
// circles, so that line's length is u and its angle t. The last arc makes up the rest of the
// heading. A goal at (4, 0, 0) gives u = 4, t = v = 0.
bool lpSpLp(float x, float y, float phi, float& t, float& u, float& v) {
  polar(x - std::sin(phi), y - 1.0f + std::cos(phi), u, t);
  if (t < 0.0f) return false;
  v = wrapAngle(phi - t);
  return v >= 0.0f;
}

// The straight crosses from the start's left circle to the goal's right circle, which needs
// centres at least 2 apart. A squared distance of 8 gives u = 2 and theta = atan2(2, 2), so 45
// degrees are added to the angle of the centre line.
bool lpSpRp(float x, float y, float phi, float& t, float& u, float& v) {
  float u1, t1;
  polar(x + std::sin(phi), y - 1.0f - std::cos(phi), u1, t1);
  u1 *= u1;
  if (u1 < 4.0f) return false;
  u = std::sqrt(u1 - 4.0f);
  const float theta = std::atan2(2.0f, u);
  t = wrapAngle(t1 + theta);
  v = wrapAngle(t - phi);
  return t >= 0.0f && v >= 0.0f;
}

// The middle circle touches both left circles, so their centres are at most 4 apart. A distance of
// 2 gives u = -2 asin(0.5) = -π/3. The sign of v is not tested: the last arc may be driven either
// way.
bool lpRmL(float x, float y, float phi, float& t, float& u, float& v) {
  const float xi = x - std::sin(phi), eta = y - 1.0f + std::cos(phi);
  float u1, theta;
  polar(xi, eta, u1, theta);
  if (u1 > 4.0f) return false;
  u = -2.0f * std::asin(0.25f * u1);
  t = wrapAngle(theta + 0.5f * u + kPi);
  v = wrapAngle(phi - t + u);
  return t >= 0.0f && u <= 0.0f;
}

// The middle arcs are equal in size but driven opposite ways (u, then -u). Centres more than 2
// apart push rho past 1, where acos has no answer; at distance 0, rho is 0.5 and u is π/3.
bool lpRupLumRm(float x, float y, float phi, float& t, float& u, float& v) {
  const float xi = x + std::sin(phi), eta = y - 1.0f - std::cos(phi);
  const float rho = 0.25f * (2.0f + std::sqrt(xi * xi + eta * eta));
  if (rho > 1.0f) return false;
  u = std::acos(rho);
  tauOmega(u, -u, xi, eta, phi, t, v);
  return t >= 0.0f && v <= 0.0f;
}

// Both middle arcs are equal and driven backwards. The squared centre distance has to lie between
// 4 (rho = 1, u = 0) and 20 (rho = 0, u = -π/2).
bool lpRumLumRp(float x, float y, float phi, float& t, float& u, float& v) {
  const float xi = x + std::sin(phi), eta = y - 1.0f - std::cos(phi);
  const float rho = (20.0f - xi * xi - eta * eta) / 16.0f;
  if (rho < 0.0f || rho > 1.0f) return false;
  u = -std::acos(rho);
  if (u < -kHalfPi) return false;
  tauOmega(u, u, xi, eta, phi, t, v);
  return t >= 0.0f && v >= 0.0f;
}

bool lpRmSmLm(float x, float y, float phi, float& t, float& u, float& v) {
  const float xi = x - std::sin(phi), eta = y - 1.0f + std::cos(phi);
  float rho, theta;
  polar(xi, eta, rho, theta);
  if (rho < 2.0f) return false;
  const float r = std::sqrt(rho * rho - 4.0f);
  // The fixed quarter turn takes up 2 of the straight's length. As u must not be positive, r has
  // to reach 2: rho² = 13 gives r = 3 and u = -1.
  u = 2.0f - r;
  t = wrapAngle(theta + std::atan2(r, -2.0f));
  v = wrapAngle(phi - kHalfPi - t);
  return t >= 0.0f && u <= 0.0f && v <= 0.0f;
}

bool lpRmSmRm(float x, float y, float phi, float& t, float& u, float& v) {
  const float xi = x + std::sin(phi), eta = y - 1.0f - std::cos(phi);
  float rho, theta;
  // Passing (-eta, xi) turns the centre line by a quarter turn, so theta is already the first arc.
  polar(-eta, xi, rho, theta);
  if (rho < 2.0f) return false;
  t = theta;
  u = 2.0f - rho;
  v = wrapAngle(t + kHalfPi - phi);
  return t >= 0.0f && u <= 0.0f && v <= 0.0f;
}

bool lpRmSLmRp(float x, float y, float phi, float& t, float& u, float& v) {
  const float xi = x + std::sin(phi), eta = y - 1.0f - std::cos(phi);
  float rho, theta;
  polar(xi, eta, rho, theta);
  (void)theta;
  if (rho < 2.0f) return false;
  // With a quarter turn on both sides of the straight, 4 is taken off, so rho² must be at least
  // 20. rho² = 29 gives u = -1.
  u = 4.0f - std::sqrt(rho * rho - 4.0f);
  if (u > 0.0f) return false;
  t = wrapAngle(std::atan2((4.0f - u) * eta - 2.0f * xi, -2.0f * eta + (u - 4.0f) * xi));
  v = wrapAngle(t - phi);
  return t >= 0.0f && v >= 0.0f;
}

using Formula = bool (*)(float, float, float, float&, float&, float&);

// Adds a family's word with all four symmetries; `make` lays t, u, v into pieces.
template <class Make>
void family(float x, float y, float phi, Formula f, Make make, std::vector<Base>& out) {
  // A formula may write some of these before it returns false, so they are read only after a true
  // result.
  float t, u, v;
  if (f(x, y, phi, t, u, v)) out.push_back(make(t, u, v, false, false));
  if (f(-x, y, -phi, t, u, v)) out.push_back(make(t, u, v, true, false));
  if (f(x, -y, -phi, t, u, v)) out.push_back(make(t, u, v, false, true));
  if (f(-x, -y, phi, t, u, v)) out.push_back(make(t, u, v, true, true));
}

P swapLR(P p, bool reflect) {
  if (!reflect) return p;
  return p == P::L ? P::R : p == P::R ? P::L : p;
}

// Flipping changes signs but keeps the order of the pieces: L R L with 1, -0.5, 2 becomes -1, 0.5,
// -2 when flipped, and R L R when reflected. At most five pieces fit, with a length for each.
Base word(std::initializer_list<P> pieces, std::initializer_list<float> lengths, bool flip, bool reflect) {
  Base b{};
  b.n = 0;
  auto li = lengths.begin();
  for (P p : pieces) {
    b.p[static_cast<size_t>(b.n)] = swapLR(p, reflect);
    b.l[static_cast<size_t>(b.n)] = flip ? -*li : *li;
    ++li;
    ++b.n;
  }
  return b;
}

// Eleven formula calls with four symmetries each give at most 44 words. They are candidates only,
// until curveWords has driven them.
std::vector<Base> allWords(float x, float y, float phi) {
  std::vector<Base> out;
  // the goal seen from the goal, driving the word in reverse order (for the families that are
  // not their own reverse)
  const float xb = x * std::cos(phi) + y * std::sin(phi);
  const float yb = x * std::sin(phi) - y * std::cos(phi);

  family(x, y, phi, lpSpLp, [](float t, float u, float v, bool f, bool r) { return word({P::L, P::S, P::L}, {t, u, v}, f, r); }, out);
  family(x, y, phi, lpSpRp, [](float t, float u, float v, bool f, bool r) { return word({P::L, P::S, P::R}, {t, u, v}, f, r); }, out);
  family(x, y, phi, lpRmL, [](float t, float u, float v, bool f, bool r) { return word({P::L, P::R, P::L}, {t, u, v}, f, r); }, out);
  // Solved for the reversed goal, so the lengths go back in as v, u, t to be driven from the
  // start.
  family(xb, yb, phi, lpRmL, [](float t, float u, float v, bool f, bool r) { return word({P::L, P::R, P::L}, {v, u, t}, f, r); }, out);
  family(x, y, phi, lpRupLumRm, [](float t, float u, float v, bool f, bool r) { return word({P::L, P::R, P::L, P::R}, {t, u, -u, v}, f, r); }, out);
  family(x, y, phi, lpRumLumRp, [](float t, float u, float v, bool f, bool r) { return word({P::L, P::R, P::L, P::R}, {t, u, u, v}, f, r); }, out);
  family(x, y, phi, lpRmSmLm, [](float t, float u, float v, bool f, bool r) { return word({P::L, P::R, P::S, P::L}, {t, -kHalfPi, u, v}, f, r); }, out);
  family(x, y, phi, lpRmSmRm, [](float t, float u, float v, bool f, bool r) { return word({P::L, P::R, P::S, P::R}, {t, -kHalfPi, u, v}, f, r); }, out);
  family(xb, yb, phi, lpRmSmLm, [](float t, float u, float v, bool f, bool r) { return word({P::L, P::S, P::R, P::L}, {v, u, -kHalfPi, t}, f, r); }, out);
  family(xb, yb, phi, lpRmSmRm, [](float t, float u, float v, bool f, bool r) { return word({P::R, P::S, P::R, P::L}, {v, u, -kHalfPi, t}, f, r); }, out);
  family(x, y, phi, lpRmSLmRp, [](float t, float u, float v, bool f, bool r) {
    return word({P::L, P::R, P::S, P::L, P::R}, {t, -kHalfPi, u, -kHalfPi, v}, f, r);
  }, out);
  return out;
}

float pieceCurvature(P p, float radius) { return p == P::L ? 1.0f / radius : p == P::R ? -1.0f / radius : 0.0f; }

}  // namespace

// fmod keeps the sign of its input, so results at or below zero are lifted by a full turn. That
// also sends -π to +π, giving each heading one value: -3π/2 becomes π/2.
float wrapAngle(float a) {
  a = std::fmod(a + kPi, 2.0f * kPi);
  if (a <= 0.0f) a += 2.0f * kPi;
  return a - kPi;
}

float CurveWord::length() const {
  float s = 0.0f;
  for (int i = 0; i < count; ++i) s += std::abs(lengths[static_cast<size_t>(i)]);
  return s;
}

float CurveWord::reverseLength() const {
  float s = 0.0f;
  for (int i = 0; i < count; ++i) s += std::max(0.0f, -lengths[static_cast<size_t>(i)]);
  return s;
}

int CurveWord::cusps() const {
  int n = 0, last = 0;
  for (int i = 0; i < count; ++i) {
    const float l = lengths[static_cast<size_t>(i)];
    // Pieces of almost no length have no direction, so 1, 0, -1 counts one change and not two.
    if (std::abs(l) < 1e-6f) continue;
    const int d = l > 0.0f ? 1 : -1;
    if (last != 0 && d != last) ++n;
    last = d;
  }
  return n;
}

// Follows the arc in closed form, so a long move is as exact as a short one. From the origin at
// heading 0, k = 0.2 and length = -5 give r = 5 and a turn of -1 rad, ending near (-4.21, 2.30).
Pose drive(const Pose& p, float k, float length) {
  Pose q = p;
  // Nearly straight: 1 / k would blow up, so the pose just slides along its heading.
  if (std::abs(k) < 1e-6f) {
    q.x += length * std::cos(p.theta);
    q.y += length * std::sin(p.theta);
    return q;
  }
  const float r = 1.0f / k;
  const float dth = k * length;
  q.x += r * (std::sin(p.theta + dth) - std::sin(p.theta));
  q.y += r * (std::cos(p.theta) - std::cos(p.theta + dth));
  q.theta = wrapAngle(p.theta + dth);
  return q;
}

Pose endOf(const Pose& from, const CurveWord& w, float radius) {
  Pose p = from;
  for (int i = 0; i < w.count; ++i)
    p = drive(p, pieceCurvature(w.pieces[static_cast<size_t>(i)], radius), w.lengths[static_cast<size_t>(i)] * radius);
  return p;
}

std::vector<CurveWord> curveWords(const Pose& from, const Pose& to, float radius) {
  const float dx = to.x - from.x, dy = to.y - from.y;
  const float c = std::cos(from.theta), s = std::sin(from.theta);
  // The offset is rotated into the start's frame and divided by the radius, since the formulas
  // assume a start at the origin with heading 0 and a unit radius.
  const float x = (c * dx + s * dy) / radius, y = (-s * dx + c * dy) / radius;
  const float phi = wrapAngle(to.theta - from.theta);
  std::vector<CurveWord> out;
  for (const Base& b : allWords(x, y, phi)) {
    CurveWord w;
    for (int i = 0; i < b.n; ++i) {
      const float l = b.l[static_cast<size_t>(i)];
      if (std::abs(l) < 1e-5f) continue;  // a piece of no length is no piece
      w.pieces[static_cast<size_t>(w.count)] = b.p[static_cast<size_t>(i)];
      w.lengths[static_cast<size_t>(w.count)] = l;
      ++w.count;
    }
    const Pose e = endOf(from, w, radius);
    // The formulas can yield words that do not reach the goal, so each is driven and compared. The
    // position tolerance grows with the radius (5 mm at 5 m); the heading may be off by 0.001 rad.
    // When start and goal coincide, a word without pieces passes.
    if (std::hypot(e.x - to.x, e.y - to.y) > 1e-3f * std::max(1.0f, radius) || std::abs(wrapAngle(e.theta - to.theta)) > 1e-3f) continue;
    out.push_back(w);
  }
  return out;
}

// Compares plain length, with no charge for reversing or for changes of direction. On false, `out`
// is left as it was.
bool shortestWord(const Pose& from, const Pose& to, float radius, CurveWord& out) {
  const std::vector<CurveWord> all = curveWords(from, to, radius);
  if (all.empty()) return false;
  out = *std::min_element(all.begin(), all.end(), [](const CurveWord& a, const CurveWord& b) { return a.length() < b.length(); });
  return true;
}

// Appends without clearing `out`. The pose where two pieces meet is written twice, once with each
// piece's curvature and direction, so readers must cope with repeated poses.
void sampleWord(const Pose& from, const CurveWord& w, float radius, float step, std::vector<PathPoint>& out) {
  Pose p = from;
  for (int i = 0; i < w.count; ++i) {
    const float k = pieceCurvature(w.pieces[static_cast<size_t>(i)], radius);
    const float len = w.lengths[static_cast<size_t>(i)] * radius;
    const int dir = len >= 0.0f ? 1 : -1;
    // Rounding up keeps the spacing at or below `step`: 1 m at a step of 0.3 gives four moves of
    // 0.25 m. `step` must be above zero.
    const int n = std::max(1, static_cast<int>(std::ceil(std::abs(len) / step)));
    for (int j = 0; j < n; ++j) {
      out.push_back({p, k, dir});
      p = drive(p, k, len / static_cast<float>(n));
    }
    out.push_back({p, k, dir});
  }
}

}  // namespace kb::ai::parking
