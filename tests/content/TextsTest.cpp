// The texts table: what the loader refuses and how a missing text is reported. The bytes the
// screens show are pinned in tests/scenes.
#include <gtest/gtest.h>

#include <string>

#include "content/Texts.h"

using namespace kb::content;

namespace {

// The message of the TextsError that fn throws, or "" when it throws none.
template <class F>
std::string errorOf(F fn) {
  try {
    fn();
  } catch (const TextsError& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(Texts, NamesAreGroupDotKey) {
  const TextTable t = loadTexts(R"({"garage": {"Ok": "a"}, "city": {"Ok": "b"}})");
  EXPECT_EQ(t.size(), 2u);
  EXPECT_EQ(t.get("garage.Ok"), "a");
  EXPECT_EQ(t.get("city.Ok"), "b");
}

TEST(Texts, AMissingTextIsAnErrorNamingItAndTheFile) {
  const TextTable t = loadTexts(R"({"garage": {"Ok": "a"}})", "texts.json");
  EXPECT_EQ(errorOf([&] { t.get("garage.Okay"); }), "texts.json has no text 'garage.Okay'");
  // the group alone is not a text
  EXPECT_NE(errorOf([&] { t.get("garage"); }), "");
}

TEST(Texts, AMalformedTableNamesTheFileAndTheKeyPath) {
  const struct {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"garage": {"Ok": 3}})", "t.json: garage.Ok: expected a string, got a number"},
      {R"({"garage": {"Ok": ""}})", "t.json: garage.Ok: empty text"},
      {R"({"garage": ["a"]})", "t.json: garage: expected an object of texts, got a list"},
      {R"(["a"])", "t.json: expected an object of text groups at the top, got a list"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(errorOf([&] { loadTexts(c.json, "t.json"); }), c.message);
  }
  EXPECT_EQ(errorOf([] { loadTexts(R"({"garage": {"Ok": "a")", "t.json"); }).rfind("t.json: not valid JSON: ", 0), 0u);
}
