#pragma once
// GPU copies of meshes, textures and cube maps, keyed by the object's id and refreshed when its
// version changes. Copies not used for a while are freed, so meshes and textures that the game
// drops do not pile up on the GPU.
#include <cstdint>
#include <unordered_map>

#include <epoxy/gl.h>

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace kb::gl {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  uint64_t version = 0;
  uint64_t lastUsed = 0;  // frame number
};

struct GpuTexture {
  GLuint id = 0;
  uint64_t version = 0;
  uint64_t lastUsed = 0;
};

class GlResources {
 public:
  GlResources() = default;
  GlResources(const GlResources&) = delete;
  GlResources& operator=(const GlResources&) = delete;
  ~GlResources() { releaseAll(); }

  // The mesh's VAO with attributes 0..3 and its index buffer; uploads when new or changed.
  const GpuMesh& mesh(const render::Mesh& m);
  GLuint texture(const render::Texture* t, GLuint fallback);   // fallback when t is null
  GLuint cubeMap(const render::CubeMap* c, GLuint fallback);   // fallback when c is null or incomplete

  void beginFrame() { ++frame_; uploadBytes_ = 0; }
  void releaseUnused(uint64_t frames);   // frees copies unused for more than this many frames
  void releaseAll();
  size_t uploadBytes() const { return uploadBytes_; }   // uploaded since beginFrame
  size_t meshCount() const { return meshes_.size(); }
  size_t textureCount() const { return textures_.size() + cubes_.size(); }

 private:
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::unordered_map<uint64_t, GpuTexture> textures_;
  std::unordered_map<uint64_t, GpuTexture> cubes_;
  uint64_t frame_ = 0;
  size_t uploadBytes_ = 0;
};

}  // namespace kb::gl
