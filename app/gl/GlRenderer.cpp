/*
 * Draws one frame of a scene with OpenGL: it plans the batches, uploads their instance matrices
 * into one buffer, fills the sun's shadow map, then paints sky, opaque surfaces, projected
 * pictures, transparent surfaces and particles into the framebuffer that was bound on entry.
 * Set-up must succeed first, and until then drawing returns at once. The passes share the plan,
 * the fog density and the GL state, and some lean on what an earlier one left behind, so their
 * order matters. The GPU objects belong to this class and its resource store, and are freed at
 * shutdown, which needs the context still current.
 */
#include "app/gl/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/TextureGen.h"

namespace kb::gl {

using render::FrameScene;
using render::Material;
using render::Mesh;

namespace {
constexpr int kMaxLights = static_cast<int>(render::DrawPlan::kMaxLamps);
// Units 0 to 2 are rebound as materials change; the shadow map has a unit of its own so it can
// stay bound through the lit passes.
constexpr GLint kShadowUnit = 3;

// A negative determinant means the matrix swaps left and right, which reverses triangle winding.
// Scale (-1, 1, 1) gives -1 and is mirrored; (-1, -1, 1) gives 1 and is just a half turn.
bool isMirrored(const glm::mat4& m) { return glm::determinant(glm::mat3(m)) < 0.0f; }

GLuint makeTexture(const render::Texture& t) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
  // There are no mipmaps here. GL's default minifying filter expects them and would leave the
  // texture incomplete, so a plain linear one has to be set.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}

void uniform3(GLint loc, const glm::vec3& v) { glUniform3fv(loc, 1, glm::value_ptr(v)); }
void uniform4(GLint loc, const glm::vec4& v) { glUniform4fv(loc, 1, glm::value_ptr(v)); }
void uniformMat(GLint loc, const glm::mat4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m)); }
}  // namespace

GlRenderer::~GlRenderer() { shutdown(); }

// Builds the five programs, the fallback textures, the buffers and a first shadow map. Needs a
// current GL context. A second call after success returns true without doing anything.
bool GlRenderer::init(std::string* error) {
  if (ready_) return true;
  const bool desktop = epoxy_is_desktop_gl();
  const int version = epoxy_gl_version();
  // The version comes as major times ten plus minor, so 33 is 3.3. A desktop context at 32 is
  // refused, while an ES context at 30 is enough.
  if ((desktop && version < 33) || (!desktop && version < 30)) {
    if (error) *error = "OpenGL 3.3 core or OpenGL ES 3.0 is needed; this context offers version " + std::to_string(version / 10) + "." + std::to_string(version % 10);
    return false;
  }
  if (!lit_.build("lit", shaders::kLitVertex, shaders::kLitFragment, error) ||
      !projector_.build("projector", shaders::kLitVertex, shaders::kProjectorFragment, error) ||
      !shadow_.build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error) ||
      !sky_.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error) ||
      !particle_.build("particle", shaders::kParticleVertex, shaders::kParticleFragment, error))
    return false;
  // A sampler's texture unit is stored in its program, so it is set once here and the draw passes
  // have to bind to these same units.
  glUseProgram(lit_.id());
  glUniform1i(lit_.uniform("uBaseMap"), 0);
  glUniform1i(lit_.uniform("uEmissionMap"), 1);
  glUniform1i(lit_.uniform("uReflection"), 2);
  glUniform1i(lit_.uniform("uShadowMap"), kShadowUnit);
  glUseProgram(projector_.id());
  glUniform1i(projector_.uniform("uPicture"), 0);
  glUseProgram(particle_.id());
  glUniform1i(particle_.uniform("uSprite"), 0);
  glUseProgram(0);

  // Handed to the resource store as the fallback for a material without a base or emission
  // picture; white leaves a colour multiplied by it unchanged.
  white_ = makeTexture(render::Texture(1, 1, glm::vec4(1.0f)));
  softSpot_ = makeTexture(*render::texgen::softCircle(64, glm::vec4(1.0f)));
  // The fallback reflection. The six faces must exist at the same size for a cube map to be
  // complete, so each gets one black pixel. useMaterial also compares against this id to turn
  // reflections off.
  glGenTextures(1, &blackCube_);
  glBindTexture(GL_TEXTURE_CUBE_MAP, blackCube_);
  const uint8_t black[4] = {0, 0, 0, 255};
  for (int f = 0; f < 6; ++f)
    glTexImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f), 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, black);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // The sky triangle reads no vertex attributes, yet a core profile refuses to draw without a
  // vertex array bound.
  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &instanceVbo_);

  // particle quad: four corners as a strip, then per-particle centre+size, colour, stretch+rotation
  const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glGenVertexArrays(1, &quadVao_);
  glGenBuffers(1, &quadVbo_);
  glGenBuffers(1, &particleVbo_);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  // Each particle is 12 floats, 48 bytes, read as three vec4 attributes at offsets 0, 16 and 32.
  // The divisor of 1 moves them on once per particle instead of once per corner. drawParticles
  // must write its floats in this same layout.
  for (GLuint k = 0; k < 3; ++k) {
    glEnableVertexAttribArray(1 + k);
    glVertexAttribPointer(1 + k, 4, GL_FLOAT, GL_FALSE, 12 * sizeof(float), reinterpret_cast<void*>(k * 4 * sizeof(float)));
    glVertexAttribDivisor(1 + k, 1);
  }
  glBindVertexArray(0);
  // Done before the error check below, so a failed shadow map allocation fails the set-up too.
  ensureShadowMap();
  ready_ = glGetError() == GL_NO_ERROR;
  if (!ready_ && error) *error = "renderer set-up raised a GL error";
  return ready_;
}

