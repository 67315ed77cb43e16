// The rules of a plate's text, pure text work: the workshop's editor checks what the player types,
// the car's look hub what it is given and what it reads back from the store.
#include <cstdint>
#include <string>
#include <string_view>

#include "customization/CarCustom.h"
#include "customization/plates/PlateChanger.h"
#include "platform/text/PersianText.h"

namespace kb {
namespace {

// Decodes one UTF-8 code point at s[i]; advances i. Returns -1 for a broken or overlong sequence.
int32_t nextCodePoint(std::string_view s, std::size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) return -1;
  int32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k < len; ++k) {
    const auto d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((d >> 6) != 0x2) return -1;
    cp = (cp << 6) | (d & 0x3F);
  }
  // an overlong form (C1 89 for 'I') is no character: it would slip past the checks and draw as garbage
  static constexpr int32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[len]) return -1;
  i += static_cast<std::size_t>(len);
  return cp;
}

bool plateCharacter(int32_t cp) {
  if (cp == ' ') return true;
  if ((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || (cp >= '0' && cp <= '9')) return true;
  if (cp >= 0x0621 && cp <= 0x064A) return true;                 // Arabic-script letters
  if (cp == 0x067E || cp == 0x0686 || cp == 0x0698 || cp == 0x06A9 || cp == 0x06AF || cp == 0x06CC) return true;  // پ چ ژ ک گ ی
  if ((cp >= 0x06F0 && cp <= 0x06F9) || (cp >= 0x0660 && cp <= 0x0669)) return true;  // Persian and Arabic digits
  if (cp >= 0xFB50 && cp <= 0xFDFF) return true;                 // presentation forms (shaped text)
  if (cp >= 0xFE70 && cp <= 0xFEFC) return true;
  return false;
}

// A character the editor lets the player type.
bool allowed(char32_t c) {
  if (c == U' ') return true;
  if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) return true;
  if (c >= 0x06F0 && c <= 0x06F9) return true;  // Persian digits
  if (c >= 0x0660 && c <= 0x0669) return true;  // Arabic-Indic digits
  if (c >= 0x0621 && c <= 0x063A) return true;  // the letters shared with Arabic
  if (c >= 0x0641 && c <= 0x064A) return true;
  for (char32_t p : {0x067E, 0x0686, 0x0698, 0x06A9, 0x06AF, 0x06CC, 0x06C0})  // پ چ ژ ک گ ی ۀ
    if (c == p) return true;
  // a text already shaped for display (the stored plate shown again) is made of presentation forms
  if (c >= 0xFB50 && c <= 0xFDFF) return true;
  if (c >= 0xFE70 && c <= 0xFEFC) return true;
  return false;
}

}  // namespace

bool CarCustom::plateTextFits(std::string_view text) {
  int count = 0;
  for (std::size_t i = 0; i < text.size();) {
    const int32_t cp = nextCodePoint(text, i);
    if (cp < 0 || !plateCharacter(cp) || ++count > kPlateTextLimit) return false;
  }
  return true;
}

bool PlateChanger::validPlateText(std::string_view utf8) {
  const std::u32string cps = text::toUtf32(utf8);
  if (cps.empty() || static_cast<int>(cps.size()) > kMaxPlateLength) return false;
  bool letters = false;
  for (char32_t c : cps) {
    if (!allowed(c)) return false;
    letters = letters || c != U' ';
  }
  return letters;
}

}  // namespace kb
