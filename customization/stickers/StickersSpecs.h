#pragma once
// The stored record of one sticker on a car, and the car's list as it is stored: JSON text
// {"list": [record, ...]} whose records carry the field names below in this order; the vectors are
// {"x","y","z"} objects (and "w" for the rotation), the layer mask is {"value": bits}.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Math.h"

namespace kb {

struct StickersSpecs {
  std::string _inCarSticker;                 // resource path of the sticker
  Vec3 _inCarStickerPos{0.0f};               // local position under the car's sticker spawn point, m
  Quat _inCarStickerRotation{1, 0, 0, 0};    // local rotation (unit quaternion)
  Vec3 _inCarStickerScale{1.0f};             // local scale of the sticker's decal object (its box, m)
  int32_t _stickerNum = 0;                   // number within the car's list
  int32_t _stickerLayer = 0;                 // renderer layers the decal lands on

  friend bool operator==(const StickersSpecs&, const StickersSpecs&) = default;
};

std::string stickerListJson(const std::vector<StickersSpecs>& list);
// The records of a stored list; nullopt when the text is not a readable list (an empty text is
// an empty list). Records with missing or mistyped members are left out one by one.
std::optional<std::vector<StickersSpecs>> parseStickerList(std::string_view json);

}  // namespace kb