// Safe to repeat: it returns unless set-up succeeded, and the destructor calls it as well. The ids
// and the shadow size go back to zero, so a later init builds everything anew.
void GlRenderer::shutdown() {
  if (!ready_) return;
  res_.releaseAll();
  lit_.release();
  projector_.release();
  shadow_.release();
  sky_.release();
  particle_.release();
  for (GLuint* t : {&white_, &blackCube_, &softSpot_, &shadowTex_}) {
    if (*t) glDeleteTextures(1, t);
    *t = 0;
  }
  for (GLuint* b : {&instanceVbo_, &quadVbo_, &particleVbo_}) {
    if (*b) glDeleteBuffers(1, b);
    *b = 0;
  }
  for (GLuint* v : {&emptyVao_, &quadVao_}) {
    if (*v) glDeleteVertexArrays(1, v);
    *v = 0;
  }
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  shadowFbo_ = 0;
  shadowSize_ = 0;
  ready_ = false;
}

// Makes the shadow texture match the size wanted for this frame, or the renderer's own setting
// when the frame has none. The size is held between 256 and 8192, and nothing is reallocated while
// it stays the same. A change gives the same texture id new storage, which loses the old depths.
void GlRenderer::ensureShadowMap() {
  const int size = std::clamp(frameShadowSize_ > 0 ? frameShadowSize_ : shadowMapSize, 256, 8192);
  if (size == shadowSize_) return;
  if (!shadowTex_) glGenTextures(1, &shadowTex_);
  if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // linear filtering of a compared depth texture gives a free 2x2 blend on top of the 3x3 taps
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  // The caller may be drawing into a framebuffer of its own, so its binding is read here and put
  // back below.
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  const GLenum none = GL_NONE;
  // The framebuffer has depth and no colour attachment. Desktop GL 3.3 calls it incomplete unless
  // the draw and read buffers are both set to none.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  shadowSize_ = size;
}

// Sets culling for the next batch. frontCw_ holds whether this frame's view is mirrored. A
// mirrored model under a plain view is wound clockwise; under a mirrored view the two flips cancel
// and it is counter-clockwise again. Front face is left alone for double-sided batches, since
// culling is off and the next single-sided one sets it.
void GlRenderer::setFrontFace(bool mirrored, bool doubleSided) {
  if (doubleSided) {
    glDisable(GL_CULL_FACE);
    return;
  }
  glEnable(GL_CULL_FACE);
  // Meshes wind counter-clockwise in world space; a mirroring view or model turns that over.
  glFrontFace(frontCw_ != mirrored ? GL_CW : GL_CCW);
}

