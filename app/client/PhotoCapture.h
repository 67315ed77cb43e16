#pragma once
// The desktop's screen capture: a request made during a frame marks that frame; the client then
// draws the frame again off screen without the interface (only the request's overlay, the logo).
// The picture is handed over a few frames later, when the GPU and a worker are done with it: no
// frame waits for it.
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "app/gl/ScreenCapture.h"
#include "platform/runtime/Component.h"
#include "platform/services/Gallery.h"

namespace kb::client {

class PhotoCapture : public services::ScreenCapture {
 public:
  ~PhotoCapture() override;
  void captureFrame(GameObject* overlay, Done done) override;
  void captureToFile(const std::string& fileName) override;

  // Requests wait for a frame drawn for them; while one read-back is under way the next waits.
  bool pending() const { return (!requests_.empty() || !files_.empty()) && !readback_.busy(); }
  // The overlay to draw over the interface-free frame; nullptr when it is gone or none was named.
  GameObject* overlay() const;
  // Around the photo's frame: begin binds the off-screen picture (false: draw nothing, the
  // requests wait), end takes every request so far into the read-back.
  bool beginPhotoFrame(int width, int height);
  void endPhotoFrame();
  // Each frame: answers the requests of a read-back that has finished. True when it answered.
  bool poll();

  std::filesystem::path dataFolder;  // where captureToFile writes
  double lastMs = 0;                 // what the frames paid for the last read-back (start and hand-over)

 private:
  std::future<bool> file_;           // the engine's capture being written off the frame

  struct Request {
    std::weak_ptr<LifeToken> token;
    GameObject* overlay = nullptr;
    Done done;
  };
  std::vector<Request> requests_;    // waiting for a frame
  std::vector<std::string> files_;
  std::vector<Request> reading_;     // the read-back under way answers these
  std::vector<std::string> readingFiles_;
  gl::PixelReadback readback_;
};

}  // namespace kb::client
