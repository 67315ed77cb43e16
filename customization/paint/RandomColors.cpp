/*
 * Picks one colour uniformly from a list and writes it to a car's body material. The GameObject
 * overload finds the material on the car model and hands over to the material overload, which
 * makes the pick.
 */
#include "customization/paint/RandomColors.h"

#include "models/cars/CarModel.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Registry.h"

namespace kb {

// Built on the first call and kept for the program's life, so the returned reference stays valid.
const std::vector<Color>& streetPaints() {
  static const std::vector<Color> paints{{0.92f, 0.92f, 0.90f}, {0.93f, 0.93f, 0.93f}, {0.62f, 0.64f, 0.66f},
                                         {0.40f, 0.41f, 0.43f}, {0.08f, 0.08f, 0.09f}, {0.10f, 0.12f, 0.20f},
                                         {0.55f, 0.08f, 0.07f}, {0.72f, 0.66f, 0.52f}, {0.16f, 0.30f, 0.55f},
                                         {0.20f, 0.35f, 0.22f}, {0.85f, 0.70f, 0.20f}, {0.45f, 0.30f, 0.22f}};
  return paints;
}

Color paintRandomBody(render::Material& body, Random& random, const std::vector<Color>& colors) {
  const std::vector<Color>& from = colors.empty() ? streetPaints() : colors;
  // The upper bound passed is size(), so the index relies on Range leaving it out: twelve street
  // paints give 0 to 11.
  const Color c = from[static_cast<std::size_t>(random.Range(0, static_cast<int>(from.size())))];
  body.setMainColor({c.r, c.g, c.b, c.a});
  return c;
}

Color paintRandomBody(GameObject& car, Random& random, const std::vector<Color>& colors) {
  auto* model = car.GetComponent<cars::CarModel>();
  // White here means nothing was painted.
  if (!model || !model->visuals.materials.BodyMat) return Color::white();
  return paintRandomBody(*model->visuals.materials.BodyMat, random, colors);
}

void RandomColors::start() {
  if (_bodyColor) paintRandomBody(*_bodyColor, engine().random(), colors);
  else paintRandomBody(gameObject(), engine().random(), colors);
}

// [SECTION] registration

void registerRandomColors(Registry& r) {
  r.add<RandomColors>("RandomColors");
}

}  // namespace kb
