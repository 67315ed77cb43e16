/*
 * Moves capture requests through two stages. New ones gather in requests_ and files_;
 * endPhotoFrame shifts them to the reading lists, and poll answers those once the pixels have
 * arrived. Call endPhotoFrame only after beginPhotoFrame returned true, and poll in each frame.
 */
#include "app/client/PhotoCapture.h"

#include <chrono>

#include "app/gl/ScreenCapture.h"
#include "platform/runtime/GameObject.h"

namespace kb::client {

PhotoCapture::~PhotoCapture() {
  if (file_.valid()) file_.wait();
}

void PhotoCapture::captureFrame(GameObject* overlay, Done done) {
  Request r;
  // An object has no handle of its own: one of its components tells whether it still stands.
  if (overlay)
    if (Component* c = overlay->GetComponent<Component>()) {
      // An overlay without components leaves the token empty and so counts as none.
      r.token = c->lifeToken();
      r.overlay = overlay;
    }
  r.done = std::move(done);
  requests_.push_back(std::move(r));
}

void PhotoCapture::captureToFile(const std::string& fileName) {
  if (services::isPlainName(fileName)) files_.push_back(fileName);
}

GameObject* PhotoCapture::overlay() const {
  // The first request whose overlay still lives decides for the whole frame; overlays of later
  // requests are not drawn.
  for (const Request& r : requests_)
    if (auto t = r.token.lock(); t && t->alive && r.overlay) return r.overlay;
  return nullptr;
}

bool PhotoCapture::beginPhotoFrame(int width, int height) { return readback_.begin(width, height); }

void PhotoCapture::endPhotoFrame() {
  readback_.end();
  // The swap relies on empty reading lists, which poll leaves behind; otherwise old requests would
  // return to the queue.
  reading_.swap(requests_);
  readingFiles_.swap(files_);
}

bool PhotoCapture::poll() {
  if (!readback_.busy()) return false;
  const auto start = std::chrono::steady_clock::now();
  gl::RgbImage frame;
  if (!readback_.poll(frame)) return false;
  services::Picture picture;
  picture.width = frame.width;
  picture.height = frame.height;
  picture.rgb = std::move(frame.rgb);
  if (!readingFiles_.empty() && !dataFolder.empty() && picture.width > 0) {
    if (file_.valid()) file_.wait();  // one file, replaced by every capture: the last write first
    std::vector<std::filesystem::path> paths;
    for (const std::string& name : readingFiles_) paths.push_back(dataFolder / name);
    file_ = std::async(std::launch::async, [paths, picture] {
      bool ok = true;
      // writePng stands before ok, so one failed file does not stop the others.
      for (const auto& p : paths) ok = services::writePng(p, picture) && ok;
      return ok;
    });
  }
  readingFiles_.clear();
  std::vector<Request> answering;
  answering.swap(reading_);  // a callback may ask again: that is a later frame's
  // A width of zero means the read-back failed, and callers get nullopt.
  for (Request& r : answering)
    if (r.done) r.done(picture.width > 0 ? std::optional<services::Picture>(picture) : std::nullopt);
  lastMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return true;
}

}  // namespace kb::client
