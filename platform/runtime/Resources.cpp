/*
 * Builds object trees from named builders and drops cached assets nobody else holds.
 */
#include "platform/runtime/Resources.h"

#include "platform/runtime/Scene.h"

namespace kb {

void Resources::registerTemplate(std::string name, Builder builder) { templates_[std::move(name)] = std::move(builder); }

bool Resources::hasTemplate(std::string_view name) const { return templates_.find(name) != templates_.end(); }

GameObject* Resources::instantiate(Scene& scene, std::string_view name, GameObject* parent) {
  auto it = templates_.find(name);
  if (it == templates_.end()) return nullptr;
  GameObject* root = nullptr;
  {
    // The inner scope closes the build after the root is named, so awake sees the final name;
    // inside an outer build, waking waits for that one.
    SceneBuild build(scene);
    root = &it->second(scene, parent);
    root->name = std::string(name) + "(Clone)";
  }
  return root;
}

std::size_t Resources::unloadUnusedAssets() {
  std::size_t dropped = 0;
  for (auto it = assets_.begin(); it != assets_.end();) {
    // A count of 1 is the map's own reference.
    if (it->second.use_count() == 1) {
      it = assets_.erase(it);
      ++dropped;
    } else {
      ++it;
    }
  }
  return dropped;
}

}  // namespace kb
