#pragma once
// Draws the active scene's canvases with ImGui draw lists in the game's mobile style and feeds
// them the pointer and the keyboard: buttons press on release over them, sliders and the colour
// picker drag, toggles flip, input fields take typed text (stored as typed, shown shaped),
// dropdowns open a list. Tab moves a keyboard focus between the controls; Space or Enter use the
// focused one, the arrow keys change sliders, dropdowns and the picker.
//
// Controls are called after the whole canvas is drawn, inside the engine's draw step, so a scene
// change they ask for happens at the end of the frame like any other.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <imgui.h>

#include "app/client/Fonts.h"
#include "platform/runtime/Scene.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Layers.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MiniMap.h"
#include "platform/ui/Widgets.h"

namespace kb::client {

// One frame of pointer and keyboard, as the UI needs it.
struct UiInput {
  Vec2 pointer{-1, -1};     // pixels of the UI's space
  bool down = false, pressed = false, released = false;
  std::string text;         // UTF-8 typed this frame
  std::string paste;        // clipboard text pasted this frame
  int backspaces = 0;       // presses, repeats included
  bool enter = false, escape = false, tab = false, shiftTab = false, space = false;
  int arrowX = 0, arrowY = 0;  // -1, 0 or 1: left/right and up/down pressed this frame
  double time = 0;          // seconds, for the caret's blink
};

struct UiOutcome {
  bool editingText = false;  // a field takes typed text (the platform shows its keyboard)
  bool escapeUsed = false;   // Esc closed a field or a list, so it is not the game's Back
  bool pointerOverUi = false;
  int widgets = 0;           // objects laid out this frame
};

class UiRenderer {
 public:
  explicit UiRenderer(const Fonts& fonts) : fonts_(fonts) {}
  UiOutcome draw(Scene& scene, ImDrawList* dl, Vec2 screen, const UiInput& in);
  // Only `root` and what lies under it, laid out where the full pass would put it, taking no
  // input: a photo's logo over a frame drawn without the interface.
  void drawOnly(Scene& scene, const GameObject& root, ImDrawList* dl, Vec2 screen);
  // True when an opaque panel covers the whole screen (a loading screen): nothing of the 3D
  // picture would show, so the client need not draw it.
  bool coversScreen(Scene& scene, Vec2 screen);
  // A field is being typed in or a list is open: keys belong to the UI, not to the car.
  bool holdsKeyboard() const { return editing_.get() || open_.get(); }

  // [SECTION] what the last frame laid out, for tests that look at the screen as the player does
  // The object a touch at p reaches: a control (or what holds the label hit), a panel that takes
  // the touch, or null where the touch goes through to the world.
  GameObject* objectAt(Vec2 p) const;
  // The lines of a text at its own size in box r (wrapped as drawn, not shrunk): whether they
  // fit, and the widest line's width in pixels.
  struct TextFit {
    bool fits = true;
    float widest = 0;
  };
  TextFit measure(const ui::Text& t, const ui::ScreenRect& r);

 private:
  // A weak handle on a component: it reads as null once the component is gone.
  struct Ref {
    std::weak_ptr<LifeToken> token;
    Component* c = nullptr;
    Component* get() const {
      auto t = token.lock();
      return t && t->alive ? c : nullptr;
    }
    void set(Component* comp) {
      c = comp;
      token = comp ? std::weak_ptr<LifeToken>(comp->lifeToken()) : std::weak_ptr<LifeToken>();
    }
    bool is(const Component* comp) const { return comp && get() == comp; }
  };
  struct Node {
    GameObject* object = nullptr;
    ui::ScreenRect rect;
    int parent = -1;
    ui::Image* image = nullptr;
    ui::Text* text = nullptr;
    ui::Button* button = nullptr;
    ui::Slider* slider = nullptr;
    ui::Toggle* toggle = nullptr;
    ui::InputField* input = nullptr;
    ui::Dropdown* dropdown = nullptr;
    ui::ColorPicker* picker = nullptr;
    ui::MiniMap* minimap = nullptr;
    ui::Compass* compass = nullptr;
    bool backdrop = false;  // the dimming under a modal dialog: drawn, and blocks the pointer
    Component* control() const;
    bool interactable() const;
  };

  void layout(Scene& scene, Vec2 screen);  // fills nodes_ in drawing order, the layers' order
  static Node nodeOf(const ui::Drawn& d);
  int hitTest(Vec2 p) const;
  void handlePointer(const UiInput& in, int hoverControl);
  void handleKeyboard(const UiInput& in, UiOutcome& out);
  void drawNode(const Node& n, bool hovered, const UiInput& in);
  void drawButton(const Node& n, bool hovered);
  void drawImage(const ui::Image& img, const ui::ScreenRect& r);
  void drawSlider(const ui::Slider& s, const ui::ScreenRect& r, bool hovered);
  void drawToggle(const ui::Toggle& t, const ui::ScreenRect& r, bool hovered);
  void drawInputField(const Node& n, const UiInput& in);
  void drawDropdown(const Node& n, bool hovered);
  void drawDropdownList(const UiInput& in);
  void drawColorPicker(const ui::ColorPicker& p, const ui::ScreenRect& r);
  void drawFocusRing(const ui::ScreenRect& r, float radius);
  // Draws an already-shaped line in r; returns its width in pixels.
  float drawLabel(const std::string& shaped, const ui::ScreenRect& r, float px, const Color& c, ui::TextAlign align,
                  bool bold, bool shadow = true);
  // A Text: its lines, wrapped at spaces when the box holds more than one line (each wrapped
  // line shaped on its own, so a Persian paragraph reads from the right on every line), and
  // made smaller when it still does not fit.
  void drawParagraph(const ui::Text& t, const ui::ScreenRect& r);
  std::vector<std::string> wrapLine(const std::string& line, bool alreadyShaped, float px, bool bold, float room);
  const std::string& shaped(const std::string& logical);
  ui::ScreenRect touchRect(const ui::ScreenRect& r) const;  // at least a finger wide
  std::vector<ui::ScreenRect> dropdownItems(const Node& n, Vec2 screen) const;
  void dragSlider(ui::Slider& s, const ui::ScreenRect& r, Vec2 p);
  void dragPicker(ui::ColorPicker& p, const ui::ScreenRect& r, Vec2 pointer, bool start);
  void endEditing();

  const Fonts& fonts_;
  Scene* scene_ = nullptr;  // the scene being drawn (the minimap finds its markers there)
  ImDrawList* dl_ = nullptr;
  float scale_ = 1;
  Vec2 screen_{0, 0};
  std::vector<Node> nodes_;
  std::vector<std::function<void()>> actions_;  // control calls, run once the frame's UI is drawn
  Ref pressed_, editing_, focus_, open_;
  bool keyboardFocus_ = false;  // the focus ring shows only after Tab
  int pickerDrag_ = 0;          // 1 the hue ring, 2 the saturation/value square
  std::unordered_map<std::string, std::string> shapedCache_;
};

// True when the text holds a right-to-left letter (it is laid out from the right).
bool hasRightToLeft(const std::string& utf8);

}  // namespace kb::client
