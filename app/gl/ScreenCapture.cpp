#include "app/gl/ScreenCapture.h"

#include <cstring>

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>  // the implementation lives in Debian's libstb

namespace kb::gl {

RgbImage captureFramebuffer(int width, int height) {
  RgbImage img;
  if (width <= 0 || height <= 0) return img;
  img.width = width;
  img.height = height;
  // RGBA is the one read-back format every GLES driver must offer; the alpha is dropped after.
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  img.rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  // GL hands rows over bottom first; pictures are stored top first.
  for (int y = 0; y < height; ++y) {
    const uint8_t* src = &rgba[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4];
    uint8_t* dst = &img.rgb[static_cast<size_t>(y) * static_cast<size_t>(width) * 3];
    for (int x = 0; x < width; ++x) std::memcpy(dst + x * 3, src + x * 4, 3);
  }
  return img;
}

bool savePng(const std::string& path, const RgbImage& image, std::string* error) {
  if (image.width <= 0 || image.height <= 0 || image.rgb.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3) {
    if (error) *error = path + ": the image is empty";
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 3, image.rgb.data(), image.width * 3)) {
    if (error) *error = path + ": cannot write the PNG (is the folder there and writable?)";
    return false;
  }
  return true;
}

}  // namespace kb::gl
