#pragma once
// The game's one interface kit: builders for the user-interface objects of the scenes, the online
// panels and the radio. Every widget gets its rectangle (anchor, position, size in reference
// pixels of a 1280×720 screen), the theme's colours and type sizes.
#include <string>

#include "platform/runtime/Scene.h"
#include "platform/ui/Theme.h"
#include "platform/ui/Widgets.h"

namespace kb::build {

struct Rect {
  Vec2 anchor{0.5f, 0.5f};  // in the parent, 0..1, y down
  Vec2 position{0, 0};      // offset of the rectangle's centre from the anchor
  Vec2 size{100, 40};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchorMax{-1, -1};  // set: the rectangle stretches from anchor to anchorMax (size is added)
};
Rect stretch(float margin = 0);  // fills the parent
Rect topBar(float height);       // across the whole top edge, whatever the screen's width

// Palette of the game's menus: the theme's
namespace colors = ui::theme;

GameObject& canvas(Scene& s, const std::string& name = "Canvas");
// A bare object with its rectangle, for groups and for components that draw themselves.
GameObject& place(Scene& s, GameObject& parent, const std::string& name, const Rect& r);
GameObject& panel(Scene& s, GameObject& parent, const std::string& name, const Rect& r, Color bg = colors::panel,
                  float cornerRadius = 18);
ui::Text& text(Scene& s, GameObject& parent, const std::string& name, const std::string& value, const Rect& r,
               float fontSize = ui::theme::type::body, Color color = colors::text, ui::TextAlign align = ui::TextAlign::Center);
ui::Image& image(Scene& s, GameObject& parent, const std::string& name, const std::string& sprite, const Rect& r,
                 Color color = Color::white());
ui::Button& button(Scene& s, GameObject& parent, const std::string& name, const std::string& label, const Rect& r,
                   Color bg = colors::accent, float fontSize = ui::theme::type::body);
ui::Slider& slider(Scene& s, GameObject& parent, const std::string& name, const Rect& r, float min = 0, float max = 1,
                   float value = 0);
ui::RectTransform& rect(GameObject& o, const Rect& r);
// Puts an object (and what it holds) on a layer of the interface; an object without a rectangle
// gets one that fills its parent, as it covered it before.
void onLayer(GameObject& o, ui::Layer layer);

// A dialog: a panel of the given rectangle on the modal layer, opaque; the layers dim and block
// the screen around it while it shows.
GameObject& dialog(Scene& s, GameObject& parent, const std::string& name, const Rect& r, Color bg = colors::panel,
                   float cornerRadius = 24);
// A modal panel, on the modal layer (above every panel and the HUD): an object that fills the parent, holding a dimming backdrop "Dim" (which also
// catches the touches meant for what is behind; it leaves topInset reference pixels at the top
// undimmed, for a header that stays in use) and the dialog "Card" of the given rectangle and look.
// Children added to the returned object are laid out over the whole screen.
GameObject& modalPanel(Scene& s, GameObject& parent, const std::string& name, const Rect& card, Color bg = colors::panel,
                       float cornerRadius = 18, float topInset = 0);

}  // namespace kb::build
