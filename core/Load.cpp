#include "core/Load.h"

#include <string>

#include "core/SceneLoading.h"
#include "platform/runtime/Engine.h"
#include "platform/store/Prefs.h"

namespace kb {

void Load::LoadScene(int sceneIndex) {
  StartCoroutine("LoadAsync", loadSceneRoutine(engine(), sceneIndex, Loading, LoadingBar));
}

void Load::LoadSce() { LoadScene(1); }

void Load::start() {
  SecurePrefs::SetString("RZMS", std::to_string(SecurePrefs::GetInt("RZC")));
  SecurePrefs::SetString("RZGS", std::to_string(SecurePrefs::GetInt("RZG")));
  if (engine().activeSceneIndex() == 0) LoadScene(1);
}

}  // namespace kb
