/*
 * Passes scene loads to the shared routine as a coroutine and rewrites the text balances at start.
 */
#include "core/Load.h"

#include <string>

#include "core/SceneLoading.h"
#include "core/StoredKeys.h"
#include "platform/runtime/Engine.h"
#include "platform/store/Prefs.h"

namespace kb {

void Load::LoadScene(int sceneIndex) {
  StartCoroutine("LoadAsync", loadSceneRoutine(engine(), sceneIndex, Loading, LoadingBar));
}

void Load::LoadSce() { LoadScene(1); }

void Load::start() {
  SecurePrefs::SetString(keys::CoinsText, std::to_string(SecurePrefs::GetInt(keys::Coins)));
  SecurePrefs::SetString(keys::GemsText, std::to_string(SecurePrefs::GetInt(keys::Gems)));
  // Without this test, a Load in scene 1 would load that scene again at every start.
  if (engine().activeSceneIndex() == 0) LoadScene(1);
}

}  // namespace kb
