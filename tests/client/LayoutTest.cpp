// Headless pieces the client stands on: where rectangles land on screens of different shapes,
// the colour picker's value and event, the input state's one-frame edges.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Layout.h"

using namespace kb;

namespace {

void expectRect(const ui::ScreenRect& r, Vec2 min, Vec2 max, const std::string& what) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f) << what;
  EXPECT_NEAR(r.min.y, min.y, 1e-3f) << what;
  EXPECT_NEAR(r.max.x, max.x, 1e-3f) << what;
  EXPECT_NEAR(r.max.y, max.y, 1e-3f) << what;
}

TEST(Layout, RectanglesLandWhereTheirAnchorsPivotsAndOffsetsSay) {
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    float scale;
    Vec2 min, max;
  };
  const ui::ScreenRect parent{{100, 50}, {1380, 770}};  // 1280 x 720 with an offset
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, 1, {640, 360}, {840, 460}},
      {"top right corner, pivot at its own corner", {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {400, 64}, 1, {960, 70}, {1360, 134}},
      {"bottom centre, scaled by 1.5", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -40}, {520, 120}, 1.5f, {350, 530}, {1130, 710}},
      {"stretched with a 10 px margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, 1, {110, 60}, {1370, 760}},
      {"stretched across, fixed height at the top", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 104}, 2, {100, 50}, {1380, 258}},
  };
  for (const Case& c : cases) {
    Engine e;
    e.registerScene(0, "S", [](Scene&) {});
    e.loadSceneNow(0);
    auto* rt = e.activeScene()->create("R").AddComponent<ui::RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->position = c.position;
    rt->size = c.size;
    expectRect(ui::place(*rt, parent, c.scale), c.min, c.max, c.what);
  }
}

TEST(Layout, TheHeightSetsTheScaleFromSixteenNinthsToTwentyNinthsAndAnchorsKeepTheEdges) {
  EXPECT_FLOAT_EQ(ui::uiScale({1280, 720}), 1.0f);
  EXPECT_FLOAT_EQ(ui::uiScale({2400, 1080}), 1.5f);  // 20:9: wider, the same height rules
  EXPECT_FLOAT_EQ(ui::uiScale({1024, 768}), 0.8f);   // narrower than 16:9: the width rules, nothing is cut off

  Engine e;
  e.registerScene(0, "S", [](Scene&) {});
  e.loadSceneNow(0);
  Scene& s = *e.activeScene();
  GameObject& canvas = s.create("Canvas");
  canvas.AddComponent<ui::Canvas>();
  GameObject& header = s.create("Header", &canvas);
  auto* h = header.AddComponent<ui::RectTransform>();
  h->anchorMin = {0, 0};
  h->anchorMax = {1, 0};
  h->pivot = {0.5f, 0};
  h->size = {0, 104};
  GameObject& wallet = s.create("Wallet", &header);
  auto* w = wallet.AddComponent<ui::RectTransform>();
  w->anchorMin = w->anchorMax = {1, 0};
  w->pivot = {1, 0};
  w->position = {-20, 20};
  w->size = {400, 64};
  GameObject& label = s.create("Label", &wallet);  // no rectangle of its own: it covers its parent

  for (Vec2 screen : {Vec2{1280, 720}, Vec2{2400, 1080}, Vec2{1600, 720}}) {
    const float k = ui::uiScale(screen);
    const ui::ScreenRect r = ui::rectOf(wallet, screen);
    EXPECT_NEAR(screen.x - r.max.x, 20 * k, 1e-3f) << screen.x;  // the same distance from the right edge
    EXPECT_NEAR(r.size().x, 400 * k, 1e-3f);
    EXPECT_NEAR(r.min.y, 20 * k, 1e-3f);
    expectRect(ui::rectOf(label, screen), r.min, r.max, "label");
  }
}

