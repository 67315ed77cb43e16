#pragma once
// The asynchronous scene load behind a loading panel and bar, shared by the start scene's
// loader and the garage menu. The bar shows the progress divided by 0.09: it is full once the
// engine reports 9 % and stays full for the rest of the load.
#include "platform/runtime/Engine.h"
#include "platform/ui/Widgets.h"

namespace kb {

Routine loadSceneRoutine(Engine& engine, int sceneIndex, GameObject* loading, ui::Slider* loadingBar);
float loadingBarValue(float progress);  // progress / 0.09, clamped to 0..1

}  // namespace kb
