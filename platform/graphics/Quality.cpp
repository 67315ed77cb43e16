/*
 * Guards the chosen level index when it is set and again when it is read.
 */
#include "platform/graphics/Quality.h"

#include "platform/runtime/Engine.h"

namespace kb {

void GraphicsQuality::setLevel(int n) {
  if (n >= 0 && n < static_cast<int>(levels.size())) level_ = n;
}

render::Quality GraphicsQuality::current() const {
  // levels is public and may shrink after setLevel, so the index is checked again.
  if (level_ >= 0 && level_ < static_cast<int>(levels.size())) return levels[static_cast<size_t>(level_)];
  return {};
}

GraphicsQuality& GraphicsQuality::of(Engine& engine) { return engine.service<GraphicsQuality>(); }

}  // namespace kb
