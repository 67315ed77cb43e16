#pragma once
// Reading the finished frame back: the bound read framebuffer into RGB bytes, top row first,
// and saving that as a PNG. captureFramebuffer waits for the GPU (for a screenshot before
// quitting); PixelReadback lets the frame go on and hands the picture over frames later.
#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include <epoxy/gl.h>

namespace kb::gl {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3 bytes, rows top first
};

// Reads a width x height area from the lower-left corner of the current read framebuffer.
// Call at the end of a frame, before the buffers are swapped.
RgbImage captureFramebuffer(int width, int height);
// A picture drawn off screen and read back without the frame waiting for the GPU: the frame
// draws it into a framebuffer of its own between begin() and end(); a later frame's poll() finds
// it finished, copies it out, and a worker turns it into RGB.
class PixelReadback {
 public:
  PixelReadback() = default;
  ~PixelReadback();
  PixelReadback(const PixelReadback&) = delete;
  PixelReadback& operator=(const PixelReadback&) = delete;

  // Binds the off-screen framebuffer (width x height) for drawing; false while one picture is
  // still under way or the driver gives no framebuffer.
  bool begin(int width, int height);
  void end();  // the picture is drawn: the screen's framebuffer is bound again
  bool busy() const { return stage_ != Stage::Idle; }
  // Never blocks: the picture once it is whole (then the read-back is idle again), else nothing.
  bool poll(RgbImage& out);

 private:
  void release();
  enum class Stage { Idle, Drawing, OnGpu, Converting };
  Stage stage_ = Stage::Idle;
  GLuint fbo_ = 0, colour_ = 0, depth_ = 0;
  GLint screenFbo_ = 0;
  GLsync fence_ = nullptr;
  int width_ = 0, height_ = 0;
  std::future<RgbImage> converting_;
};

// Writes the image as a PNG; false (and error says why) when it cannot.
bool savePng(const std::string& path, const RgbImage& image, std::string* error = nullptr);

}  // namespace kb::gl
