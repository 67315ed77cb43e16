#include "platform/text/PersianText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

using kb::text::display;
using kb::text::isShaped;
using kb::text::shape;
using kb::text::toUtf32;
using kb::text::toUtf8;

struct ShapeCase {
  const char* what;
  const char* logical;  // as written by the game's texts
  const char* visual;   // presentation forms, left to right as drawn
};

// Texts the game stores already shaped, next to the logical text they were made from: the
// shaper must reproduce them exactly, so shaped and unshaped texts look alike on screen.
const ShapeCase kStoredTexts[] = {
    {"speed camera caption",
     "\u0633\u0631\u0639\u062A \u063A\u06CC\u0631 \u0645\u062C\u0627\u0632",
     "\uFEAF\uFE8E\uFEA0\uFEE3 \uFEAE\uFBFF\uFECF \uFE96\uFECB\uFEAE\uFEB3"},
    {"near miss caption (lam-alef at a word start)",
     "\u0644\u0627\u06CC\u06CC \u06A9\u0634\u06CC",
     "\uFBFD\uFEB8\uFB90 \uFBFD\uFBFE\uFEFB"},
    {"gift code accepted header (final '!')",
     "\u0643\u062F \u0647\u062F\u06CC\u0647 \u062A\u0627\u06CC\u06CC\u062F \u0634\u062F!",
     "!\uFEAA\uFEB7 \uFEAA\uFBFF\uFBFE\uFE8E\uFE97 \uFEEA\uFBFE\uFEAA\uFEEB \uFEAA\uFEDB"},
    {"gift code accepted message (trailing space goes to the left)",
     "\u0647\u062F\u06CC\u0647 \u0628\u0627 \u0645\u0648\u0641\u0642\u06CC\u062A \u0628\u0647 "
     "\u062D\u0633\u0627\u0628 \u0634\u0645\u0627 \u0627\u0636\u0627\u0641\u0647 \u0634\u062F ",
     " \uFEAA\uFEB7 \uFEEA\uFED3\uFE8E\uFEBF\uFE8D \uFE8E\uFEE4\uFEB7 \uFE8F\uFE8E\uFEB4\uFEA3 "
     "\uFEEA\uFE91 \uFE96\uFBFF\uFED8\uFED3\uFEEE\uFEE3 \uFE8E\uFE91 \uFEEA\uFBFE\uFEAA\uFEEB"},
    {"gift code refused header",
     "\u0643\u062F \u0647\u062F\u06CC\u0647 \u0645\u0646\u0642\u0636\u06CC \u0634\u062F\u0647 "
     "\u06CC\u0627 \u0627\u0634\u062A\u0628\u0627\u0647 \u0627\u0633\u062A!",
     "!\uFE96\uFEB3\uFE8D \uFEE9\uFE8E\uFE92\uFE98\uFEB7\uFE8D \uFE8E\uFBFE \uFEE9\uFEAA\uFEB7 "
     "\uFBFD\uFEC0\uFED8\uFEE8\uFEE3 \uFEEA\uFBFE\uFEAA\uFEEB \uFEAA\uFEDB"},
    {"gift code refused message (double spaces kept)",
     "\u0644\u0637\u0641\u0627 \u0627\u0632 \u0635\u062D\u06CC\u062D \u0628\u0648\u062F\u0646  "
     "\u0643\u062F \u0627\u0637\u0645\u06CC\u0646\u0627\u0646 \u067E\u06CC\u062F\u0627  "
     "\u0643\u0646\u06CC\u062F",
     "\uFEAA\uFBFF\uFEE8\uFEDB  \uFE8D\uFEAA\uFBFF\uFB58 \uFEE5\uFE8E\uFEE8\uFBFF\uFEE4\uFEC3\uFE8D "
     "\uFEAA\uFEDB  \uFEE5\uFEA9\uFEEE\uFE91 \uFEA2\uFBFF\uFEA4\uFEBB \uFEAF\uFE8D "
     "\uFE8E\uFED4\uFEC4\uFEDF"},
};

