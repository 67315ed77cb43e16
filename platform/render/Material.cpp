/*
 * Keeps a material's properties by name, in one map per value type, and works out from them where
 * it draws. Setters write the value and then bump version_, even when it equals the one already
 * there. The constructor fills the maps directly, so a new material starts at version 1 with its
 * defaults in place.
 */
#include "platform/render/Material.h"

namespace kb::render {

Material::Material(std::string name, ShaderKind kind) : name_(std::move(name)), kind_(kind) {
  // The lit look's defaults: a dull grey highlight, highlights on, no dirt.
  colors_["_BaseColor"] = glm::vec4(1.0f);
  colors_["_SpecColor"] = glm::vec4(0.2f, 0.2f, 0.2f, 1.0f);
  colors_["_EmissionColor"] = glm::vec4(0, 0, 0, 1);
  floats_["_Smoothness"] = 0.5f;
  floats_["_SpecularHighlights"] = 1.0f;
  floats_["_Occlusion"] = 0.0f;
}

void Material::setKind(ShaderKind k) {
  kind_ = k;
  ++version_;
}

void Material::setColor(const std::string& prop, const glm::vec4& c) {
  colors_[prop] = c;
  ++version_;
}

// Uses find rather than operator[], which would insert the missing name and make hasColor true.
glm::vec4 Material::color(const std::string& prop, const glm::vec4& fallback) const {
  auto it = colors_.find(prop);
  return it == colors_.end() ? fallback : it->second;
}

void Material::setFloat(const std::string& prop, float v) {
  floats_[prop] = v;
  ++version_;
}

float Material::getFloat(const std::string& prop, float fallback) const {
  auto it = floats_.find(prop);
  return it == floats_.end() ? fallback : it->second;
}

void Material::setTexture(const std::string& prop, std::shared_ptr<Texture> t) {
  // Null removes the entry, so a stored pointer is never null.
  if (t) textures_[prop] = std::move(t);
  else textures_.erase(prop);
  ++version_;
}

std::shared_ptr<Texture> Material::sharedTexture(const std::string& prop) const {
  auto it = textures_.find(prop);
  return it == textures_.end() ? nullptr : it->second;
}

// Borrowed: the pointer lasts only while this slot or another owner holds the texture;
// sharedTexture shares the ownership.
Texture* Material::texture(const std::string& prop) const {
  auto it = textures_.find(prop);
  return it == textures_.end() ? nullptr : it->second.get();
}

void Material::setCubeMap(const std::string& prop, std::shared_ptr<CubeMap> c) {
  if (c) cubes_[prop] = std::move(c);
  else cubes_.erase(prop);
  ++version_;
}

CubeMap* Material::cubeMap(const std::string& prop) const {
  auto it = cubes_.find(prop);
  return it == cubes_.end() ? nullptr : it->second.get();
}

void Material::enableKeyword(const std::string& k) {
  keywords_.insert(k);
  ++version_;
}

void Material::disableKeyword(const std::string& k) {
  keywords_.erase(k);
  ++version_;
}

void Material::setRenderQueue(int q) {
  queue_ = q;
  ++version_;
}

int Material::renderQueue() const {
  // Zero and above wins over the kind; a negative value falls through to the derived queue.
  if (queue_ >= 0) return queue_;
  switch (kind_) {
    case ShaderKind::Sky: return queue::Background;
    case ShaderKind::Transparent:
    case ShaderKind::Particle: return queue::Transparent;
    // Lit and Unlit follow the main alpha: 0.5 gives 3000 and 1.0 gives 2000, so a colour change
    // alone can move the material in among the blended ones.
    default: return mainColor().a < 1.0f ? queue::Transparent : queue::Geometry;
  }
}

std::shared_ptr<Material> litMaterial(const std::string& name, const glm::vec3& colour, float smoothness,
                                      float specular) {
  return litMaterial(name, glm::vec4(colour, 1.0f), smoothness, specular);
}

std::shared_ptr<Material> litMaterial(const std::string& name, const glm::vec4& colour, float smoothness,
                                      float specular) {
  auto m = std::make_shared<Material>(name);
  m->setMainColor(colour);
  m->setFloat("_Smoothness", smoothness);
  m->setColor("_SpecColor", glm::vec4(glm::vec3(specular), 1.0f));
  return m;
}

}  // namespace kb::render
