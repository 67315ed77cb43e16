#pragma once
// Reading the finished frame back: the bound read framebuffer into RGB bytes, top row first,
// and saving that as a PNG.
#include <cstdint>
#include <string>
#include <vector>

namespace kb::gl {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3 bytes, rows top first
};

// Reads a width x height area from the lower-left corner of the current read framebuffer.
// Call at the end of a frame, before the buffers are swapped.
RgbImage captureFramebuffer(int width, int height);
// Writes the image as a PNG; false (and error says why) when it cannot.
bool savePng(const std::string& path, const RgbImage& image, std::string* error = nullptr);

}  // namespace kb::gl
