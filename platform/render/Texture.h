#pragma once
// CPU-side pictures: RGBA8 pixels, top row first, with a version the GPU copy compares against.
// Textures are shared by pointer between materials.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace kb::render {

enum class TextureFilter { Nearest, Linear };  // Linear also builds mipmaps
enum class TextureWrap { Repeat, Clamp };

class Texture {
 public:
  Texture() = default;
  Texture(int width, int height, const glm::vec4& fill = glm::vec4(1.0f));  // sizes below 1 become 1

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }  // width * height * 4 bytes, rows top first
  glm::vec4 pixel(int x, int y) const;          // 0..1 per channel; coordinates are clamped
  void setPixel(int x, int y, const glm::vec4& c);  // ignored outside the picture; bumps the version
  void setPixels(int width, int height, std::vector<uint8_t> rgba);  // takes rgba when it has width*height*4 bytes
  void edit(const std::function<void(std::vector<uint8_t>& rgba)>& change);  // change in place, then bump the version

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  TextureFilter filter = TextureFilter::Linear;
  TextureWrap wrap = TextureWrap::Repeat;
  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }

  // Load a PNG or JPEG file or buffer. On failure returns nothing and, when error is given,
  // says why ("road.png: can't fopen").
  static std::shared_ptr<Texture> load(const std::string& path, std::string* error = nullptr);
  static std::shared_ptr<Texture> loadMemory(const uint8_t* bytes, size_t size, std::string* error = nullptr);

 private:
  int width_ = 1, height_ = 1;
  std::vector<uint8_t> pixels_ = std::vector<uint8_t>(4, 255);
  std::string name_;
  uint64_t id_ = nextId();
  uint64_t version_ = 1;
  static uint64_t nextId();
};

// Six square faces in the order +X, -X, +Y, -Y, +Z, -Z.
class CubeMap {
 public:
  CubeMap() = default;
  explicit CubeMap(std::array<std::shared_ptr<Texture>, 6> faces) : faces_(std::move(faces)) {}
  const std::shared_ptr<Texture>& face(int i) const { return faces_[static_cast<size_t>(i)]; }
  void setFace(int i, std::shared_ptr<Texture> t);  // bumps the version
  bool complete() const;                            // all six faces set, square and of one size
  uint64_t id() const { return id_; }
  uint64_t version() const;                         // changes when a face or a face's pixels change

  // A sky seen from the inside: top colour overhead, horizon colour around, bottom colour below.
  static std::shared_ptr<CubeMap> skyGradient(int size, const glm::vec4& top, const glm::vec4& horizon, const glm::vec4& bottom);

 private:
  std::array<std::shared_ptr<Texture>, 6> faces_{};
  uint64_t id_ = nextId();
  uint64_t ownVersion_ = 1;
  static uint64_t nextId();
};

// Direction through a cube face's pixel centre (u, v in 0..1, v down), the same layout the GPU uses.
glm::vec3 cubeDirection(int face, float u, float v);

}  // namespace kb::render
