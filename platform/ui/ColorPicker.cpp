/*
 * Converts colours between RGB and hue/saturation/value and keeps the picker's two copies in step.
 * setColor derives hsv_ from the colour, while setHsv derives the colour from hsv_. Both store the
 * new state before firing onColorChanged, so a listener that reads the picker sees the new values.
 */
#include "platform/ui/ColorPicker.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Registry.h"

namespace kb::ui {

Hsv rgbToHsv(const Color& c) {
  const float r = std::clamp(c.r, 0.0f, 1.0f), g = std::clamp(c.g, 0.0f, 1.0f), b = std::clamp(c.b, 0.0f, 1.0f);
  const float mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  Hsv out;
  out.v = mx;
  out.s = mx > 0 ? d / mx : 0;
  if (d > 0) {
    float h;
    // The largest channel picks the third of the ring. (1, 0, 0.5) gives -0.5 here, -0.083 after
    // the division by six, and wraps to 0.917.
    if (mx == r) h = (g - b) / d;
    else if (mx == g) h = 2 + (b - r) / d;
    else h = 4 + (r - g) / d;
    h /= 6;
    out.h = h < 0 ? h + 1 : h;
  }
  return out;
}

Color hsvToRgb(const Hsv& hsv, float alpha) {
  const float h = (hsv.h - std::floor(hsv.h)) * 6;
  const float s = std::clamp(hsv.s, 0.0f, 1.0f), v = std::clamp(hsv.v, 0.0f, 1.0f);
  // A tiny negative hue can round up to a whole turn, which makes h exactly 6; the modulo sends it
  // back to the red sector.
  const int i = static_cast<int>(h) % 6;
  const float f = h - std::floor(h);
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0: return {v, t, p, alpha};
    case 1: return {q, v, p, alpha};
    case 2: return {p, v, t, alpha};
    case 3: return {p, q, v, alpha};
    case 4: return {t, p, v, alpha};
    default: return {v, p, q, alpha};
  }
}

void ColorPicker::setColorWithoutNotify(const Color& c) {
  const Hsv next = rgbToHsv(c);
  // A colour without saturation or brightness says nothing about the hue: keep the ring where it was.
  hsv_.s = next.s;
  hsv_.v = next.v;
  if (next.s > 0 && next.v > 0) hsv_.h = next.h;
  color_ = c;
}

void ColorPicker::setColor(const Color& c) {
  // Compared first, because the next call overwrites color_.
  const bool changed = !(c == color_);
  setColorWithoutNotify(c);
  if (changed) onColorChanged.fire(Value(color_));
}

void ColorPicker::setHsv(const Hsv& hsv) {
  hsv_ = {hsv.h - std::floor(hsv.h), std::clamp(hsv.s, 0.0f, 1.0f), std::clamp(hsv.v, 0.0f, 1.0f)};
  const Color next = hsvToRgb(hsv_, color_.a);
  // hsv_ is already stored, so turning the ring on a grey moves the hue without firing the event.
  if (next == color_) return;
  color_ = next;
  onColorChanged.fire(Value(color_));
}

int ColorPicker::subscribe(std::function<void(const Color&)> listener) {
  return onColorChanged.addListener([fn = std::move(listener)](const Value& v) {
    if (const Color* c = v.get<Color>()) fn(*c);
  });
}

void registerColorPicker(Registry& r) {
  r.add<ColorPicker>("ColorPicker")
      .property("color", &ColorPicker::color, &ColorPicker::setColor)
      .field("interactable", &ColorPicker::interactable)
      .op("SetRgb", &ColorPicker::SetRgb);
}

}  // namespace kb::ui
