#pragma once
// Persian text for display: joins Arabic-script letters into their presentation forms and puts
// the characters of each line in the order they are drawn (left to right on the screen).
// The UI draws glyph after glyph, so everything it gets from here is already shaped and ordered.

#include <string>
#include <string_view>

namespace kb::text {

// [SECTION] Shaping
// Logical order in, presentation forms in display (visual, left-to-right) order out, UTF-8.
// A line holding any right-to-left letter is a right-to-left paragraph; a line without one (an
// English headline, a plate typed in Latin) keeps left-to-right. Digits and Latin runs keep their
// own order inside a Persian line, brackets are mirrored, lam + alef become one ligature.
// Each '\n'-separated line is shaped on its own; the '\n' (and a "\r\n") stay where they were.
// Invisible joining and direction controls (ZWNJ, ZWJ, LRM, RLM, embeddings, isolates) are used
// for shaping and ordering and then dropped: the font has no glyphs for them.
std::string shape(std::string_view logicalUtf8);

// True when the text already holds Arabic presentation forms (U+FB50..U+FDFF, U+FE70..U+FEFC):
// such texts were stored shaped and in visual order and are shown as they are.
bool isShaped(std::string_view utf8);

// The text for a label: already-shaped texts as they are, everything else through shape().
std::string display(std::string_view utf8);

// [SECTION] UTF-8 helpers
// Lenient decoding: every invalid or truncated sequence, overlong form, surrogate or value above
// U+10FFFF becomes one U+FFFD (one per maximal invalid subpart), so outside text never throws.
std::u32string toUtf32(std::string_view utf8);
// Encoding; surrogates and values above U+10FFFF are written as U+FFFD.
std::string toUtf8(std::u32string_view utf32);

}  // namespace kb::text