// Draws one batch as instances of a mesh part. uploadInstances must have run this frame, because
// the matrices are read from the shared buffer. GL 3.3 and ES 3.0 have no base-instance draw, so
// attributes 4 to 7, the matrix columns, are pointed at the batch's own stretch instead. With
// first = 10 the columns start at bytes 640, 656, 672 and 688. Their enabling and divisors must
// already be in the mesh's vertex array.
void GlRenderer::drawBatch(const render::PlannedBatch& b) {
  const GpuMesh& g = res_.mesh(*b.mesh);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  for (GLuint k = 0; k < 4; ++k)
    glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                          reinterpret_cast<void*>(b.first * sizeof(glm::mat4) + k * sizeof(glm::vec4)));
  // The index offset is in bytes: indexStart 300 becomes 1200 with 32-bit indices.
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(b.sub.indexCount), GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(static_cast<uintptr_t>(b.sub.indexStart) * sizeof(uint32_t)), static_cast<GLsizei>(b.count));
  ++stats_.drawCalls;
  stats_.triangles += static_cast<long long>(b.sub.indexCount / 3) * static_cast<long long>(b.count);
}

// Loads a material into the lit program, which must be the one in use, as the uniforms go to the
// current program. Properties the material lacks take the defaults given here. The passes call it
// again when the material changes, so every value has to be written, even the zero ones, or the
// previous material's would linger.
void GlRenderer::useMaterial(const Material& m, const FrameScene& scene) {
  const render::RenderSettings* rs = scene.settings;
  uniform4(lit_.uniform("uBaseColor"), m.mainColor());
  uniform3(lit_.uniform("uSpecColor"), glm::vec3(m.color("_SpecColor", glm::vec4(0.2f))));
  glUniform1f(lit_.uniform("uSmoothness"), m.getFloat("_Smoothness", 0.5f));
  glUniform1f(lit_.uniform("uSpecularHighlights"), m.getFloat("_SpecularHighlights", 1.0f));
  // Emission only shows while the material's "_EMISSION" keyword is on (the night glow switch).
  const bool emits = m.isKeywordEnabled("_EMISSION");
  uniform3(lit_.uniform("uEmission"), emits ? glm::vec3(m.color("_EmissionColor", glm::vec4(0, 0, 0, 1))) : glm::vec3(0.0f));
  glUniform1f(lit_.uniform("uOcclusion"), m.getFloat("_Occlusion", 0.0f));
  // the car body's dirt: "_Occlusion" over its dirt picture (only a material that has one)
  glUniform1f(lit_.uniform("uDirt"), emits && m.texture("_EmissionMap") ? m.getFloat("_Occlusion", 0.0f) : 0.0f);
  glUniform1i(lit_.uniform("uUnlit"), m.kind() == render::ShaderKind::Unlit ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, res_.texture(m.mainTexture(), white_));
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, emits ? res_.texture(m.texture("_EmissionMap"), white_) : white_);
  const render::CubeMap* cube = m.cubeMap("_ReflectionCubeMap");
  // The material's own cube map wins over the scene's; with neither, the store is asked with null
  // and the black fallback.
  if (!cube && rs) cube = rs->customReflection.get();
  glActiveTexture(GL_TEXTURE2);
  const GLuint cubeId = res_.cubeMap(cube, blackCube_);
  glBindTexture(GL_TEXTURE_CUBE_MAP, cubeId);
  // When the black fallback comes back the strength is zero, whatever the scene's reflection
  // intensity says.
  glUniform1f(lit_.uniform("uReflectionStrength"), cubeId != blackCube_ ? (rs ? rs->reflectionIntensity : 1.0f) : 0.0f);
  // Unit 0 is made active again, since other binding code here expects to start from it.
  glActiveTexture(GL_TEXTURE0);
}

