/*
 * rectOf climbs the parents recursively to a Canvas or a root, then places each rectangle on the
 * way back down, with uiScale giving the factor for sizes and positions.
 */
#include "platform/ui/Layout.h"

#include <algorithm>

#include "platform/runtime/GameObject.h"

namespace kb::ui {

float uiScale(Vec2 screenPixels, Vec2 referenceSize) {
  if (referenceSize.x <= 0 || referenceSize.y <= 0) return 1.0f;
  // 2400×1080 against 1280×720 gives min(1.5, 1.875) = 1.5. The floor keeps the scale above zero
  // even for an empty screen.
  return std::max(0.01f, std::min(screenPixels.y / referenceSize.y, screenPixels.x / referenceSize.x));
}

ScreenRect place(const RectTransform& rt, const ScreenRect& parent, float scale) {
  const Vec2 psize = parent.size();
  const Vec2 aMin = parent.min + rt.anchorMin * psize;
  const Vec2 aMax = parent.min + rt.anchorMax * psize;
  // size adds to the anchor span: anchors 0 and 1 in a 1000-pixel parent, size -20 and scale 1.5
  // give 970 pixels.
  const Vec2 size = (aMax - aMin) + rt.size * scale;
  // The pivot sits at the pivot-weighted point between the anchors, moved by position.
  const Vec2 pivotAt = aMin + (aMax - aMin) * rt.pivot + rt.position * scale;
  ScreenRect r;
  r.min = pivotAt - rt.pivot * size;
  r.max = r.min + size;
  return r;
}

ScreenRect rectOf(const GameObject& o, Vec2 screenPixels) {
  const ScreenRect screen{{0, 0}, screenPixels};
  if (o.GetComponent<Canvas>() || !o.parent()) return screen;
  const ScreenRect parent = rectOf(*o.parent(), screenPixels);
  const RectTransform* rt = o.GetComponent<RectTransform>();
  if (!rt) return parent;
  const Canvas* canvas = o.GetComponentInParent<Canvas>();
  return place(*rt, parent, uiScale(screenPixels, canvas ? canvas->referenceSize : Vec2{1280, 720}));
}

}  // namespace kb::ui
