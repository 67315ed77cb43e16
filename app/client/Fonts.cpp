#include "app/client/Fonts.h"

#include <cstdlib>
#include <filesystem>

#include <imgui.h>

namespace kb::client {

namespace {
// Glyph ranges, pairs of first and last code point, zero-terminated. ImGui keeps the pointer.
const ImWchar kRanges[] = {
    0x0020, 0x00FF,  // Basic Latin and Latin-1 (digits, punctuation, ×)
    0x2000, 0x206F,  // general punctuation (… – “ ”)
    0x0600, 0x06FF,  // Arabic, with the Persian letters and digits
    0xFB50, 0xFDFF,  // Arabic presentation forms A (پ چ ژ گ ک ی and lam-alef forms)
    0xFE70, 0xFEFF,  // Arabic presentation forms B
    0,
};
// Three sizes of two faces fill a 4096 x 1024 atlas (16 MB as RGBA): affordable on a phone.
constexpr float kSizes[] = {26.0f, 44.0f, 76.0f};
}  // namespace

std::string fontDirectory() {
  if (const char* dir = std::getenv("KHIABAN_FONT_DIR"); dir && *dir) return dir;
  return "/usr/share/fonts/truetype/dejavu";
}

bool Fonts::load(std::string* error) {
  ImGuiIO& io = ImGui::GetIO();
  const std::filesystem::path dir = fontDirectory();
  const std::filesystem::path regularFile = dir / "DejaVuSans.ttf";
  const std::filesystem::path boldFile = dir / "DejaVuSans-Bold.ttf";
  std::error_code ec;
  if (!std::filesystem::exists(regularFile, ec)) {
    if (error) *error = "font " + regularFile.string() + " not found (install fonts-dejavu-core)";
    io.Fonts->AddFontDefault();
    return false;
  }
  const bool haveBold = std::filesystem::exists(boldFile, ec);
  io.Fonts->TexDesiredWidth = 4096;
  ImFontConfig cfg;
  cfg.OversampleH = 1;  // the labels are scaled anyway; sub-pixel oversampling would double the atlas
  cfg.OversampleV = 1;
  cfg.PixelSnapH = false;
  for (float px : kSizes) {
    regular_.push_back({px, io.Fonts->AddFontFromFileTTF(regularFile.c_str(), px, &cfg, kRanges)});
    bold_.push_back({px, haveBold ? io.Fonts->AddFontFromFileTTF(boldFile.c_str(), px, &cfg, kRanges) : regular_.back().font});
  }
  if (!haveBold && error) *error = "font " + boldFile.string() + " not found; bold labels use the regular face";
  return true;
}

ImFont* Fonts::pick(float pixels, bool bold) const {
  const auto& list = bold ? bold_ : regular_;
  if (list.empty()) return ImGui::GetFont();
  for (const Baked& b : list)
    if (b.pixels >= pixels * 0.92f && b.font) return b.font;
  return list.back().font;
}

ImFont* Fonts::overlay() const { return regular_.empty() ? ImGui::GetFont() : regular_.front().font; }

}  // namespace kb::client