// Lines as the dialogs, mission texts and server messages write them.
const ShapeCase kLines[] = {
    {"empty", "", ""},
    {"kit dialog text, space before the final '!'",
     "\u0646\u0635\u0628 \u062A\u0648\u0631\u0628\u0648 \u0628\u0627 "
     "\u0645\u0648\u0641\u0642\u06CC\u062A \u0627\u0646\u062C\u0627\u0645 \u0634\u062F !",
     "! \uFEAA\uFEB7 \uFEE1\uFE8E\uFEA0\uFEE7\uFE8D \uFE96\uFBFF\uFED8\uFED3\uFEEE\uFEE3 "
     "\uFE8E\uFE91 \uFEEE\uFE91\uFEAD\uFEEE\uFE97 \uFE90\uFEBC\uFEE7"},
    {"lam-alef inside a word", "\u0633\u0644\u0627\u0645", "\uFEE1\uFEFC\uFEB3"},
    {"alef madda, Arabic question mark at the end",
     "\u0622\u0645\u0627\u062F\u0647\u061F", "\u061F\uFEE9\uFEA9\uFE8E\uFEE3\uFE81"},
    {"Persian digits keep their order", "\u06F1\u06F2\u06F3 \u0633\u06A9\u0647",
     "\uFEEA\uFB91\uFEB3 \u06F1\u06F2\u06F3"},
    {"ASCII number between words", "\u0642\u06CC\u0645\u062A 1500 \u0633\u06A9\u0647",
     "\uFEEA\uFB91\uFEB3 1500 \uFE96\uFEE4\uFBFF\uFED7"},
    {"countdown after a colon", "\u0632\u0645\u0627\u0646: 02:30",
     "02:30 :\uFEE5\uFE8E\uFEE3\uFEAF"},
    {"Latin run keeps its order", "\u0645\u0627\u0634\u06CC\u0646 BMW M3",
     "BMW M3 \uFEE6\uFBFF\uFEB7\uFE8E\uFEE3"},
    {"line starting with Latin is still a Persian line", "BMW \u062C\u062F\u06CC\u062F",
     "\uFEAA\uFBFE\uFEAA\uFE9F BMW"},
    {"brackets are mirrored", "\u0633\u06A9\u0647 (\u06F5\u06F0)",
     "(\u06F5\u06F0) \uFEEA\uFB91\uFEB3"},
    {"guillemets are mirrored", "\u00AB\u0633\u0644\u0627\u0645\u00BB",
     "\u00AB\uFEE1\uFEFC\uFEB3\u00BB"},
    {"ZWNJ breaks the join and is dropped",
     "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645",
     "\uFEE2\uFEEB\uFE8D\uFEEE\uFEA7\uFBFD\uFEE3"},
    {"Latin-only line stays left to right", "Play now!", "Play now!"},
    {"each line on its own, breaks kept", "\u0633\u0644\u0627\u0645\r\nOK!\n\u0628\u0644\u0647",
     "\uFEE1\uFEFC\uFEB3\r\nOK!\n\uFEEA\uFEE0\uFE91"},
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.what; }

class ShapeTable : public testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTable, ProducesPresentationFormsInDisplayOrder) {
  EXPECT_EQ(shape(GetParam().logical), GetParam().visual) << GetParam().what;
}

