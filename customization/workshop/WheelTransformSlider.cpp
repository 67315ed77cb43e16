/*
 * Applies the spacer sliders' values directly to the wheel offsets in the car's simulation model.
 * The setters act on the four wheel pointers that findWheels cached, so it has to run before them,
 * and again when the car changes. A wheel that is missing or has no model reads as 0 and ignores
 * writes.
 */
#include "customization/workshop/WheelTransformSlider.h"

#include "customization/CarCustom.h"
#include "customization/workshop/CustomizePanel.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Registry.h"
#include "platform/simulation/VehicleController.h"

namespace kb {
// The old pointers are cleared before the car is tested, so without a car the setters do nothing
// instead of reaching an earlier car's wheels. The sliders then keep their last positions.
void WheelTransformSlider::findWheels() {
  GameObject* car = customizePanel ? customizePanel->car() : nullptr;
  FrontLeftWheel = FrontRightWheel = RearLeftWheel = RearRightWheel = nullptr;
  if (!car) return;
  if (CarCustom* hub = customizePanel->carCustom()) {
    FrontLeftWheel = hub->FrontLeftWheel;
    FrontRightWheel = hub->FrontRightWheel;
    RearLeftWheel = hub->RearLeftWheel;
    RearRightWheel = hub->RearRightWheel;
  }
  // Fills only the gaps the hub left; a controller with fewer than four wheels fills none.
  if (auto* vc = car->GetComponent<VehicleController>(); vc && vc->wheels().size() >= 4) {
    const auto& w = vc->wheels();
    if (!FrontLeftWheel) FrontLeftWheel = w[0];
    if (!FrontRightWheel) FrontRightWheel = w[1];
    if (!RearLeftWheel) RearLeftWheel = w[2];
    if (!RearRightWheel) RearRightWheel = w[3];
  }
  // the sliders start where the wheels are
  if (frontSlider) frontSlider->setValueWithoutNotify(offsetOf(FrontLeftWheel));
  // The left wheel stands for its axle: a right wheel with another offset isn't shown by the
  // slider.
  if (rearSlider) rearSlider->setValueWithoutNotify(offsetOf(RearLeftWheel));
}

float WheelTransformSlider::offsetOf(Component* wheel) {
  auto* w = dynamic_cast<VehicleWheel*>(wheel);
  if (!w || !w->controller || !w->controller->model()) return 0.0f;
  const auto& figures = w->controller->model()->figures();
  // A negative index turns into a huge one here, so the single size test rejects it too.
  const auto i = static_cast<std::size_t>(w->index);
  return i < figures.wheels.size() ? figures.wheels[i].offset : 0.0f;
}

// Writes through a reference to the model's own figures, so the new offset is in the model at
// once.
void WheelTransformSlider::setOffset(Component* wheel, float value) const {
  auto* w = dynamic_cast<VehicleWheel*>(wheel);
  auto* model = w && w->controller ? w->controller->model() : nullptr;
  if (!model) return;
  auto& wheels = model->figures().wheels;
  if (const auto i = static_cast<std::size_t>(w->index); i < wheels.size()) wheels[i].offset = value;
}

void WheelTransformSlider::SetFrontWheelsTransform(ui::Slider* slider) {
  if (!slider) return;
  setOffset(FrontLeftWheel, slider->value());
  setOffset(FrontRightWheel, slider->value());
}

void WheelTransformSlider::SetRearWheelsTransform(ui::Slider* slider) {
  if (!slider) return;
  setOffset(RearLeftWheel, slider->value());
  setOffset(RearRightWheel, slider->value());
}

// [SECTION] registration

void registerWheelTransformSlider(Registry& r) {
  r.add<WheelTransformSlider>("WheelTransformSlider")
      .field("CustomizePanel", &WheelTransformSlider::customizePanel)
      .field("FrontLeftWheel", &WheelTransformSlider::FrontLeftWheel)
      .field("FrontRightWheel", &WheelTransformSlider::FrontRightWheel)
      .field("RearLeftWheel", &WheelTransformSlider::RearLeftWheel)
      .field("RearRightWheel", &WheelTransformSlider::RearRightWheel)
      .op("Find", &WheelTransformSlider::findWheels)
      .op("SetFrontWheelsTransform", &WheelTransformSlider::SetFrontWheelsTransform)
      .op("SetRearWheelsTransform", &WheelTransformSlider::SetRearWheelsTransform);
}

}  // namespace kb
