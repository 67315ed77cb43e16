#pragma once
// What the sources of VehicleCustomizer share (the component, its hydraulics, its editor controls
// and its gearbox): the car's wheels by index and the controls' quiet setters. Only those include it.
#include "platform/simulation/VehicleController.h"
#include "platform/ui/Widgets.h"

namespace kb::customizer {

constexpr int FL = 0, FR = 1, RL = 2, RR = 3;  // the car's wheels

// A wheel's suspension distance as the model has it (the car's FL, FR, RL, RR).
inline float* distanceOf(VehicleController* v, int carWheel) {
  auto& w = v->model()->figures().wheels;
  const int i = VehicleController::modelWheel(carWheel);
  return i < static_cast<int>(w.size()) ? &w[i].suspensionDistance : nullptr;
}
inline float distance(VehicleController* v, int carWheel) {
  const float* d = distanceOf(v, carWheel);
  return d ? *d : 0.0f;
}

inline void showNumber(ui::InputField* field, float value) {
  if (field) field->setText(formatFloat(value));
}
inline float sliderValue(const ui::Slider* s) { return s ? s->value() : 0.0f; }
inline void setSlider(ui::Slider* s, float v) {
  if (s) s->setValueWithoutNotify(v);
}
inline void setToggle(ui::Toggle* t, bool on) {
  if (t) t->setIsOnWithoutNotify(on);
}

}  // namespace kb::customizer
