/*
 * Copies rendered pixels from GL into top-first RGB images, either at once or spread over several
 * frames, and writes such images as PNG files. The spread-out path moves through begin(), the
 * caller's drawing, end(), and then poll() on later frames until it returns true. A fence tells
 * poll() when the GPU is done, and a worker thread then does the conversion. GL calls stay on the
 * caller's thread, and one picture is under way at a time.
 */
#include "app/gl/ScreenCapture.h"

#include <chrono>
#include <cstring>

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>  // the implementation lives in Debian's libstb

namespace kb::gl {

namespace {

// GL hands rows over bottom first, as RGBA; pictures are stored top first, as RGB.
RgbImage fromRgba(const std::vector<uint8_t>& rgba, int width, int height) {
  RgbImage img;
  img.width = width;
  img.height = height;
  img.rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  for (int y = 0; y < height; ++y) {
    // With height 3, output row 0 reads GL row 2, and output row 2 reads GL row 0.
    const uint8_t* src = &rgba[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4];
    uint8_t* dst = &img.rgb[static_cast<size_t>(y) * static_cast<size_t>(width) * 3];
    for (int x = 0; x < width; ++x) std::memcpy(dst + x * 3, src + x * 4, 3);
  }
  return img;
}

// Widened before multiplying, so a large picture can't overflow int.
size_t rgbaBytes(int width, int height) { return static_cast<size_t>(width) * static_cast<size_t>(height) * 4; }

}  // namespace

// glReadPixels into plain memory returns only when the drawing before it has finished. A size of
// zero or less gives an empty image.
RgbImage captureFramebuffer(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  // RGBA is the one read-back format every GLES driver must offer; the alpha is dropped after.
  std::vector<uint8_t> rgba(rgbaBytes(width, height));
  // fromRgba steps exactly width * 4 bytes per row, so no row padding is allowed.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return fromRgba(rgba, width, height);
}

PixelReadback::~PixelReadback() {
  if (converting_.valid()) converting_.wait();
  release();
}

// Handles are zeroed so that a repeated call, such as the destructor's after poll(), frees nothing
// twice.
void PixelReadback::release() {
  if (fence_) glDeleteSync(fence_);
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (colour_) glDeleteRenderbuffers(1, &colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  fence_ = nullptr;
  fbo_ = colour_ = depth_ = 0;
}

bool PixelReadback::begin(int width, int height) {
  if (busy() || width <= 0 || height <= 0) return false;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &screenFbo_);
  // made for each picture and freed after it: photos are rare, and the memory is the screen's size
  glGenRenderbuffers(1, &colour_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  // On failure the stage is still Idle, so end() does nothing and begin() can be tried again.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screenFbo_));
    release();
    return false;
  }
  width_ = width;
  height_ = height;
  stage_ = Stage::Drawing;
  return true;
}

void PixelReadback::end() {
  if (stage_ != Stage::Drawing) return;
  fence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();  // the GPU starts on the picture now, not at the next swap
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screenFbo_));
  stage_ = Stage::OnGpu;
}

bool PixelReadback::poll(RgbImage& out) {
  if (stage_ == Stage::OnGpu) {
    // A zero timeout only asks for the fence's state.
    const GLenum state = glClientWaitSync(fence_, 0, 0);
    if (state == GL_TIMEOUT_EXPIRED) return false;
    // finished on the GPU: reading it is a copy
    std::vector<uint8_t> rgba;
    // If the wait failed, rgba stays empty, which leads to the empty answer below.
    if (state != GL_WAIT_FAILED) {
      // Another frame is in progress by now, so its read binding is put back after the copy.
      GLint screenRead = 0;
      glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &screenRead);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
      rgba.resize(rgbaBytes(width_, height_));
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
      glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(screenRead));
    }
    release();
    if (rgba.empty()) {  // no picture: an empty image answers the request
      stage_ = Stage::Idle;
      out = {};
      return true;
    }
    // The worker owns the pixels and its own copy of the size, so it touches neither GL nor this
    // object.
    converting_ = std::async(std::launch::async, [rgba = std::move(rgba), w = width_, h = height_] { return fromRgba(rgba, w, h); });
    stage_ = Stage::Converting;
  }
  // Also reached in the call that started the worker; usually a later poll() collects the result.
  if (stage_ == Stage::Converting) {
    if (converting_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    out = converting_.get();
    stage_ = Stage::Idle;
    return true;
  }
  return false;
}

bool savePng(const std::string& path, const RgbImage& image, std::string* error) {
  // The byte count must match exactly, because the writer reads height rows of width * 3 bytes.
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