// Runs the passes of a frame in order. An empty picture size is turned away first, which also
// keeps the divisions by height valid.
void GlRenderer::draw(const FrameScene& scene, int width, int height) {
  if (!ready_ || width <= 0 || height <= 0) return;
  // Read before the shadow pass, which leaves its own framebuffer bound; the picture then goes
  // back to the one the caller chose.
  GLint targetFbo = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &targetFbo);
  const render::RenderSettings defaults;
  const FrameView view = planFrame(scene, scene.settings ? *scene.settings : defaults, width, height);
  uploadInstances();
  if (plan_.shadows) drawShadowMap();
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(targetFbo));
  glViewport(0, 0, width, height);
  clearAndSky(view);
  drawOpaque(view);
  drawProjectors(view);
  drawTransparent(view);
  // The width of one pixel in world units at distance 1 from the eye. A 60 degree view 1080 pixels
  // high gives 2 × 0.577 / 1080, about 0.00107; at distance 100 a pixel spans about 0.107.
  const float pixelSpread = 2.0f * std::tan(glm::radians(scene.camera.camera.fieldOfView) * 0.5f) / static_cast<float>(height);
  drawParticles(scene, view.viewProj, view.sunDir, view.sunColor, pixelSpread);
  finishFrame();
}

// Resets the statistics, starts the resource store's frame and works out the values the passes
// share. The shadow size has to be settled before the plan is built, as the plan takes it as input
// and decides whether there are shadows.
GlRenderer::FrameView GlRenderer::planFrame(const FrameScene& scene, const render::RenderSettings& rs, int width, int height) {
  stats_ = {};
  res_.beginFrame();
  FrameView v{scene, rs};
  const render::CameraView& cam = scene.camera;
  v.viewProj = cam.camera.projection(static_cast<float>(width) / static_cast<float>(height)) * cam.view;
  frontCw_ = isMirrored(cam.view);
  // The smaller of the renderer's and the quality's sizes counts. 4096 against 2048 gives 2048,
  // 100 is raised to 256, and zero on either side turns shadows off.
  const int wanted = std::min(shadowMapSize, scene.quality.shadowMapSize);
  frameShadowSize_ = shadows && wanted > 0 ? std::clamp(wanted, 256, 8192) : 0;
  softShadows_ = scene.quality.softShadows;
  plan_.build(scene, v.viewProj, frameShadowSize_);
  if (plan_.shadows) stats_.shadowMapSize = frameShadowSize_;
  // A short draw distance would cut the city off in a hard line: the fog thickens so that what
  // lies at the cut is almost all fog (exp² reaches 5 % at density × distance ≈ 1.73).
  fogDensity_ = rs.fog ? std::max(rs.fogDensity, 0.0f) : 0.0f;
  // Raises the density and never lowers it: with a draw distance of 500 the floor is 1.73 / 500 =
  // 0.00346, so a scene set to 0.002 gets 0.00346 and one set to 0.01 keeps it.
  if (rs.fog && scene.quality.drawDistance > 0.0f) fogDensity_ = std::max(fogDensity_, 1.73f / scene.quality.drawDistance);
  // Without a sun the view keeps the direction and colour it was created with.
  if (const render::LightItem* sun = plan_.sun) {
    v.sunDir = glm::normalize(sun->direction);
    v.sunColor = glm::vec3(sun->light->color) * sun->light->intensity;
  }
  return v;
}

// One instance buffer for the whole frame; each batch reads its own stretch of it.
void GlRenderer::uploadInstances() {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const auto instanceBytes = static_cast<GLsizeiptr>(plan_.instances.size() * sizeof(glm::mat4));
  // Asking for fresh storage lets the driver leave the old copy to draws still reading it, instead
  // of waiting for them.
  glBufferData(GL_ARRAY_BUFFER, instanceBytes, nullptr, GL_STREAM_DRAW);  // orphan last frame's copy
  if (instanceBytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, instanceBytes, plan_.instances.data());
  stats_.streamBytes += static_cast<size_t>(instanceBytes);
}

