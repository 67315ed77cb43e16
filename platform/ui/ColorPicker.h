#pragma once
// The colour picker control: a hue ring around a saturation/value square. It holds the current
// colour (with alpha, which the ring and square leave alone) and tells its listeners when the
// colour changes. The client draws it and feeds it the player's drags.
#include <functional>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/ui/UiEvent.h"

namespace kb::ui {

struct Hsv {
  float h = 0;  // hue 0..1 around the ring (0 red, 1/3 green, 2/3 blue)
  float s = 0;  // saturation 0..1
  float v = 1;  // value 0..1
};
Hsv rgbToHsv(const Color& c);
Color hsvToRgb(const Hsv& hsv, float alpha = 1.0f);

class ColorPicker : public Component {
 public:
  const Color& color() const { return color_; }
  void setColor(const Color& c);               // fires onColorChanged when it changes
  void setColorWithoutNotify(const Color& c);
  void SetRgb(float r, float g, float b) { setColor({r, g, b, color_.a}); }  // keeps the alpha (scripts, tests)
  const Hsv& hsv() const { return hsv_; }      // what the ring and square show
  void setHsv(const Hsv& hsv);                 // keeps the alpha; fires onColorChanged when the colour changes
  bool interactable = true;

  // The colour-changed event: bindings by name and listeners get the new colour.
  UiEvent onColorChanged;
  int subscribe(std::function<void(const Color&)> listener);  // returns the id to unsubscribe with
  void unsubscribe(int id) { onColorChanged.removeListener(id); }

 private:
  Color color_{1, 1, 1, 1};
  Hsv hsv_;  // kept apart from the colour so a grey or black colour does not lose its hue
};

void registerColorPicker(Registry& r);  // the type and its fields with the registry

}  // namespace kb::ui
