#pragma once
// Configures the advertising service with the game's application identifier when the start
// scene starts.
#include <string>
#include <vector>

#include "platform/runtime/Component.h"

namespace kb {

class FirstScene : public Component {
 public:
  void start() override;
};

// The scene-level holder of the sticker names; no behaviour of its own.
class GManager : public Component {
 public:
  std::vector<std::string> _stickerNames;  // names of the stickers offered
  std::string _lightMat;                   // a material no operation uses
};

}  // namespace kb
