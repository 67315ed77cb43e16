#include "garage/UiManager.h"

#include "core/SceneLoading.h"
#include "platform/runtime/Engine.h"

namespace kb {

void UiManager::LoadScene(int sceneIndex) {
  StartCoroutine("LoadAsync", loadSceneRoutine(engine(), sceneIndex, Loading, LoadingBar));
}

void UiManager::ExitGame() { engine().quit(); }

}  // namespace kb
