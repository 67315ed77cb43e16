/*
 * Links two sliders to the wheel offsets of the workshop car. Find collects the wheels and places
 * the sliders; the two setters then write a slider's value to both wheels of an axle. Offsets are
 * read from the vehicle model's figures but written through the registry's "offset" field. Run
 * Find again when the car changes, because the wheel pointers are kept between calls.
 */
#include "customization/WheelTransformSlider.h"

#include "customization/CustomizePanel.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Registry.h"
#include "platform/simulation/VehicleController.h"

namespace kb {
namespace {

// Null when the type is not registered, has no such field, or the field does not hold a Component
// pointer.
Component* componentField(Registry& r, Component& c, const char* name) {
  const TypeInfo* t = r.of(c);
  const FieldInfo* f = t ? t->field(name) : nullptr;
  if (!f) return nullptr;
  const Value v = f->get(c);
  if (auto* const* p = v.get<Component*>()) return *p;
  return nullptr;
}

}  // namespace

void WheelTransformSlider::Find() {
  GameObject* car = customizePanel ? customizePanel->car() : nullptr;
  // Cleared before the car check, so that no wheel of an earlier car remains when there is none
  // now.
  FrontLeftWheel = FrontRightWheel = RearLeftWheel = RearRightWheel = nullptr;
  if (!car) return;
  Registry& r = engine().registry();
  if (Component* hub = customizePanel->carCustom()) {
    FrontLeftWheel = componentField(r, *hub, "FrontLeftWheel");
    FrontRightWheel = componentField(r, *hub, "FrontRightWheel");
    RearLeftWheel = componentField(r, *hub, "RearLeftWheel");
    RearRightWheel = componentField(r, *hub, "RearRightWheel");
  }
  // Only gaps left by the hub are filled, in the order front left, front right, rear left, rear
  // right.
  if (auto* vc = car->GetComponent<VehicleController>(); vc && vc->wheels().size() >= 4) {
    const auto& w = vc->wheels();
    if (!FrontLeftWheel) FrontLeftWheel = w[0];
    if (!FrontRightWheel) FrontRightWheel = w[1];
    if (!RearLeftWheel) RearLeftWheel = w[2];
    if (!RearRightWheel) RearRightWheel = w[3];
  }
  // the sliders start where the wheels are
  if (frontSlider) frontSlider->setValueWithoutNotify(offsetOf(FrontLeftWheel));
  // Set without notifying, so placing the slider does not count as a player's change. Only the
  // left wheel is read; a differing right offset is not shown.
  if (rearSlider) rearSlider->setValueWithoutNotify(offsetOf(RearLeftWheel));
}

float WheelTransformSlider::offsetOf(Component* wheel) {
  auto* w = dynamic_cast<VehicleWheel*>(wheel);
  if (!w || !w->controller || !w->controller->model()) return 0.0f;
  const auto& figures = w->controller->model()->figures();
  const auto i = static_cast<std::size_t>(w->index);
  // A negative index turns into a huge unsigned one and fails this bound, giving 0.
  return i < figures.wheels.size() ? figures.wheels[i].offset : 0.0f;
}

void WheelTransformSlider::setOffset(Component* wheel, float value) const {
  if (!wheel) return;
  const TypeInfo* t = engine().registry().of(*wheel);
  if (const FieldInfo* f = t ? t->field("offset") : nullptr; f && f->set) f->set(*wheel, Value(value));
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

}  // namespace kb
