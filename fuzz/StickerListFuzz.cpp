// Any bytes as a car's stored sticker list: refused as a whole, or a list of records with finite
// placements and unit rotations, which the game writes back and reads again as the same list.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "customization/stickers/StickersSpecs.h"

namespace {
bool finite(const kb::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto list = kb::parseStickerList(text);
  if (!list) return 0;
  for (const kb::StickersSpecs& s : *list) {
    const kb::Quat& q = s._inCarStickerRotation;
    if (!finite(s._inCarStickerPos) || !finite(s._inCarStickerScale)) std::abort();
    if (!(std::fabs(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w - 1.0f) < 1e-3f)) std::abort();
  }
  const auto again = kb::parseStickerList(kb::stickerListJson(*list));
  if (!again || again->size() != list->size()) std::abort();
  for (std::size_t i = 0; i < list->size(); ++i) {
    const kb::StickersSpecs &a = (*list)[i], &b = (*again)[i];
    const kb::Quat d = a._inCarStickerRotation - b._inCarStickerRotation;
    if (a._inCarSticker != b._inCarSticker || a._inCarStickerPos != b._inCarStickerPos ||
        a._inCarStickerScale != b._inCarStickerScale || a._stickerNum != b._stickerNum ||
        a._stickerLayer != b._stickerLayer || std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z) + std::fabs(d.w) > 1e-5f)
      std::abort();
  }
  return 0;
}
