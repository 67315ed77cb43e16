#pragma once
// Paths of a car on the ground for parking: poses on a plane, the shortest curve words between two
// poses for a car that may drive forwards and backwards with a bounded curvature, and the sampling
// of a word into poses. Pure: no objects, no physics.
//
// Plane frame: x, y in metres, heading `theta` in radians counter-clockwise from +x; a positive
// curvature turns counter-clockwise. Whoever uses these maps its world onto this plane.
#include <array>
#include <cmath>
#include <vector>

namespace kb::ai::parking {

inline constexpr float kPi = 3.14159265358979f;

struct Pose {
  float x = 0.0f, y = 0.0f;  // m
  float theta = 0.0f;        // rad, where the car's nose points
};

float wrapAngle(float a);  // into (-π, π]

// One sample of a path: the pose of the car's reference point (the middle of its rear axle), the
// steering curvature there (1/m, positive counter-clockwise when driving forwards) and which way the
// car moves (+1 forwards, -1 backwards).
struct PathPoint {
  Pose pose;
  float curvature = 0.0f;
  int direction = 1;
};

// A curve word of at most five pieces: each a left arc, a straight or a right arc of a signed
// length (negative: driven backwards), in units of the turning radius.
struct CurveWord {
  enum Piece : char { L = 'L', S = 'S', R = 'R', None = 0 };
  std::array<Piece, 5> pieces{None, None, None, None, None};
  std::array<float, 5> lengths{0, 0, 0, 0, 0};
  int count = 0;

  float length() const;  // total in units of the radius
  int cusps() const;     // changes of direction along it
  float reverseLength() const;
};

// Every valid curve word from `from` to `to` for the turning radius `radius` (m), each checked by
// integrating it (a word that misses the goal by more than a millimetre is left out).
std::vector<CurveWord> curveWords(const Pose& from, const Pose& to, float radius);
// The shortest of them; its length in metres is `length() * radius`.
bool shortestWord(const Pose& from, const Pose& to, float radius, CurveWord& out);
// Samples `word` from `from` every `step` metres (and at every piece's end), appending to `out`.
void sampleWord(const Pose& from, const CurveWord& word, float radius, float step, std::vector<PathPoint>& out);
// Where `word` ends when driven from `from`.
Pose endOf(const Pose& from, const CurveWord& word, float radius);
// The pose after driving `length` metres (signed) on curvature `k` from `p`.
Pose drive(const Pose& p, float k, float length);

}  // namespace kb::ai::parking
