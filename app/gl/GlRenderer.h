#pragma once
// Draws a FrameScene into the current framebuffer with OpenGL 3.3 core (or GLES 3.0).
// Frame order: sun shadow map -> clear -> sky -> opaque batches (by render queue, then mesh and
// material) -> projectors (added light) -> transparent items (back to front) -> particles.
// The GL state is left with depth test, blending and culling off, for the UI drawn after.
// Identical mesh + submesh + material pairs are drawn as one instanced call, so thousands of
// renderers sharing a few materials cost a few dozen calls.
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "app/gl/GlResources.h"
#include "app/gl/GlShaders.h"
#include "platform/render/DrawPlan.h"
#include "platform/render/FrameScene.h"

namespace kb::gl {

struct RenderStats {
  int drawCalls = 0;         // every glDraw* of the frame, shadow pass included
  int shadowDrawCalls = 0;   // of which in the shadow pass
  long long triangles = 0;   // triangles submitted, instances and shadow pass included
  int instances = 0;         // mesh instances drawn in the main pass
  int particles = 0;         // particle quads drawn
  int shadowMapSize = 0;     // texels per side of the shadow map drawn this frame; 0: none
  size_t uploadBytes = 0;    // meshes and textures sent to the GPU this frame
  size_t streamBytes = 0;    // instance and particle data sent this frame
};

class GlRenderer {
 public:
  GlRenderer() = default;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;
  ~GlRenderer();

  // Needs a current GL 3.3 core or GLES 3.0 context. On failure error says what broke.
  bool init(std::string* error = nullptr);
  // Draws the scene into the framebuffer bound now, over a width x height viewport (pixels).
  void draw(const render::FrameScene& scene, int width, int height);
  void shutdown();  // frees the GPU objects; call while the context is still current

  const RenderStats& stats() const { return stats_; }
  bool shadows = true;           // the sun's shadow map
  int shadowMapSize = 2048;      // texels per side at most; the frame's quality may ask for less (or none)
  uint64_t keepUnusedFrames = 600;  // GPU copies unused this long are freed

 private:
  // What every pass of a frame reads: the scene, its settings, the camera's matrix and the sun.
  struct FrameView {
    const render::FrameScene& scene;
    const render::RenderSettings& rs;
    glm::mat4 viewProj{1.0f};
    glm::vec3 sunDir{0.0f, -1.0f, 0.0f};
    glm::vec3 sunColor{0.0f};  // black without a sun
  };
  // the passes of draw(), in order
  FrameView planFrame(const render::FrameScene& scene, const render::RenderSettings& rs, int width, int height);
  void uploadInstances();
  void drawShadowMap();
  void clearAndSky(const FrameView& v);
  void drawOpaque(const FrameView& v);
  void setLitFrameUniforms(const FrameView& v);
  void setLampUniforms();
  void drawProjectors(const FrameView& v);
  void drawTransparent(const FrameView& v);
  void finishFrame();

  void ensureShadowMap();
  void drawBatch(const render::PlannedBatch& b);
  void useMaterial(const render::Material& m, const render::FrameScene& scene);
  void drawSky(const render::FrameScene& scene, const glm::mat4& viewProj, const glm::vec3& sunDir, const glm::vec3& sunColor);
  // pixelSpread: the width of one pixel at 1 m from the camera, m (thin streaks keep at least two)
  void drawParticles(const render::FrameScene& scene, const glm::mat4& viewProj, const glm::vec3& sunDir, const glm::vec3& sunColor,
                     float pixelSpread);
  void setFrontFace(bool mirrored, bool doubleSided);

  bool ready_ = false;
  GlProgram lit_, shadow_, sky_, particle_, projector_;
  GlResources res_;
  GLuint white_ = 0, blackCube_ = 0, softSpot_ = 0;
  GLuint emptyVao_ = 0, instanceVbo_ = 0;
  GLuint quadVao_ = 0, quadVbo_ = 0, particleVbo_ = 0;
  GLuint shadowTex_ = 0, shadowFbo_ = 0;
  int shadowSize_ = 0;
  int frameShadowSize_ = 0;      // what this frame's quality asks for, within shadowMapSize
  bool softShadows_ = true;      // this frame's quality filters its shadows over nine samples
  float fogDensity_ = 0.0f;      // this frame's fog, closed in before the quality's draw distance
  bool frontCw_ = false;
  render::DrawPlan plan_;
  std::vector<float> particleData_;
  RenderStats stats_;
};

}  // namespace kb::gl
