#pragma once
// The UI font: DejaVu Sans (regular and bold) with Basic Latin, Latin-1, punctuation, the Arabic
// block and the Arabic presentation forms, baked at three sizes. A label asks for any pixel size
// and gets the nearest baked size at or above it, scaled down, so large titles stay crisp.
#include <string>
#include <vector>

struct ImFont;

namespace kb::client {

class Fonts {
 public:
  // Adds the fonts to the current ImGui context's atlas. False (and error says why) when the
  // font files are missing; the UI then falls back to ImGui's own Latin font.
  bool load(std::string* error = nullptr);
  ImFont* pick(float pixels, bool bold) const;  // never null once ImGui has a font
  ImFont* overlay() const;                      // small Latin font of the debug overlay

 private:
  struct Baked {
    float pixels;
    ImFont* font;
  };
  std::vector<Baked> regular_, bold_;
};

// Where the font files are: the Debian fonts-dejavu-core folder unless KHIABAN_FONT_DIR says otherwise.
std::string fontDirectory();

}  // namespace kb::client
