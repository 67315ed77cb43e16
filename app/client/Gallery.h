#pragma once
// The widget gallery (F2 in the client): every widget kind and every drawn icon on one screen,
// Persian and Latin texts in each alignment, so a change to the drawing shows everywhere at
// once. It lives in an engine of its own and never touches the game's scenes or stores.
#include <memory>

#include "platform/runtime/Engine.h"

namespace kb::client {

class Gallery {
 public:
  Gallery();
  Scene& scene() { return *engine_->activeScene(); }

 private:
  std::unique_ptr<Engine> engine_;
};

}  // namespace kb::client