TEST(ColorPicker, ListenersHearChangesUntilTheyUnsubscribe) {
  Engine e;
  e.registerScene(0, "S", [](Scene&) {});
  e.loadSceneNow(0);
  auto* p = e.activeScene()->create("Picker").AddComponent<ui::ColorPicker>();
  std::vector<Color> heard;
  const int a = p->subscribe([&](const Color& c) { heard.push_back(c); });
  int second = 0;
  const int b = p->subscribe([&](const Color&) { ++second; });

  p->setColor({1, 0, 0, 0.5f});
  p->setColor({1, 0, 0, 0.5f});  // no change, no event
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], Color(1, 0, 0, 0.5f));

  p->unsubscribe(a);
  p->setHsv({1.0f / 3.0f, 1, 1});  // pure green; the alpha stays
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_EQ(second, 2);
  EXPECT_NEAR(p->color().g, 1, 1e-5f);
  EXPECT_NEAR(p->color().r, 0, 1e-5f);
  EXPECT_FLOAT_EQ(p->color().a, 0.5f);
  p->unsubscribe(b);
  p->setColorWithoutNotify({0, 0, 1, 1});
  p->setColor({0.2f, 0.2f, 0.2f, 1});  // a grey: the ring keeps the last hue (blue)
  EXPECT_EQ(second, 2);
  EXPECT_NEAR(p->hsv().h, 2.0f / 3.0f, 1e-5f);
  EXPECT_NEAR(p->hsv().s, 0, 1e-5f);
}

TEST(ColorPicker, HsvAndRgbRoundTrip) {
  const Color colours[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0.2f, 0.6f, 0.9f}, {0.9f, 0.1f, 0.5f}, {0, 0, 0}, {1, 1, 1}};
  for (const Color& c : colours) {
    const Color back = ui::hsvToRgb(ui::rgbToHsv(c), c.a);
    EXPECT_NEAR(back.r, c.r, 1e-5f);
    EXPECT_NEAR(back.g, c.g, 1e-5f);
    EXPECT_NEAR(back.b, c.b, 1e-5f);
  }
  EXPECT_NEAR(ui::rgbToHsv({0, 1, 1}).h, 0.5f, 1e-5f);  // cyan sits half way round the ring
}

TEST(Input, EdgesLastOneFrameAndSourcesCombine) {
  input::Input in;
  using input::Key;
  in.setKey(Key::Throttle, true);
  in.setKey(Key::Left, true);
  in.setAnalog(0.3f, 0.6f, -0.5f, 0);
  EXPECT_TRUE(in.pressed(Key::Throttle));
  EXPECT_FLOAT_EQ(in.throttle(), 1.0f);   // the key beats a lighter trigger
  EXPECT_FLOAT_EQ(in.brake(), 0.6f);
  EXPECT_FLOAT_EQ(in.steer(), -1.0f);     // key and stick add up, clamped
  in.beginFrame();
  EXPECT_TRUE(in.held(Key::Throttle));
  EXPECT_FALSE(in.pressed(Key::Throttle));
  in.setKey(Key::Throttle, false);
  EXPECT_TRUE(in.released(Key::Throttle));

  // A tap inside one frame reads pressed and released, not held.
  in.beginFrame();
  in.setPointerDown(true);
  in.setPointerDown(false);
  in.addText("سلام");
  EXPECT_TRUE(in.pointer().pressed);
  EXPECT_TRUE(in.pointer().released);
  EXPECT_FALSE(in.pointer().down);
  EXPECT_EQ(in.textTyped(), "سلام");
  in.setRawKey(99, true);
  in.setRawKey(99, true);  // a held key does not press again
  EXPECT_TRUE(in.rawPressed(99));
  in.beginFrame();
  in.setRawKey(99, true);
  EXPECT_FALSE(in.rawPressed(99));
  EXPECT_TRUE(in.textTyped().empty());

  in.setTilt(3);
  EXPECT_FLOAT_EQ(in.tilt(), 1.0f);
  in.reset();
  EXPECT_FALSE(in.held(Key::Left));
  EXPECT_FLOAT_EQ(in.steer(), 0.0f);
  EXPECT_FALSE(in.rawHeld(99));
}

}  // namespace
