// Joining the base address with request paths, and form fields as a form posts them.
#include <gtest/gtest.h>

#include "platform/net/Url.h"

using namespace kb::net;

// Pins the exact strings produced by the helpers that join, encode and take apart addresses. The
// tests share no state and need no order. In the join table, any run of slashes at the seam
// shrinks to one, while an empty path leaves the base unchanged.
TEST(Url, JoinPutsExactlyOneSlashBetweenBaseAndPath) {
  struct Case {
    const char* base;
    const char* path;
    const char* url;
  };
  const Case cases[] = {
      {"https://h.example/api/", "/gift", "https://h.example/api/gift"},
      {"https://h.example/api", "/gift", "https://h.example/api/gift"},
      {"https://h.example/api/", "gift", "https://h.example/api/gift"},
      {"https://h.example/api", "gift", "https://h.example/api/gift"},
      {"https://h.example/api//", "//gift", "https://h.example/api/gift"},
      {"https://h.example", "/gift", "https://h.example/gift"},
      {"https://h.example/", "/", "https://h.example/"},
      {"https://127.0.0.1:8443/", "/a/b.txt", "https://127.0.0.1:8443/a/b.txt"},
      {"https://h.example/api/", "", "https://h.example/api/"},  // no path: the base as it is
      // only the join is touched: slashes inside the path and its query stay
      {"https://h.example/api/", "/a//b?next=/c", "https://h.example/api/a//b?next=/c"},
  };
  for (const Case& c : cases) EXPECT_EQ(joinUrl(c.base, c.path), c.url) << c.base << " + " << c.path;
}

// Names and values are both encoded, so a literal &, = or + inside a field can't be taken for a
// separator or a space. An empty value keeps its equals sign, and no fields give an empty string.
TEST(Url, FormFieldsArePercentEncodedInOrder) {
  EXPECT_EQ(formEncode({{"code", "AB-12_x.~"}}), "code=AB-12_x.~");
  EXPECT_EQ(formEncode({{"a b", "x&y=z+1%"}, {"empty", ""}}), "a%20b=x%26y%3Dz%2B1%25&empty=");
  EXPECT_EQ(formEncode({{"name", "خیابان"}}), "name=%D8%AE%DB%8C%D8%A7%D8%A8%D8%A7%D9%86");
  EXPECT_EQ(formEncode({}), "");
}

TEST(Url, PartsOfAnAddress) {
  EXPECT_EQ(urlPath("https://h.example:1/api/gift?x=/y#z"), "/api/gift");
  EXPECT_EQ(urlPath("https://h.example"), "/");
  // The path ends at the first question mark even when no slash came before it; the slash in the
  // query must not be mistaken for the path's start.
  EXPECT_EQ(urlPath("https://h.example?q=/x"), "/");
  // Scheme and host come back in lower case, so callers can compare them directly. The port and
  // any user part are dropped.
  EXPECT_EQ(urlHost("HTTPS://H.Example:8443/x"), "h.example");
  // The brackets stay, and the colons inside them are not read as the start of a port.
  EXPECT_EQ(urlHost("http://[::1]:9000/"), "[::1]");
  EXPECT_EQ(urlHost("https://user@127.0.0.1/"), "127.0.0.1");
  EXPECT_EQ(urlScheme("HTTPS://h/"), "https");
  // Without "://" there is no scheme, and the result is empty rather than a guess.
  EXPECT_EQ(urlScheme("h.example/api"), "");
}
