/*
 * Copies meshes, textures and cube maps to the GPU on first use and returns the cached copy
 * afterwards. The three lookups share one path: find the entry by object id, stamp it with the
 * current frame, return it if the version matches, otherwise refill the same GL names. The release
 * functions compare those stamps with the frame counter, so ages only grow when beginFrame() is
 * called. Uploading and freeing need the GL context to be current.
 */
#include "app/gl/GlResources.h"

#include <cstring>
#include <vector>

namespace kb::gl {
namespace {
// One interleaved vertex: what the lit shader's attributes 0..3 read.
struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
  uint8_t color[4];
};
// 12 + 12 + 8 + 4 bytes with no padding; the attribute stride and the upload sizes below rely on
// it.
static_assert(sizeof(Vertex) == 36);

// Clamps to 0..1 and rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5,
// cut to 255.
uint8_t toByte(float v) { return static_cast<uint8_t>((v < 0 ? 0 : v > 1 ? 1 : v) * 255.0f + 0.5f); }

// Works on the texture bound to target, so bind first. The minifying filter is set in every case
// because GL's default one expects mipmaps, and a texture without them would count as incomplete.
void applySampling(GLenum target, render::TextureFilter filter, render::TextureWrap wrap, bool mipmaps) {
  const GLint w = wrap == render::TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(target, GL_TEXTURE_WRAP_S, w);
  glTexParameteri(target, GL_TEXTURE_WRAP_T, w);
  if (target == GL_TEXTURE_CUBE_MAP) glTexParameteri(target, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
  const bool linear = filter == render::TextureFilter::Linear;
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, linear ? (mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : GL_NEAREST);
}
}  // namespace

// The reference stays valid while other meshes are added, since unordered_map does not move its
// elements; it dies when a release function erases the entry.
const GpuMesh& GlResources::mesh(const render::Mesh& m) {
  GpuMesh& g = meshes_[m.id()];
  g.lastUsed = frame_;
  // The vao test catches a new entry, whose version 0 could equal the mesh's own.
  if (g.vao && g.version == m.version()) return g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  const render::MeshData& d = m.data();
  std::vector<Vertex> verts(d.positions.size());
  for (size_t i = 0; i < verts.size(); ++i) {
    Vertex& v = verts[i];
    std::memcpy(v.position, &d.positions[i], sizeof v.position);
    // Normals, uvs and colours may be shorter than the positions. The gaps get an upward normal,
    // uv (0, 0) and white, which leaves the material's colour unchanged when multiplied.
    const glm::vec3 n = i < d.normals.size() ? d.normals[i] : glm::vec3(0, 1, 0);
    const glm::vec2 uv = i < d.uvs.size() ? d.uvs[i] : glm::vec2(0.0f);
    const glm::vec4 c = i < d.colors.size() ? d.colors[i] : glm::vec4(1.0f);
    std::memcpy(v.normal, &n, sizeof v.normal);
    std::memcpy(v.uv, &uv, sizeof v.uv);
    for (int k = 0; k < 4; ++k) v.color[k] = toByte(c[k]);
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_STATIC_DRAW);
  // The index buffer binding is stored in the VAO, so this must happen while the VAO is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)), d.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
  for (GLuint k = 0; k < 4; ++k) {
    glEnableVertexAttribArray(4 + k);
    glVertexAttribDivisor(4 + k, 1);  // the instance matrix; its buffer is bound per draw
  }
  glBindVertexArray(0);
  uploadBytes_ += verts.size() * sizeof(Vertex) + d.indices.size() * sizeof(uint32_t);
  g.version = m.version();
  return g;
}

// Binds the texture to the active unit only when it uploads; on a cache hit nothing is bound, so
// callers must bind the returned name themselves.
GLuint GlResources::texture(const render::Texture* t, GLuint fallback) {
  if (!t) return fallback;
  GpuTexture& g = textures_[t->id()];
  g.lastUsed = frame_;
  if (g.id && g.version == t->version()) return g.id;
  if (!g.id) glGenTextures(1, &g.id);
  glBindTexture(GL_TEXTURE_2D, g.id);
  // Pictures are kept top row first; the GPU's v runs up from the bottom row, so rows are
  // turned over on the way, and a uv of (0, 0) is the picture's bottom-left corner.
  const size_t row = static_cast<size_t>(t->width()) * 4;
  std::vector<uint8_t> flipped(t->pixels().size());
  // With a height of 4, y = 0 copies source row 3 and y = 3 copies row 0.
  for (int y = 0; y < t->height(); ++y)
    std::memcpy(&flipped[static_cast<size_t>(y) * row], &t->pixels()[static_cast<size_t>(t->height() - 1 - y) * row], row);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  const bool mip = t->filter == render::TextureFilter::Linear;
  if (mip) glGenerateMipmap(GL_TEXTURE_2D);
  applySampling(GL_TEXTURE_2D, t->filter, t->wrap, mip);
  uploadBytes_ += flipped.size();
  g.version = t->version();
  return g.id;
}

// The loop dereferences all six faces unchecked, which is why complete() is tested first. A
// changed face is noticed only through the cube map's own version.
GLuint GlResources::cubeMap(const render::CubeMap* c, GLuint fallback) {
  if (!c || !c->complete()) return fallback;
  GpuTexture& g = cubes_[c->id()];
  g.lastUsed = frame_;
  if (g.id && g.version == c->version()) return g.id;
  if (!g.id) glGenTextures(1, &g.id);
  glBindTexture(GL_TEXTURE_CUBE_MAP, g.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (int f = 0; f < 6; ++f) {
    const render::Texture& face = *c->face(f);
    // cube faces are stored the way the GPU expects them: first row at the top
    glTexImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f), 0, GL_RGBA8, face.width(), face.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, face.pixels().data());
    uploadBytes_ += face.pixels().size();
  }
  glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
  applySampling(GL_TEXTURE_CUBE_MAP, render::TextureFilter::Linear, render::TextureWrap::Clamp, true);
  g.version = c->version();
  return g.id;
}

// With frames = 600, a copy stamped in frame 100 is kept in frame 700 (age 600) and freed in frame
// 701. Stamps come from frame_, which only grows, so the unsigned subtraction cannot wrap below
// zero.
void GlResources::releaseUnused(uint64_t frames) {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (frame_ - it->second.lastUsed > frames) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto* map : {&textures_, &cubes_})
    for (auto it = map->begin(); it != map->end();) {
      if (frame_ - it->second.lastUsed > frames) {
        glDeleteTextures(1, &it->second.id);
        it = map->erase(it);
      } else {
        ++it;
      }
    }
}

// Moving the counter on gives even a copy used in this frame an age above 0. Once the maps are
// empty, another call, such as the destructor's, makes no GL calls.
void GlResources::releaseAll() {
  frame_ += 2;
  releaseUnused(0);
}

}  // namespace kb::gl
