#pragma once
// The retained widgets of the user interface, as data. They run headless; the desktop client
// draws them and feeds them touches. Panels are plain objects shown and hidden with SetActive.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/ui/UiEvent.h"

namespace kb::ui {

// Where a widget sits: a rectangle anchored in its parent's rectangle (or the screen), in
// reference pixels of a 1280×720 screen. Anchors 0..1 (0,0 bottom-left... here top-left, y down).
struct Anchor {
  static constexpr Vec2 TopLeft{0, 0}, Top{0.5f, 0}, TopRight{1, 0}, Left{0, 0.5f}, Center{0.5f, 0.5f},
      Right{1, 0.5f}, BottomLeft{0, 1}, Bottom{0.5f, 1}, BottomRight{1, 1};
};

// The layers of the interface, bottom to top (platform/ui/Layers.h draws them in this order).
enum class Layer : int8_t { Inherit = -1, World, Hud, Panel, Modal, Notice, Advert };

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};  // 0..1 of the parent rectangle, y down
  Vec2 anchorMax{0.5f, 0.5f};  // equal to anchorMin: a fixed-size rectangle; else stretched
  Vec2 pivot{0.5f, 0.5f};      // point of this rectangle placed at the anchor
  Vec2 position{0, 0};         // offset of the pivot from the anchor, reference pixels
  Vec2 size{100, 40};          // reference pixels (added to the stretch when anchors differ)
  int order = 0;               // drawing order among siblings of one layer (then creation order)
  Layer layer = Layer::Inherit;  // its own layer, or its parent's (a canvas's top: Panel)
};

class Canvas : public Component {
 public:
  Vec2 referenceSize{1280, 720};
  int sortOrder = 0;
};

enum class TextAlign { Left, Center, Right };

class Text : public Component {
 public:
  std::string text;             // logical text as the game set it (Persian is shaped for display when drawn)
  Color color{1, 1, 1, 1};
  float fontSize = 28;          // reference pixels
  TextAlign align = TextAlign::Center;
  bool alreadyShaped = false;   // the text holds presentation forms in display order: shown as is
  bool bold = false;
};

class Image : public Component {
 public:
  std::string sprite;           // sprite name ("" draws a plain rectangle of the colour)
  Color color{1, 1, 1, 1};
  float fillAmount = 1.0f;      // 0..1, for bars and radial fills
  bool horizontalFill = true;
  float cornerRadius = 12;      // reference pixels
  bool raycastTarget = true;
};

class Button : public Component {
 public:
  bool interactable = true;
  UiEvent onClick;
  // A press: fires onClick when the button is interactable and shown. Returns whether it fired.
  bool press();
};

class Slider : public Component {
 public:
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  float value() const { return value_; }
  void setMinValue(float v);
  void setMaxValue(float v);
  void setValue(float v);       // clamped to min..max; fires onValueChanged when it changes
  void setValueWithoutNotify(float v);
  bool wholeNumbers = false;
  bool interactable = true;
  UiEvent onValueChanged;       // passes the new value (float)

 private:
  float clampValue(float v) const;
  float min_ = 0, max_ = 1, value_ = 0;
};

class Toggle : public Component {
 public:
  bool isOn() const { return on_; }
  void setIsOn(bool on);        // fires onValueChanged when it changes
  void setIsOnWithoutNotify(bool on) { on_ = on; }
  bool interactable = true;
  UiEvent onValueChanged;       // passes the new state (bool)

 private:
  bool on_ = false;
};

class InputField : public Component {
 public:
  const std::string& text() const { return text_; }
  void setText(std::string t);  // fires onValueChanged when it changes
  void endEdit();               // fires onEndEdit with the text
  int characterLimit = 0;       // 0: none; counts code points
  std::string placeholder;
  bool interactable = true;
  UiEvent onValueChanged;       // passes the text (string)
  UiEvent onEndEdit;            // passes the text (string)

 private:
  std::string text_;
};

class Dropdown : public Component {
 public:
  std::vector<std::string> options;
  int value() const { return value_; }
  void setValue(int v);         // clamped to the options; fires onValueChanged when it changes
  void setValueWithoutNotify(int v) { value_ = v; }
  bool interactable = true;
  UiEvent onValueChanged;       // passes the index (int)

 private:
  int value_ = 0;
};

// A notice that goes by itself: hides its object some seconds after it shows.
class Toast : public Component {
 public:
  float seconds = 3;            // of game time on screen
  void onEnable() override { left_ = seconds; }
  void update() override;

 private:
  float left_ = 0;
};

// Registers the widget types and their fields with the registry.
void registerWidgets(Registry& r);

}  // namespace kb::ui