// [SECTION] the sun's shadow map
void GlRenderer::drawShadowMap() {
  // Must come after planFrame, which sets the size for this frame.
  ensureShadowMap();
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  // The depth mask also governs glClear, so with writes off the old depths would remain.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);  // thin parts (signs, panels) cast from either side
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth a little away from the light, more on slanted faces, so a lit surface
  // does not shade itself in stripes.
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(shadow_.id());
  uniformMat(shadow_.uniform("uLightViewProj"), plan_.shadowMatrix);
  const int before = stats_.drawCalls;
  for (const auto& b : plan_.shadowCasters) drawBatch(b);
  // drawBatch counts into the frame's total, so the shadow pass's share is the difference.
  stats_.shadowDrawCalls = stats_.drawCalls - before;
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// [SECTION] the picture: clear and sky
void GlRenderer::clearAndSky(const FrameView& v) {
  const render::Camera& camera = v.scene.camera.camera;
  const glm::vec4 clear = camera.clearColor;
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  // As in the shadow pass, depth writes must be on for the clear to reach the depth buffer.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (camera.clear == render::ClearMode::Sky && v.rs.skybox) drawSky(v.scene, v.viewProj, v.sunDir, v.sunColor);
}

// [SECTION] opaque
// What the lit program needs once a frame: camera, sun and its shadow map, lamps, ambient, fog.
void GlRenderer::setLitFrameUniforms(const FrameView& v) {
  // Uniform values stay with their program, so drawTransparent reuses what is set here without
  // sending it again.
  const render::RenderSettings& rs = v.rs;
  glUseProgram(lit_.id());
  uniformMat(lit_.uniform("uViewProj"), v.viewProj);
  uniformMat(lit_.uniform("uShadowMatrix"), plan_.shadowMatrix);
  uniform3(lit_.uniform("uCameraPos"), v.scene.camera.position);
  uniform3(lit_.uniform("uSunDir"), v.sunDir);
  uniform3(lit_.uniform("uSunColor"), v.sunColor);
  glUniform1i(lit_.uniform("uShadowOn"), plan_.shadows ? 1 : 0);
  glUniform1i(lit_.uniform("uShadowSoft"), softShadows_ ? 1 : 0);
  glUniform1f(lit_.uniform("uShadowStrength"), std::clamp(rs.shadowStrength, 0.0f, 1.0f));
  // depth bias in world units (3 cm, and up to 10 cm more on surfaces the sun grazes), as a share of the depth range
  glUniform2f(lit_.uniform("uShadowBias"), 0.03f / plan_.shadowDepthRange, 0.10f / plan_.shadowDepthRange);
  // The step of one shadow texel in texture coordinates, 1/2048 for a 2048 map. The floor of 1
  // avoids dividing by zero when no map has a size.
  glUniform2f(lit_.uniform("uShadowTexel"), 1.0f / static_cast<float>(std::max(shadowSize_, 1)), 1.0f / static_cast<float>(std::max(shadowSize_, 1)));
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  // Bound even when the frame has no shadows; init has already made the texture, so the shadow
  // sampler has a matching depth texture to refer to.
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glActiveTexture(GL_TEXTURE0);
  setLampUniforms();
  uniform3(lit_.uniform("uAmbSky"), glm::vec3(rs.ambientSky) * rs.ambientIntensity);
  uniform3(lit_.uniform("uAmbEquator"), glm::vec3(rs.ambientEquator) * rs.ambientIntensity);
  uniform3(lit_.uniform("uAmbGround"), glm::vec3(rs.ambientGround) * rs.ambientIntensity);
  uniform3(lit_.uniform("uFogColor"), glm::vec3(rs.fogColor));
  glUniform1f(lit_.uniform("uFogDensity"), fogDensity_);
}

// Packs the plan's lamps into three arrays, one vec4 per lamp in each. The plan may hold at most
// kMaxLamps, the arrays' size. Whole arrays are sent with unused slots at zero, and uLightCount
// says how many are filled.
void GlRenderer::setLampUniforms() {
  const auto& lamps = plan_.lamps;
  std::array<glm::vec4, render::DrawPlan::kMaxLamps> posRange{}, colors{}, spots{};
  for (size_t i = 0; i < lamps.size(); ++i) {
    const render::Light& l = *lamps[i]->light;
    posRange[i] = glm::vec4(lamps[i]->position, std::max(l.range, 1e-3f));
    colors[i] = glm::vec4(glm::vec3(l.color) * l.intensity, 1.0f);
    // A spot stores its direction and the cosine of half its angle: 60 degrees gives cos 30 =
    // 0.866. The clamp keeps the angle between 1 and 179. Other lamps store -2, lower than any
    // cosine can be, so no direction falls outside their cone.
    spots[i] = l.type == render::LightType::Spot
                   ? glm::vec4(glm::normalize(lamps[i]->direction), std::cos(glm::radians(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f)))
                   : glm::vec4(0, 0, 0, -2.0f);
  }
  glUniform1i(lit_.uniform("uLightCount"), static_cast<GLint>(lamps.size()));
  glUniform4fv(lit_.uniform("uLightPosRange[0]"), kMaxLights, glm::value_ptr(posRange[0]));
  glUniform4fv(lit_.uniform("uLightColor[0]"), kMaxLights, glm::value_ptr(colors[0]));
  glUniform4fv(lit_.uniform("uLightSpot[0]"), kMaxLights, glm::value_ptr(spots[0]));
}

// Sets the depth test that the projector and transparent passes go on using, along with the lit
// program's frame values. Depth writes are already on from the clear or the sky.
void GlRenderer::drawOpaque(const FrameView& v) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  setLitFrameUniforms(v);
  const Material* bound = nullptr;
  for (const auto& b : plan_.opaque) {
    // Consecutive batches with the same material skip the uniform and texture work; the pointer
    // alone decides.
    if (b.material != bound) useMaterial(*b.material, v.scene);
    bound = b.material;
    setFrontFace(b.mirrored, b.material->doubleSided);
    drawBatch(b);
    stats_.instances += static_cast<int>(b.count);
  }
}

