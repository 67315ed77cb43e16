#pragma once
// The sticker shop's catalogue (content/stickers.json, embedded at build time): the price of one
// sticker and the stickers on offer, each a template named by its resource path, with the
// picture it is drawn from and its Persian name. Also the templates themselves and the layers the
// stickers choose between.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Math.h"

namespace kb {
class Resources;
class GameObject;
}

namespace kb::stickers {

// Renderer layers of a car's surfaces that a sticker can land on (bits of MeshRenderer::layers).
inline constexpr int32_t kLayerBody = 1 << 8;   // the painted shell and the trunk lid
inline constexpr int32_t kLayerGlass = 1 << 9;  // the outer glass

struct StickerInfo {
  std::string name;      // resource path, the template's name ("Sticker_Star")
  std::string title;     // Persian name in the shop
  int category = 0;      // the shop's tab: 0 shapes, 1 numbers, 2 words
  std::string art;       // star, flames, stripes, checkered, bolt, roundel, number, word
  std::string text;      // the number or the word drawn by "number" and "word"
  Vec3 color{1.0f};      // main colour
  Vec3 outline{0.0f};    // second colour (outline, stripes' edge, the flag's other squares)
};

struct StickerCatalogue {
  int price = 150;  // coins per sticker
  std::vector<StickerInfo> stickers;
  std::vector<std::string> warnings;  // problems found while reading, each naming the file and path

  const StickerInfo* find(std::string_view name) const;
  std::vector<std::string> names() const;
};

StickerCatalogue loadStickerCatalogue(std::string_view jsonText, std::string_view fileName = "stickers.json");
const StickerCatalogue& builtinStickers();  // content/stickers.json, parsed on first use

// Registers one template per sticker of the catalogue, unless one of that name exists: the
// sticker's root (Move off, OrderManager), its child "Decal" (the projector, half a metre across)
// and its list button "StickerButton".
void ensureStickerTemplates(Resources& res, const StickerCatalogue& catalogue = builtinStickers());

}  // namespace kb::stickers

namespace kb::content {
std::string_view builtinStickersText();
}