std::string caseName(const testing::TestParamInfo<ShapeCase>& info) {
  std::string name;
  for (const char* p = info.param.what; *p != '\0'; ++p) {
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    else if (!name.empty() && name.back() != '_') name += '_';
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

INSTANTIATE_TEST_SUITE_P(StoredTexts, ShapeTable, testing::ValuesIn(kStoredTexts), caseName);
INSTANTIATE_TEST_SUITE_P(Lines, ShapeTable, testing::ValuesIn(kLines), caseName);

// The six letters Persian adds to the Arabic alphabet, in every position, next to beh
// (isolated FE8F, final FE90, initial FE91, medial FE92).
struct LetterCase {
  const char* letter;
  const char* isolated;  // "X"
  const char* final;     // "بX"
  const char* initial;   // "Xب"
  const char* medial;    // "بXب"
};

const LetterCase kPersianLetters[] = {
    {"\u067E", "\uFB56", "\uFB57\uFE91", "\uFE90\uFB58", "\uFE90\uFB59\uFE91"},  // peh
    {"\u0686", "\uFB7A", "\uFB7B\uFE91", "\uFE90\uFB7C", "\uFE90\uFB7D\uFE91"},  // tcheh
    {"\u06AF", "\uFB92", "\uFB93\uFE91", "\uFE90\uFB94", "\uFE90\uFB95\uFE91"},  // gaf
    {"\u06A9", "\uFB8E", "\uFB8F\uFE91", "\uFE90\uFB90", "\uFE90\uFB91\uFE91"},  // keheh
    {"\u06CC", "\uFBFC", "\uFBFD\uFE91", "\uFE90\uFBFE", "\uFE90\uFBFF\uFE91"},  // farsi yeh
    // jeh joins only to the letter before it: no initial or medial form, the next beh starts over
    {"\u0698", "\uFB8A", "\uFB8B\uFE91", "\uFE8F\uFB8A", "\uFE8F\uFB8B\uFE91"},
};

TEST(PersianLetters, GetTheirFormInEveryPosition) {
  const std::string beh = "\u0628";
  for (const LetterCase& c : kPersianLetters) {
    const std::string x = c.letter;
    EXPECT_EQ(shape(x), c.isolated) << x;
    EXPECT_EQ(shape(beh + x), c.final) << x;
    EXPECT_EQ(shape(x + beh), c.initial) << x;
    EXPECT_EQ(shape(beh + x + beh), c.medial) << x;
  }
}

TEST(Display, ShowsStoredTextsAsTheyAreAndShapesTheRest) {
  for (const ShapeCase& c : kStoredTexts) {
    EXPECT_TRUE(isShaped(c.visual)) << c.what;
    EXPECT_FALSE(isShaped(c.logical)) << c.what;
    EXPECT_EQ(display(c.visual), c.visual) << c.what;
    EXPECT_EQ(display(c.logical), c.visual) << c.what;
  }
  // A byte-order mark sits just after the presentation forms but does not make a text shaped.
  EXPECT_FALSE(isShaped("\uFEFF\u0633\u0644\u0627\u0645"));
  EXPECT_EQ(display("\uFEFF\u0633\u0644\u0627\u0645"), "\uFEE1\uFEFC\uFEB3");
}

TEST(Utf8, InvalidBytesBecomeReplacementCharacters) {
  struct Case {
    std::string bytes;
    std::u32string expected;
  };
  const Case cases[] = {
      {"a\xFF" "b", U"a\uFFFDb"},                        // byte that never starts a character
      {"\xC3", U"\uFFFD"},                               // truncated at the end
      {"\xE2\x82" "a", U"\uFFFDa"},                      // truncated, next character survives
      {"\xC0\xAF", U"\uFFFD\uFFFD"},                     // overlong '/'
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},           // encoded surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\x80\x80", U"\uFFFD\uFFFD"},                     // lone continuation bytes
      {"\xF0\x9F\x9A\x97\xD8\xB3", U"\U0001F697\u0633"},  // valid four- and two-byte characters
  };
  for (const Case& c : cases) EXPECT_EQ(toUtf32(c.bytes), c.expected) << testing::PrintToString(c.bytes);

  EXPECT_EQ(toUtf8(U"\u0633\U0001F697"), "\u0633\U0001F697");
  EXPECT_EQ(toUtf8(std::u32string{0xD800, 0x110000}), "\uFFFD\uFFFD");
}

TEST(Utf8, ShapingInvalidInputDoesNotBreak) {
  EXPECT_EQ(shape("\xFF\u0633\u0644\u0627\u0645"), "\uFEE1\uFEFC\uFEB3\uFFFD");
  EXPECT_FALSE(shape("\xE2\x82\n\xC0").empty());
}

}  // namespace
