/*
 * Turns encoded images or computed colours into RGBA8 buffers and keeps the counters that tell
 * users of a picture when it changed. Both loaders decode through stb into one helper, which
 * copies the pixels into a new texture and frees the decoder's buffer. Successful writes raise the
 * texture's version, and a cube map folds the ids and versions of its faces into its own. The sky
 * gradient paints its faces by turning pixel centres into directions and blending colours by
 * height.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <atomic>

#include <stb/stb_image.h>  // the implementation lives in Debian's libstb

namespace kb::render {
namespace {
// Adding 0.5 before the cast rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128. Clamping first
// keeps the cast within a byte.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Takes over data and frees it after copying. The buffer must hold four channels per pixel, which
// is why the loaders ask stb for 4 whatever the file contains.
std::shared_ptr<Texture> fromStb(uint8_t* data, int w, int h, const std::string& what, std::string* error) {
  if (!data) {
    if (error) *error = what + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unreadable image");
    return nullptr;
  }
  auto t = std::make_shared<Texture>();
  t->setPixels(w, h, std::vector<uint8_t>(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4));
  t->setName(what);
  stbi_image_free(data);
  return t;
}
}  // namespace

Texture::Texture(int width, int height, const glm::vec4& fill) : width_(std::max(width, 1)), height_(std::max(height, 1)) {
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  const uint8_t c[4] = {toByte(fill.r), toByte(fill.g), toByte(fill.b), toByte(fill.a)};
  // Pixels are four bytes, so i & 3 cycles through r, g, b, a.
  for (size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = c[i & 3];
}

glm::vec4 Texture::pixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // Rows are packed without padding: in a picture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1)
  // * 4 = 36.
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture::setPixel(int x, int y, const glm::vec4& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  p[0] = toByte(c.r);
  p[1] = toByte(c.g);
  p[2] = toByte(c.b);
  p[3] = toByte(c.a);
  ++version_;
}

void Texture::setPixels(int width, int height, std::vector<uint8_t> rgba) {
  // A mismatch leaves the old picture, size and version untouched, so the buffer always fits the
  // stored dimensions.
  if (width < 1 || height < 1 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return;
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  ++version_;
}

// The callback gets the real buffer but cannot change the dimensions; a buffer it resized is cut
// or zero-filled to fit. The version rises even if no byte changed.
void Texture::edit(const std::function<void(std::vector<uint8_t>&)>& change) {
  change(pixels_);
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);  // keep the size honest
  ++version_;
}

std::shared_ptr<Texture> Texture::load(const std::string& path, std::string* error) {
  int w = 0, h = 0, n = 0;
  uint8_t* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  return fromStb(data, w, h, path, error);
}

std::shared_ptr<Texture> Texture::loadMemory(const uint8_t* bytes, size_t size, std::string* error) {
  int w = 0, h = 0, n = 0;
  // stb takes the length as an int, so larger sizes must be refused before the cast.
  if (!bytes || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
    if (error) *error = "image buffer: empty or too large";
    return nullptr;
  }
  uint8_t* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &n, 4);
  return fromStb(data, w, h, "image buffer", error);
}

// Atomic, so textures made on several threads get distinct ids. Cube maps count separately, so a
// texture and a cube map may share a number.
uint64_t Texture::nextId() {
  static std::atomic<uint64_t> counter{1};
  return counter.fetch_add(1);
}

void CubeMap::setFace(int i, std::shared_ptr<Texture> t) {
  if (i < 0 || i >= 6) return;
  faces_[static_cast<size_t>(i)] = std::move(t);
  ++ownVersion_;
}

bool CubeMap::complete() const {
  // Face 0 sets the expected size, so it has to exist before its width is read.
  if (!faces_[0]) return false;
  const int size = faces_[0]->width();
  return std::all_of(faces_.begin(), faces_.end(), [&](const auto& f) { return f && f->width() == size && f->height() == size; });
}

uint64_t CubeMap::version() const {
  // Mixes the faces' identities and versions, so swapping a face or repainting one both show.
  uint64_t v = ownVersion_ * 0x9E3779B97F4A7C15ull;
  for (const auto& f : faces_) {
    // The id sits above the low 32 bits: id 3 at version 2 gives 0x300000002. An empty face counts
    // as 0.
    const uint64_t part = f ? (f->id() << 32) ^ f->version() : 0;
    // Shifting the running value makes the result depend on face order. The outcome is a hash, not
    // a counter, so compare it for equality, never for newer or older.
    v ^= part + 0x9E3779B97F4A7C15ull + (v << 6) + (v >> 2);
  }
  return v;
}

uint64_t CubeMap::nextId() {
  static std::atomic<uint64_t> counter{1};
  return counter.fetch_add(1);
}

glm::vec3 cubeDirection(int face, float u, float v) {
  // Maps 0..1 to -1..1, so the face centre (0.5, 0.5) gives s = t = 0 and face 2 looks straight
  // along +Y.
  const float s = 2.0f * u - 1.0f, t = 2.0f * v - 1.0f;
  switch (face) {
    case 0: return glm::normalize(glm::vec3(1, -t, -s));
    case 1: return glm::normalize(glm::vec3(-1, -t, s));
    case 2: return glm::normalize(glm::vec3(s, 1, t));
    case 3: return glm::normalize(glm::vec3(s, -1, -t));
    case 4: return glm::normalize(glm::vec3(s, -t, 1));
    default: return glm::normalize(glm::vec3(-s, -t, -1));
  }
}

// The blend weight is a root of the height: at d.y = 0.25 the upper half is already 0.5 of the way
// from horizon to top.
std::shared_ptr<CubeMap> CubeMap::skyGradient(int size, const glm::vec4& top, const glm::vec4& horizon, const glm::vec4& bottom) {
  size = std::max(size, 1);
  std::array<std::shared_ptr<Texture>, 6> faces;
  for (int f = 0; f < 6; ++f) {
    auto tex = std::make_shared<Texture>(size, size);
    tex->filter = TextureFilter::Linear;
    // Repeat would let linear filtering blend opposite edges of a face and show seams.
    tex->wrap = TextureWrap::Clamp;
    tex->edit([&](std::vector<uint8_t>& px) {
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
          const glm::vec3 d = cubeDirection(f, (static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                                            (static_cast<float>(y) + 0.5f) / static_cast<float>(size));
          // The horizon band is narrow and the zenith takes over quickly, like a clear sky.
          const glm::vec4 c = d.y >= 0 ? glm::mix(horizon, top, std::pow(d.y, 0.5f)) : glm::mix(horizon, bottom, std::pow(-d.y, 0.35f));
          uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
          for (int k = 0; k < 4; ++k) p[k] = toByte(c[k]);
        }
    });
    faces[static_cast<size_t>(f)] = tex;
  }
  return std::make_shared<CubeMap>(faces);
}

}  // namespace kb::render
