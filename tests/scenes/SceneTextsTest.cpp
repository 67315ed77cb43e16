// The screens show the texts of the texts table byte for byte: a sample across the three scenes,
// written out as UTF-8 bytes so that neither an editor nor the table can change them unseen
// (among them a zero-width non-joiner and an ellipsis, which look alike with other bytes).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/Texts.h"
#include "platform/ui/Widgets.h"
#include "scenes/Texts.h"
#include "tests/core/GameFixture.h"

using namespace kb;

namespace {

class SceneTexts : public kb::testing::GameFixture {
 protected:
  // The object at "/A/B/C", shown or hidden (the scene's own look-up sees only shown objects,
  // and most panels start hidden).
  GameObject* at(const std::string& path) {
    GameObject* o = nullptr;
    size_t from = 1;
    while (from <= path.size()) {
      const size_t to = std::min(path.find('/', from), path.size());
      const std::string name = path.substr(from, to - from);
      GameObject* next = nullptr;
      for (GameObject* c : o ? o->children() : engine().activeScene()->roots())
        if (!next && c->name == name) next = c;
      if (!next) return nullptr;
      o = next;
      from = to + 1;
    }
    return o;
  }
  // The text an object shows: its label, or an input field's placeholder.
  std::string shown(const std::string& path) {
    GameObject* o = at(path);
    if (!o) return "(no object " + path + ")";
    if (auto* t = o->GetComponent<ui::Text>()) return t->text;
    if (auto* f = o->GetComponent<ui::InputField>()) return f->placeholder;
    return "(no text on " + path + ")";
  }
};

}  // namespace

TEST_F(SceneTexts, TheScreensShowTheTableTextsByteForByte) {
  const struct {
    int scene;
    const char* path;
    const char* bytes;
  } cases[] = {
      {0, "/Canvas/Title", "\xd8\xae\xdb\x8c\xd8\xa7\xd8\xa8\xd8\xa7\xd9\x86"},
      {1, "/Canvas/MainMenu/Btn_CarBuy/Text", "\xd8\xae\xd8\xb1\xdb\x8c\xd8\xaf \xd8\xae\xd9\x88\xd8\xaf\xd8\xb1\xd9\x88"},
      {1, "/Canvas/TuningShop/KitsTitle", "\xda\xa9\xdb\x8c\xd8\xaa\xe2\x80\x8c\xd9\x87\xd8\xa7"},
      {1, "/Canvas/Welcome/Title", "\xd8\xae\xd9\x88\xd8\xb4 \xd8\xa2\xd9\x85\xd8\xaf\xdb\x8c\xd8\xaf!"},
      {1, "/Canvas/Welcome/UsernameB", "\xd9\x86\xd8\xa7\xd9\x85 \xd8\xb4\xd9\x85\xd8\xa7"},
      {1, "/Canvas/Loading/LoadingText",
       "\xd8\xaf\xd8\xb1 \xd8\xad\xd8\xa7\xd9\x84 \xd8\xa8\xd8\xa7\xd8\xb1\xda\xaf\xd8\xb0\xd8\xa7\xd8\xb1\xdb\x8c\xe2\x80\xa6"},
      {2, "/Canvas/DrivingControls/Btn_Gas/Text", "\xda\xaf\xd8\xa7\xd8\xb2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    if (engine().activeScene() == nullptr || engine().activeScene()->buildIndex() != c.scene) engine().loadSceneNow(c.scene);
    EXPECT_EQ(shown(c.path), c.bytes);
  }
}

TEST(SceneTextLookUp, ANameTheTableLacksIsAnErrorNamingItAndTheFile) {
  try {
    build::tx("garage.NoSuchText");
    FAIL() << "no error";
  } catch (const content::TextsError& e) {
    EXPECT_STREQ(e.what(), "texts.json has no text 'garage.NoSuchText'");
  }
}
