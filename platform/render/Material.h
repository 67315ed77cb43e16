#pragma once
// A material: a shader kind and named properties (colours, floats, textures, cube maps, keywords).
// Materials are shared by pointer: every renderer that uses one sees a change on the next frame.
// Property names are the ones the game uses: "_BaseColor" (main colour, its alpha decides
// transparency), "_SpecColor", "_EmissionColor", "_Smoothness", "_Occlusion", "_SpecularHighlights",
// "_BaseMap" (main texture), "_EmissionMap", "_ReflectionCubeMap", "_ShadowTex"; any other name is
// kept as well, for the game's own shaders and for sky colours.
#include <map>
#include <memory>
#include <set>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/Texture.h"

namespace kb::render {

enum class ShaderKind { Lit, Unlit, Sky, Transparent, Particle };
enum class BlendMode { Alpha, Additive };  // how a transparent material mixes with what is behind it

// Render queues: lower draws first. Everything from Transparent on is blended and sorted back to front.
namespace queue {
constexpr int Background = 1000;
constexpr int Geometry = 2000;
constexpr int Transparent = 3000;
constexpr int Decal = 3050;  // pictures lying on surfaces (stickers): after the glass they lie on, pulled a little towards the eye
}  // namespace queue

// Sky material colours used by the renderer's gradient sky.
inline constexpr const char* kSkyTop = "_SkyTopColor";
inline constexpr const char* kSkyHorizon = "_SkyHorizonColor";
inline constexpr const char* kSkyBottom = "_SkyBottomColor";

class Material {
 public:
  explicit Material(std::string name = "Material", ShaderKind kind = ShaderKind::Lit);

  const std::string& name() const { return name_; }
  ShaderKind kind() const { return kind_; }
  void setKind(ShaderKind k);

  // [SECTION] properties. Reads of a missing property return the fallback.
  void setColor(const std::string& prop, const glm::vec4& c);
  glm::vec4 color(const std::string& prop, const glm::vec4& fallback = glm::vec4(0, 0, 0, 1)) const;
  bool hasColor(const std::string& prop) const { return colors_.count(prop) != 0; }
  void setFloat(const std::string& prop, float v);
  float getFloat(const std::string& prop, float fallback = 0.0f) const;
  bool hasFloat(const std::string& prop) const { return floats_.count(prop) != 0; }
  void setTexture(const std::string& prop, std::shared_ptr<Texture> t);   // null clears the slot
  Texture* texture(const std::string& prop) const;                         // null when unset
  std::shared_ptr<Texture> sharedTexture(const std::string& prop) const;   // the same, to hand on to another material
  void setCubeMap(const std::string& prop, std::shared_ptr<CubeMap> c);   // null clears the slot
  CubeMap* cubeMap(const std::string& prop) const;

  // The main colour and texture: "_BaseColor" (default white) and "_BaseMap".
  glm::vec4 mainColor() const { return color("_BaseColor", glm::vec4(1.0f)); }
  void setMainColor(const glm::vec4& c) { setColor("_BaseColor", c); }
  Texture* mainTexture() const { return texture("_BaseMap"); }
  void setMainTexture(std::shared_ptr<Texture> t) { setTexture("_BaseMap", std::move(t)); }

  // [SECTION] keywords, e.g. "_EMISSION" (emission is only added while it is enabled).
  void enableKeyword(const std::string& k);
  void disableKeyword(const std::string& k);
  bool isKeywordEnabled(const std::string& k) const { return keywords_.count(k) != 0; }

  // [SECTION] drawing order.
  void setRenderQueue(int q);             // fixes the queue; -1 (default) derives it
  int renderQueue() const;                 // derived: sky Background, transparent or particle kinds and main alpha < 1 Transparent, else Geometry
  bool isTransparent() const { return renderQueue() >= queue::Transparent; }
  BlendMode blend = BlendMode::Alpha;
  bool doubleSided = false;                // draw back faces too (glass panes, leaves)

  uint64_t version() const { return version_; }  // bumped on every change

 private:
  std::string name_;
  ShaderKind kind_;
  int queue_ = -1;
  std::map<std::string, glm::vec4> colors_;
  std::map<std::string, float> floats_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
  std::map<std::string, std::shared_ptr<CubeMap>> cubes_;
  std::set<std::string> keywords_;
  uint64_t version_ = 1;
};

// A plain lit material: main colour, smoothness and a grey specular colour of that strength.
// The colour's alpha below 1 makes the material transparent (lamp lenses, tinted glass).
std::shared_ptr<Material> litMaterial(const std::string& name, const glm::vec4& colour, float smoothness,
                                      float specular);
std::shared_ptr<Material> litMaterial(const std::string& name, const glm::vec3& colour, float smoothness,
                                      float specular);  // opaque

}  // namespace kb::render
