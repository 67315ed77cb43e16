/*
 * Builds interface objects in a scene from small steps: a Rect describes the layout, rect() copies
 * it into the object's RectTransform, and place() creates a child that has it. The widget builders
 * start from place() and add their own components. Dialogs and modal panels are put together from
 * panel() and onLayer().
 */
#include "platform/ui/Build.h"

namespace kb::build {

// The anchors span the parent and size is added to that span, so the margin comes off twice: 10 in
// a 1280×720 parent leaves 1260×700.
Rect stretch(float margin) {
  Rect r;
  r.anchor = {0, 0};
  r.anchorMax = {1, 1};
  r.size = {-2 * margin, -2 * margin};
  return r;
}

// Both anchors have y 0, so the width stretches while the height stays as given; the pivot at the
// top centre makes the bar hang down from the edge.
Rect topBar(float height) {
  Rect r;
  r.anchor = {0, 0};
  r.anchorMax = {1, 0};
  r.size = {0, height};
  r.pivot = {0.5f, 0};
  return r;
}

// Reuses an existing RectTransform and does not touch its layer, so an object can be laid out
// again and stay on its layer.
ui::RectTransform& rect(GameObject& o, const Rect& r) {
  auto* rt = o.GetComponent<ui::RectTransform>();
  if (!rt) rt = o.AddComponent<ui::RectTransform>();
  rt->anchorMin = r.anchor;
  rt->anchorMax = r.anchorMax.x >= 0 ? r.anchorMax : r.anchor;  // unset: a fixed-size rectangle
  rt->pivot = r.pivot;
  rt->position = r.position;
  rt->size = r.size;
  return *rt;
}

GameObject& canvas(Scene& s, const std::string& name) {
  GameObject& o = s.create(name);
  o.AddComponent<ui::Canvas>();
  rect(o, stretch());
  return o;
}

GameObject& place(Scene& s, GameObject& parent, const std::string& name, const Rect& r) {
  GameObject& o = s.create(name, &parent);
  rect(o, r);
  return o;
}

GameObject& panel(Scene& s, GameObject& parent, const std::string& name, const Rect& r, Color bg, float cornerRadius) {
  GameObject& o = place(s, parent, name, r);
  auto* img = o.AddComponent<ui::Image>();
  img->color = bg;
  img->cornerRadius = cornerRadius;
  return o;
}

ui::Text& text(Scene& s, GameObject& parent, const std::string& name, const std::string& value, const Rect& r,
               float fontSize, Color color, ui::TextAlign align) {
  GameObject& o = place(s, parent, name, r);
  auto* t = o.AddComponent<ui::Text>();
  t->text = value;
  t->fontSize = fontSize;
  t->color = color;
  t->align = align;
  return *t;
}

ui::Image& image(Scene& s, GameObject& parent, const std::string& name, const std::string& sprite, const Rect& r,
                 Color color) {
  GameObject& o = place(s, parent, name, r);
  auto* img = o.AddComponent<ui::Image>();
  img->sprite = sprite;
  img->color = color;
  // A picture takes no touches, so it does not block a control beneath it.
  img->raycastTarget = false;
  return *img;
}

ui::Button& button(Scene& s, GameObject& parent, const std::string& name, const std::string& label, const Rect& r,
                   Color bg, float fontSize) {
  GameObject& o = place(s, parent, name, r);
  auto* img = o.AddComponent<ui::Image>();
  img->color = bg;
  img->cornerRadius = 16;
  auto* b = o.AddComponent<ui::Button>();
  if (!label.empty()) text(s, o, "Text", label, stretch(), fontSize, colors::text);
  return *b;
}

ui::Slider& slider(Scene& s, GameObject& parent, const std::string& name, const Rect& r, float min, float max,
                   float value) {
  GameObject& o = place(s, parent, name, r);
  auto* sl = o.AddComponent<ui::Slider>();
  // The range goes in first, so the starting value meets the final bounds and not the component's
  // defaults.
  sl->setMinValue(min);
  sl->setMaxValue(max);
  sl->setValueWithoutNotify(value);
  return *sl;
}

void onLayer(GameObject& o, ui::Layer layer) {
  auto* rt = o.GetComponent<ui::RectTransform>();
  if (!rt) rt = &rect(o, stretch());
  rt->layer = layer;
}

// bg is a copy whose alpha is forced to 1, whatever the caller passes. Unlike modalPanel(), this
// creates no backdrop object.
GameObject& dialog(Scene& s, GameObject& parent, const std::string& name, const Rect& r, Color bg, float cornerRadius) {
  bg.a = 1.0f;
  GameObject& d = panel(s, parent, name, r, bg, cornerRadius);
  onLayer(d, ui::Layer::Modal);
  return d;
}

GameObject& modalPanel(Scene& s, GameObject& parent, const std::string& name, const Rect& card, Color bg, float cornerRadius,
                       float topInset) {
  GameObject& m = s.create(name, &parent);
  rect(m, stretch());
  onLayer(m, ui::Layer::Modal);
  Rect dim = stretch();
  // With topInset 80 in a parent 720 high, the height becomes 640 and the centre moves from 360 to
  // 400, so the backdrop covers 80 to 720.
  dim.position = {0, topInset * 0.5f};
  dim.size = {0, -topInset};
  panel(s, m, "Dim", dim, colors::cover, 0);
  bg.a = 1.0f;  // nothing behind shows through the dialog itself
  panel(s, m, "Card", card, bg, cornerRadius);
  return m;
}

}  // namespace kb::build
