#pragma once
// The sticker pictures, drawn here from shapes and from DejaVu Sans glyphs (numbers and shaped
// Persian words), on a clear background.
#include <memory>

#include "customization/stickers/StickerCatalogue.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace kb::stickers {

inline constexpr int kArtSize = 256;  // texels per side

std::shared_ptr<render::Texture> drawSticker(const StickerInfo& info, int size = kArtSize);

// The alpha-blended material of a sticker's decal, drawn after the car's glass.
std::shared_ptr<render::Material> stickerMaterial(const StickerInfo& info, std::shared_ptr<render::Texture> art);

}  // namespace kb::stickers
