#pragma once
// Where widgets land on a screen: every RectTransform placed in its parent's rectangle, from the
// canvas (the whole screen) down. Reference pixels (1280×720) become screen pixels by one scale
// that follows the height from 16:9 to 20:9 (a wider phone shows more at the sides, anchors keep
// the edges) and the width on screens narrower than 16:9, so nothing is cut off there either.
#include "platform/runtime/Math.h"
#include "platform/ui/Widgets.h"

namespace kb {
class GameObject;
}

namespace kb::ui {

struct ScreenRect {
  Vec2 min{0, 0};  // pixels, top-left corner, y down
  Vec2 max{0, 0};  // pixels, bottom-right corner
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
};

// Screen pixels per reference pixel.
float uiScale(Vec2 screenPixels, Vec2 referenceSize = {1280, 720});

// The rectangle of rt inside parent (pixels), with the given scale.
ScreenRect place(const RectTransform& rt, const ScreenRect& parent, float scale);

// The screen rectangle of an object: its own RectTransform in its parent's rectangle, up to the
// object with the Canvas, which covers the screen. An object without a RectTransform covers
// its parent's rectangle.
ScreenRect rectOf(const GameObject& o, Vec2 screenPixels);

}  // namespace kb::ui
