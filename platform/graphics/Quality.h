#pragma once
// The engine's graphics quality levels: a list the game fills (its content) and the level chosen
// now. Every frame the collector hands the chosen level's figures to the backend.
#include <vector>

#include "platform/render/RenderSettings.h"

namespace kb {

class Engine;

struct GraphicsQuality {
  std::vector<render::Quality> levels;  // by level index; empty: the backend's defaults
  int level() const { return level_; }
  void setLevel(int n);                 // a level outside the list changes nothing
  render::Quality current() const;      // the chosen level's figures, defaults without a list

  static GraphicsQuality& of(Engine& engine);  // made on first use

 private:
  int level_ = 0;
};

}  // namespace kb
