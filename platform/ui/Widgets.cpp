/*
 * Holds the widgets' state changes and registers the types by name. The value setters share one
 * order: bring the input into range, return if nothing changed, store, then fire. Listeners can
 * therefore read the new value from the widget, and one that writes the same value back ends the
 * chain.
 */
#include "platform/ui/Widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Registry.h"
#include "platform/ui/WorldText.h"

namespace kb::ui {

bool Button::press() {
  if (!interactable || !isActiveAndEnabled()) return false;
  onClick.fire();
  return true;
}

float Slider::clampValue(float v) const {
  // The bounds may be reversed while a caller sets them one after the other, and std::clamp needs
  // low <= high.
  v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::setMinValue(float v) {
  min_ = v;
  setValue(value_);
}

// From 0..1 with value 0, setMinValue(5) clamps to 1..5 and fires 1; setMaxValue(10) then fires 5.
void Slider::setMaxValue(float v) {
  max_ = v;
  setValue(value_);
}

void Slider::setValue(float v) {
  v = clampValue(v);
  if (v == value_) return;
  value_ = v;
  onValueChanged.fire(Value(value_));
}

void Slider::setValueWithoutNotify(float v) { value_ = clampValue(v); }

void Toggle::setIsOn(bool on) {
  if (on == on_) return;
  on_ = on;
  onValueChanged.fire(Value(on_));
}

namespace {
std::string limitCodePoints(std::string t, int limit) {
  if (limit <= 0) return t;
  int count = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a UTF-8 code point and are not counted. With limit 2,
    // "aéb" (61 C3 A9 62) is cut before 62, not inside the é.
    if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80) {
      if (count == limit) return t.substr(0, i);
      ++count;
    }
  }
  return t;
}
}  // namespace

void InputField::setText(std::string t) {
  t = limitCodePoints(std::move(t), characterLimit);
  if (t == text_) return;
  text_ = std::move(t);
  onValueChanged.fire(Value(text_));
}

void InputField::endEdit() { onEndEdit.fire(Value(text_)); }

void Dropdown::setValue(int v) {
  // Without options the upper bound would be -1, below the lower one, so the index is stored as
  // given.
  if (!options.empty()) v = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  if (v == value_) return;
  value_ = v;
  onValueChanged.fire(Value(value_));
}

void Toast::update() {
  left_ -= engine().time().deltaTime;
  // onEnable refills left_, so showing the object again starts a full count.
  if (left_ <= 0) gameObject().SetActive(false);
}

void registerWidgets(Registry& r) {
  r.add<RectTransform>("RectTransform");
  r.add<Canvas>("Canvas");
  r.add<Text>("Text").field("text", &Text::text).field("color", &Text::color);
  r.add<Image>("Image")
      .field("sprite", &Image::sprite)
      .field("color", &Image::color)
      .field("fill", &Image::fillAmount);
  r.add<Button>("Button").field("interactable", &Button::interactable).op("press", &Button::press);
  r.add<Slider>("Slider")
      .property("value", &Slider::value, &Slider::setValue)
      .property("min", &Slider::minValue, &Slider::setMinValue)
      .property("max", &Slider::maxValue, &Slider::setMaxValue);
  r.add<Toggle>("Toggle").property("isOn", &Toggle::isOn, &Toggle::setIsOn);
  r.add<InputField>("InputField")
      .property("text", &InputField::text, &InputField::setText)
      .op("endEdit", &InputField::endEdit);
  r.add<Dropdown>("Dropdown").property("value", &Dropdown::value, &Dropdown::setValue).field("options", &Dropdown::options);
  r.add<Toast>("Toast").field("seconds", &Toast::seconds);
  registerWorldText(r);
}

}  // namespace kb::ui
