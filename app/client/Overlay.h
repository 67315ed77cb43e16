#pragma once
// The debug overlay (F3): frame time, draw calls, triangles, physics time, the active scene.
#include <string>

#include "app/client/Stats.h"

struct ImFont;

namespace kb::client {

void drawOverlay(const FrameFigures& f, int frames, const std::string& scene, ImFont* font);

}  // namespace kb::client
