#pragma once
// The desktop's screen capture: a request made during a frame marks that frame; the client then
// draws it without the interface (only the request's overlay, the logo) and, once the frame is
// finished and before the buffers swap, reads the window back and hands the picture over.
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/services/Gallery.h"

namespace kb::client {

class PhotoCapture : public services::ScreenCapture {
 public:
  ~PhotoCapture() override;
  void captureFrame(GameObject* overlay, Done done) override;
  void captureToFile(const std::string& fileName) override;

  bool pending() const { return !requests_.empty() || !files_.empty(); }
  // The overlay to draw over the interface-free frame; nullptr when it is gone or none was named.
  GameObject* overlay() const;
  // Reads the finished frame (width x height from the corner) and answers every request.
  void fulfil(int width, int height);

  std::filesystem::path dataFolder;  // where captureToFile writes
  double lastMs = 0;                 // what the frame paid for the last read-back

 private:
  std::future<bool> file_;           // the engine's capture being written off the frame

  struct Request {
    std::weak_ptr<LifeToken> token;
    GameObject* overlay = nullptr;
    Done done;
  };
  std::vector<Request> requests_;
  std::vector<std::string> files_;
};

}  // namespace kb::client