// [SECTION] projectors: their pictures added onto the surfaces in their boxes
void GlRenderer::drawProjectors(const FrameView& v) {
  // Draws the receiving surfaces a second time with the projector program and adds the result to
  // the picture. It relies on their depths being in the buffer from the opaque pass.
  if (plan_.projectors.empty()) return;
  glUseProgram(projector_.id());
  uniformMat(projector_.uniform("uViewProj"), v.viewProj);
  uniform3(projector_.uniform("uCameraPos"), v.scene.camera.position);
  glUniform1f(projector_.uniform("uFogDensity"), fogDensity_);
  glEnable(GL_BLEND);
  // Plain addition: light can be added but nothing darkened, and alpha plays no part in the
  // colour. That is why the tint below is already multiplied by the material's alpha and the
  // intensity.
  glBlendFunc(GL_ONE, GL_ONE);
  glDepthMask(GL_FALSE);
  // The surfaces are drawn at the depth they already have, so a strict less-than would reject
  // them. The negative offset pulls them towards the eye to settle rounding differences.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -2.0f);
  for (const auto& d : plan_.projectors) {
    const render::Projector& pr = *d.item->projector;
    const Material& m = *pr.material;
    // The pose places the projector in the world; its inverse takes world points into the
    // projector's own space.
    uniformMat(projector_.uniform("uWorldToProjector"), glm::inverse(d.pose));
    uniform3(projector_.uniform("uProjectorDir"), glm::vec3(d.pose[2]));
    // The floor keeps a projector with a zero size from handing the shader a zero extent.
    glUniform2f(projector_.uniform("uSize"), std::max(pr.size.x, 1e-3f), std::max(pr.size.y, 1e-3f));
    glUniform2f(projector_.uniform("uClip"), pr.nearClip, pr.farClip);
    uniform3(projector_.uniform("uTint"), glm::vec3(m.mainColor()) * m.mainColor().a * pr.intensity);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, res_.texture(m.texture("_ShadowTex"), softSpot_));
    for (const auto& b : d.receivers) {
      // Culling stays on here even for a double-sided material, so back faces receive no picture.
      setFrontFace(b.mirrored, false);
      drawBatch(b);
    }
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  // The passes after this one expect the strict depth test; blending and the depth mask they set
  // for themselves.
  glDepthFunc(GL_LESS);
}

