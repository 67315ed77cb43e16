#include "platform/text/PersianText.h"

#include <fribidi.h>

#include <vector>

namespace kb::text {

namespace {

// Invisible controls that only steer joining and ordering; once the line is shaped and ordered
// they have done their work, and the font would draw them as boxes.
bool isInvisibleControl(char32_t c) {
  return c == 0xFEFF                       // FriBidi's filler after a lam-alef ligature, or a BOM
      || (c >= 0x200B && c <= 0x200F)      // ZWSP, ZWNJ, ZWJ, LRM, RLM
      || c == 0x061C                       // Arabic letter mark
      || (c >= 0x202A && c <= 0x202E)      // embeddings and overrides
      || (c >= 0x2066 && c <= 0x2069);     // isolates
}

bool isPresentationForm(char32_t c) {
  // U+FEFF (the byte-order mark) sits right after Presentation Forms-B but is not one of them.
  return (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC);
}

// A Persian line reads right to left even when it starts with a Latin word or a number; a line
// without a single right-to-left letter is left-to-right text and stays so.
FriBidiParType lineDirection(const std::vector<FriBidiCharType>& types) {
  for (FriBidiCharType t : types) {
    if (t == FRIBIDI_TYPE_RTL || t == FRIBIDI_TYPE_AL || t == FRIBIDI_TYPE_RLE ||
        t == FRIBIDI_TYPE_RLO || t == FRIBIDI_TYPE_RLI)
      return FRIBIDI_PAR_RTL;
  }
  return FRIBIDI_PAR_LTR;
}

// One line (no '\n'): joining and shaping happen in logical order, then the line is reordered.
std::u32string shapeLine(std::u32string line) {
  const auto len = static_cast<FriBidiStrIndex>(line.size());
  if (len == 0) return line;
  std::vector<FriBidiChar> str(line.begin(), line.end());
  std::vector<FriBidiCharType> types(line.size());
  std::vector<FriBidiBracketType> brackets(line.size());
  std::vector<FriBidiLevel> levels(line.size());
  std::vector<FriBidiArabicProp> joining(line.size());

  fribidi_get_bidi_types(str.data(), len, types.data());
  fribidi_get_bracket_types(str.data(), len, types.data(), brackets.data());
  FriBidiParType base = lineDirection(types);
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base,
                                          levels.data()) == 0)
    return line;  // only on allocation failure: better the unshaped text than none
  fribidi_get_joining_types(str.data(), len, joining.data());
  fribidi_join_arabic(types.data(), len, levels.data(), joining.data());
  const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
  fribidi_shape(flags, levels.data(), len, joining.data(), str.data());
  if (fribidi_reorder_line(flags, types.data(), len, 0, base, levels.data(), str.data(),
                           nullptr) == 0)
    return line;

  std::u32string out;
  out.reserve(str.size());
  for (FriBidiChar c : str) {
    if (!isInvisibleControl(c)) out.push_back(static_cast<char32_t>(c));
  }
  return out;
}

}  // namespace

std::string shape(std::string_view logicalUtf8) {
  const std::u32string text = toUtf32(logicalUtf8);
  std::u32string out;
  out.reserve(text.size());
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(U'\n', start);
    const bool last = end == std::u32string::npos;
    if (last) end = text.size();
    // A "\r\n" ending belongs to the line break, not to the line: left in, the '\r' would be
    // ordered like a paragraph separator and move to the other end of a right-to-left line.
    std::size_t contentEnd = end;
    if (contentEnd > start && text[contentEnd - 1] == U'\r') --contentEnd;
    out += shapeLine(text.substr(start, contentEnd - start));
    out.append(text, contentEnd, end - contentEnd);
    if (last) break;
    out.push_back(U'\n');
    start = end + 1;
  }
  return toUtf8(out);
}

bool isShaped(std::string_view utf8) {
  for (char32_t c : toUtf32(utf8)) {
    if (isPresentationForm(c)) return true;
  }
  return false;
}

std::string display(std::string_view utf8) {
  return isShaped(utf8) ? std::string(utf8) : shape(utf8);
}

}  // namespace kb::text
