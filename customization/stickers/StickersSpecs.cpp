/*
 * Converts a car's sticker list to JSON text and back. Reading refuses the whole text only when
 * its outer shape is wrong; a record that fails a check is dropped alone, so one damaged sticker
 * does not cost the car its others. Rotations are normalised on the way in.
 */
#include "customization/stickers/StickersSpecs.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace kb {
namespace {

using nlohmann::ordered_json;

ordered_json vec(const Vec3& v) { return ordered_json{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }

bool number(const ordered_json& o, const char* k, float& out) {
  auto it = o.find(k);
  if (it == o.end() || !it->is_number()) return false;
  out = it->get<float>();
  // A number too large for a float, such as 1e300, becomes infinite and is refused here. By then
  // out has been overwritten, so callers must not use it after false.
  return std::isfinite(out);
}

bool readVec(const ordered_json& r, const char* k, Vec3& out) {
  auto it = r.find(k);
  // Stops at the first bad component, which can leave out half filled; parseStickerList then drops
  // the record.
  return it != r.end() && it->is_object() && number(*it, "x", out.x) && number(*it, "y", out.y) && number(*it, "z", out.z);
}

}  // namespace

std::string stickerListJson(const std::vector<StickersSpecs>& list) {
  // ordered_json keeps the keys in insertion order, where plain json would sort them.
  ordered_json records = ordered_json::array();
  for (const StickersSpecs& s : list) {
    const Quat& q = s._inCarStickerRotation;
    records.push_back(ordered_json{{"_inCarSticker", s._inCarSticker},
                                   {"_inCarStickerPos", vec(s._inCarStickerPos)},
                                   {"_inCarStickerRotation", {{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}}},
                                   {"_inCarStickerScale", vec(s._inCarStickerScale)},
                                   {"_stickerNum", s._stickerNum},
                                   {"_stickerLayer", {{"value", s._stickerLayer}}}});
  }
  // JSON has no NaN or infinity: the library writes them as null, and parseStickerList later drops
  // such a record.
  return ordered_json{{"list", records}}.dump();
}

std::optional<std::vector<StickersSpecs>> parseStickerList(std::string_view json) {
  std::vector<StickersSpecs> out;
  if (json.empty()) return out;
  const ordered_json doc = ordered_json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  auto list = doc.find("list");
  if (list == doc.end() || !list->is_array()) return std::nullopt;
  for (const ordered_json& r : *list) {
    if (!r.is_object()) continue;
    StickersSpecs s;
    auto name = r.find("_inCarSticker");
    auto num = r.find("_stickerNum");
    auto layer = r.find("_stickerLayer");
    auto rot = r.find("_inCarStickerRotation");
    if (name == r.end() || !name->is_string() || num == r.end() || !num->is_number_integer()) continue;
    s._inCarSticker = name->get<std::string>();
    s._stickerNum = num->get<int32_t>();
    if (!readVec(r, "_inCarStickerPos", s._inCarStickerPos) || !readVec(r, "_inCarStickerScale", s._inCarStickerScale)) continue;
    if (rot == r.end() || !rot->is_object()) continue;
    Quat& q = s._inCarStickerRotation;
    if (!number(*rot, "x", q.x) || !number(*rot, "y", q.y) || !number(*rot, "z", q.z) || !number(*rot, "w", q.w)) continue;
    // The stored quaternion need not be of unit length: x, y, z, w of 0, 0, 0, 2 becomes 0, 0, 0,
    // 1. One near zero has no direction to keep and would blow up in the division.
    const float len = glm::length(q);
    if (len < 1e-6f) continue;
    q /= len;
    // The mask is accepted in two forms: {"value": 256}, as stickerListJson writes it, and a bare
    // 256. Both mean kLayerBody.
    if (layer != r.end() && layer->is_object() && layer->contains("value") && (*layer)["value"].is_number_integer())
      s._stickerLayer = (*layer)["value"].get<int32_t>();
    else if (layer != r.end() && layer->is_number_integer())
      s._stickerLayer = layer->get<int32_t>();
    else
      continue;
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace kb