// [SECTION] transparent, back to front
void GlRenderer::drawTransparent(const FrameView& v) {
  // Draws in the plan's order, which must not be regrouped by material, since blending depends on
  // what is already behind. Camera, lamp and fog values, the shadow map binding and the depth test
  // come from drawOpaque, so that must run first.
  if (plan_.transparent.empty()) return;
  glUseProgram(lit_.id());
  glEnable(GL_BLEND);
  // Tested against the opaque depths but not written, so one transparent surface does not hide
  // another.
  glDepthMask(GL_FALSE);
  const Material* bound = nullptr;
  for (const auto& t : plan_.transparent) {
    const Material& m = *t.material;
    if (&m != bound) useMaterial(m, v.scene);
    bound = &m;
    // With alpha 0.25, additive puts a quarter of the colour on top of the full background and
    // leaves the target's alpha as it was. Ordinary blending mixes a quarter of the colour with
    // three quarters of the background.
    if (m.blend == render::BlendMode::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    setFrontFace(t.mirrored, m.doubleSided);
    // a decal lies a few millimetres off its surface; far away that is less than the depth
    // buffer tells apart, so it is pulled towards the eye as well
    const bool decal = m.renderQueue() >= render::queue::Decal;
    if (decal) {
      glEnable(GL_POLYGON_OFFSET_FILL);
      // A negative offset brings the depth nearer to the eye. It is switched off right after the
      // draw so that it does not reach the next batch.
      glPolygonOffset(-1.0f, -4.0f);
    }
    drawBatch(t);
    if (decal) glDisable(GL_POLYGON_OFFSET_FILL);
    stats_.instances += 1;
  }
}

// leave the state the way an overlay (the UI) expects to find it
void GlRenderer::finishFrame() {
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glUseProgram(0);
  glActiveTexture(GL_TEXTURE0);
  stats_.uploadBytes = res_.uploadBytes();
  // A limit of zero or less keeps unused resources loaded until shutdown.
  if (keepUnusedFrames > 0) res_.releaseUnused(keepUnusedFrames);
}

// Needs scene.settings and its skybox to be set, as both are dereferenced unchecked. Runs right
// after the clear with no depth test or depth writes, so whatever comes later is drawn over it.
void GlRenderer::drawSky(const FrameScene& scene, const glm::mat4& viewProj, const glm::vec3& sunDir, const glm::vec3& sunColor) {
  const render::RenderSettings& rs = *scene.settings;
  const Material& sky = *rs.skybox;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(sky_.id());
  uniformMat(sky_.uniform("uInvViewProj"), glm::inverse(viewProj));
  uniform3(sky_.uniform("uTop"), glm::vec3(sky.color(render::kSkyTop, glm::vec4(0.25f, 0.45f, 0.80f, 1))));
  uniform3(sky_.uniform("uHorizon"), glm::vec3(sky.color(render::kSkyHorizon, glm::vec4(0.80f, 0.86f, 0.92f, 1))));
  uniform3(sky_.uniform("uBottom"), glm::vec3(sky.color(render::kSkyBottom, glm::vec4(0.35f, 0.35f, 0.38f, 1))));
  uniform3(sky_.uniform("uSunDir"), sunDir);
  uniform3(sky_.uniform("uSunColor"), sunColor);
  uniform3(sky_.uniform("uFogColor"), glm::vec3(rs.fogColor));
  glUniform1f(sky_.uniform("uFogOn"), rs.fog ? 1.0f : 0.0f);
  glBindVertexArray(emptyVao_);
  // No vertex buffer is bound: the vertex shader has to make the three corners from the vertex
  // index alone.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  ++stats_.triangles;
  // The opaque pass does not set the depth mask itself and would write no depths if this were left
  // off.
  glDepthMask(GL_TRUE);
}

// Draws each particle system with one instanced call, after the other passes, so particles are
// tested against opaque depths. Systems follow the scene's order; sorting happens inside a system
// and not between them.
void GlRenderer::drawParticles(const FrameScene& scene, const glm::mat4& viewProj, const glm::vec3& sunDir, const glm::vec3& sunColor,
                               float pixelSpread) {
  if (scene.particles.empty()) return;
  const render::RenderSettings defaults;
  const render::RenderSettings& rs = scene.settings ? *scene.settings : defaults;
  const glm::mat4& view = scene.camera.view;
  const glm::vec3 camPos = scene.camera.position;
  glUseProgram(particle_.id());
  uniformMat(particle_.uniform("uViewProj"), viewProj);
  // The rows of the view's rotation are the camera's right and up axes in world space. glm stores
  // columns first, so a row is gathered across three columns.
  uniform3(particle_.uniform("uCamRight"), glm::vec3(view[0][0], view[1][0], view[2][0]));
  uniform3(particle_.uniform("uCamUp"), glm::vec3(view[0][1], view[1][1], view[2][1]));
  uniform3(particle_.uniform("uCameraPos"), camPos);
  glUniform1f(particle_.uniform("uPixelSpread"), pixelSpread);
  uniform3(particle_.uniform("uFogColor"), glm::vec3(rs.fogColor));
  glUniform1f(particle_.uniform("uFogDensity"), fogDensity_);
  // One light for the whole pass: sky ambient plus the sun by its height. A sun shining straight
  // down has y = -1 and counts in full; one shining level or upwards adds nothing. The sum is
  // capped at 1 per channel.
  const glm::vec3 light = glm::vec3(rs.ambientSky) * rs.ambientIntensity + sunColor * std::max(-sunDir.y, 0.0f);
  uniform3(particle_.uniform("uLight"), glm::min(light, glm::vec3(1.0f)));
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(quadVao_);
  std::vector<const render::Particle*> order;
  for (const auto& item : scene.particles) {
    if (!item.system || item.system->particles().empty()) continue;
    const Material* m = item.material;
    const bool additive = m && m->blend == render::BlendMode::Additive;
    order.clear();
    // Over the quality's cap the effect is drawn thinner, every k-th particle, so a spray or a
    // shower still shows whole rather than only its oldest drops.
    const auto& all = item.system->particles();
    // A negative quality limit means no cap. Otherwise the system's scale multiplies it, counted
    // as at least 1: a limit of 100 with scale 3 allows 300.
    const int cap = scene.quality.maxParticles < 0 ? -1 : scene.quality.maxParticles * std::max(1, item.system->settings.qualityScale);
    const size_t shown = cap < 0 ? all.size() : std::min(all.size(), static_cast<size_t>(cap));
    // Spreads the picks evenly: 300 shown of 1000 takes 0, 3, 6, 10 and so on up to 996. With
    // nothing to show the loop does not run, so there is no division by zero.
    for (size_t i = 0; i < shown; ++i) order.push_back(&all[shown == all.size() ? i : i * all.size() / shown]);
    if (!additive)  // blended puffs must be laid far to near
      std::sort(order.begin(), order.end(), [&](const auto* a, const auto* b) {
        // Squared distances sort the same way as distances and save the square roots.
        return glm::dot(a->position - camPos, a->position - camPos) > glm::dot(b->position - camPos, b->position - camPos);
      });
    const float stretch = item.system->settings.stretch;
    particleData_.clear();
    for (const auto* p : order) {
      const glm::vec3 s = p->velocity * stretch;
      // Twelve floats in the order the attributes were laid out in init: centre and size, colour,
      // then stretch and rotation.
      particleData_.insert(particleData_.end(), {p->position.x, p->position.y, p->position.z, p->size, p->color.r, p->color.g, p->color.b,
                                                 p->color.a, s.x, s.y, s.z, p->rotation});
    }
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    const auto bytes = static_cast<GLsizeiptr>(particleData_.size() * sizeof(float));
    glBufferData(GL_ARRAY_BUFFER, bytes, particleData_.data(), GL_STREAM_DRAW);
    stats_.streamBytes += static_cast<size_t>(bytes);
    uniform4(particle_.uniform("uTint"), m ? m->mainColor() : glm::vec4(1.0f));
    glUniform1i(particle_.uniform("uAdditive"), additive ? 1 : 0);
    // Additive particles are added without the blender using their alpha, so the shader is told
    // through uAdditive. The target's alpha stays as it was, while blended ones add to it.
    if (additive) glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m ? res_.texture(m->mainTexture(), softSpot_) : softSpot_);
    // Four corners as a strip make two triangles per particle, which is what the count below adds
    // up.
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(order.size()));
    ++stats_.drawCalls;
    stats_.triangles += 2 * static_cast<long long>(order.size());
    stats_.particles += static_cast<int>(order.size());
  }
}

}  // namespace kb::gl
