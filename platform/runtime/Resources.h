#pragma once
// Resources: templates registered by name and instantiated under a parent, and the asset cache.
// An instance of template "Car3" is named "Car3(Clone)", in every scene.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace kb {

class GameObject;
class Scene;

class Resources {
 public:
  // A builder makes the template's object tree under parent and returns its root.
  using Builder = std::function<GameObject&(Scene& scene, GameObject* parent)>;

  void registerTemplate(std::string name, Builder builder);
  bool hasTemplate(std::string_view name) const;
  // Builds the template under parent, names the root "<name>(Clone)" and wakes its components
  // before returning. nullptr when there is no such template.
  GameObject* instantiate(Scene& scene, std::string_view name, GameObject* parent = nullptr);

  // [SECTION] asset cache: shared assets by name (meshes, materials, clips, textures)
  template <class T>
  std::shared_ptr<T> asset(const std::string& name) const {
    auto it = assets_.find(name);
    if (it == assets_.end()) return nullptr;
    return std::static_pointer_cast<T>(it->second);
  }
  template <class T>
  std::shared_ptr<T> cache(const std::string& name, std::shared_ptr<T> a) {
    assets_[name] = a;
    return a;
  }
  template <class T, class Make>
  std::shared_ptr<T> getOrMake(const std::string& name, Make make) {
    if (auto a = asset<T>(name)) return a;
    return cache<T>(name, make());
  }
  // Drops every cached asset that nothing else holds; returns how many were dropped.
  std::size_t unloadUnusedAssets();
  std::size_t assetCount() const { return assets_.size(); }

 private:
  std::map<std::string, Builder, std::less<>> templates_;
  std::map<std::string, std::shared_ptr<void>, std::less<>> assets_;
};

}  // namespace kb
