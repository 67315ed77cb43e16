#pragma once
// The scene's texts in the 3D world (ui::WorldText), drawn over the 3D picture and under the
// canvases: each at its object's projected position, sized by its distance from the camera.
#include <imgui.h>

#include "app/client/Fonts.h"
#include "platform/render/FrameScene.h"
#include "platform/runtime/Scene.h"

namespace kb::client {

// Returns how many texts were drawn. `pixels` is the picture's size in ImGui's units.
int drawWorldTexts(Scene& scene, const render::CameraView& view, ImDrawList* dl, Vec2 pixels, const Fonts& fonts);

}  // namespace kb::client
