/*
 * Runs a scene load as a coroutine that updates the bar once a frame until the engine reports it
 * done.
 */
#include "core/SceneLoading.h"

#include <algorithm>

namespace kb {

float loadingBarValue(float progress) { return std::clamp(progress / 0.09f, 0.0f, 1.0f); }

Routine loadSceneRoutine(Engine& engine, int sceneIndex, GameObject* loading, ui::Slider* loadingBar) {
  AsyncOperationPtr op = engine.loadSceneAsync(sceneIndex);
  op->allowSceneActivation = true;
  // Panel and bar are optional; the load runs without them.
  if (loading) loading->SetActive(true);
  while (!op->isDone) {
    if (loadingBar) loadingBar->setValue(loadingBarValue(op->progress));
    co_await NextFrame{};
  }
}

}  // namespace kb
