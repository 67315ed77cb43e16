#pragma once
// A sticker's number and its button in the shop's list of added stickers: in the garage the
// button moves into that list (tapping it edits the sticker, its cross removes it); elsewhere it
// is dropped. One second after the sticker appears its projector is switched off and the decal
// stays where it was laid.
#include <cstdint>
#include <string>

#include "platform/runtime/Component.h"

namespace kb {

class Registry;

class OrderManager : public Component {
 public:
  GameObject* _panel = nullptr;      // the object tagged "StickerPanel"
  GameObject* _stickerBtn = nullptr; // the list button
  std::string _stickerName;          // the sticker's resource path
  int32_t _stickerNum = 0;           // the sticker's number

  void RemoveSticker();
  void EditSticker();
  void Destroy();
  void DisableSticker();

  void start() override;
  void onDestroy() override;
};

void registerOrderManager(Registry& r);  // the registered names of the types above

}  // namespace kb
