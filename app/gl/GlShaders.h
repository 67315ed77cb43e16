#pragma once
// The renderer's shader sources (one text each, with no #version line) and a small program
// wrapper. Sources are written to compile both as GLSL 3.30 core and as GLSL ES 3.00: the
// #version line (and the ES float precision) is put in front when the program is built.
#include <string>
#include <unordered_map>

#include <epoxy/gl.h>

namespace kb::gl {

namespace shaders {
extern const char* const kLitVertex;        // instanced meshes: lit, unlit and transparent kinds, projectors
extern const char* const kLitFragment;
extern const char* const kProjectorFragment;
extern const char* const kShadowVertex;     // depth only, for the sun's shadow map
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;        // full-screen triangle behind everything
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;   // camera-facing instanced quads
extern const char* const kParticleFragment;
}  // namespace shaders

// "#version 330 core\n" on desktop GL, "#version 300 es\nprecision highp float;\n" on GLES.
const char* glslHeader();

class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();
  // Compiles and links; on failure error names the stage and carries the driver's log.
  bool build(const char* name, const char* vertex, const char* fragment, std::string* error);
  GLuint id() const { return id_; }
  GLint uniform(const char* name) const;  // location, looked up once per name
  void release();

 private:
  GLuint id_ = 0;
  mutable std::unordered_map<std::string, GLint> locations_;
};

}  // namespace kb::gl
