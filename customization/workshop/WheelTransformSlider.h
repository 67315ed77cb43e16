#pragma once
// The wheel-spacer sliders of the workshop's suspension panel: the front slider sets both front
// wheels' offset, the rear slider both rear wheels'. Nothing is stored here: the workshop's paid
// spacer save asks the car's look hub to store the offsets.
#include "platform/runtime/Component.h"
#include "platform/ui/Widgets.h"

namespace kb {

class Registry;

class CustomizePanel;

class WheelTransformSlider : public Component {
 public:
  CustomizePanel* customizePanel = nullptr;  // the workshop, for its car
  Component* FrontLeftWheel = nullptr;       // the car's vehicle-controller wheels
  Component* FrontRightWheel = nullptr;
  Component* RearLeftWheel = nullptr;
  Component* RearRightWheel = nullptr;
  ui::Slider* frontSlider = nullptr;         // put on the wheels' offsets when Find runs
  ui::Slider* rearSlider = nullptr;

  // The four wheels of the workshop car: those its look hub names, else its controller's first four.
  void findWheels();
  void SetFrontWheelsTransform(ui::Slider* slider);
  void SetRearWheelsTransform(ui::Slider* slider);

  static float offsetOf(Component* wheel);  // 0 without a wheel
 private:
  void setOffset(Component* wheel, float value) const;
};

void registerWheelTransformSlider(Registry& r);  // the registered names of the types above

}  // namespace kb
