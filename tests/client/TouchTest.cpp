// A touch screen through SDL's finger events: every finger is a contact of its own at window
// pixels, a tap within one frame still presses once, a lifted finger leaves the list at the next
// frame, and the mouse is the one contact while no finger touches the screen.
#include <gtest/gtest.h>

#include "app/client/SdlInput.h"

namespace kb::client {
namespace {

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST(Touch, FingersAreContactsOfTheirOwn) {
  input::Input in;
  SdlInput sdl(in);
  const Vec2 window{2340, 1080};
  auto frame = [&](std::initializer_list<SDL_Event> events) {
    sdl.beginFrame();
    for (const SDL_Event& e : events) sdl.handle(e);
    sdl.endFrame(window, 0, false);
    return in.contacts();
  };

  std::vector<input::Touch> c = frame({finger(SDL_FINGERDOWN, 3, 0.9f, 0.8f), finger(SDL_FINGERDOWN, 5, 0.1f, 0.8f)});
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].id, 3);
  EXPECT_TRUE(c[0].pressed && c[0].down);
  EXPECT_FLOAT_EQ(c[0].position.x, 0.9f * 2340);
  EXPECT_FLOAT_EQ(c[1].position.y, 0.8f * 1080);

  c = frame({finger(SDL_FINGERMOTION, 5, 0.2f, 0.7f), finger(SDL_FINGERUP, 3, 0.9f, 0.8f)});
  ASSERT_EQ(c.size(), 2u);
  EXPECT_TRUE(c[0].released && !c[0].down) << "the lift shows for its frame";
  EXPECT_TRUE(c[1].down && !c[1].pressed);
  EXPECT_FLOAT_EQ(c[1].position.x, 0.2f * 2340);

  c = frame({finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f), finger(SDL_FINGERUP, 8, 0.5f, 0.5f)});  // a quick tap
  ASSERT_EQ(c.size(), 2u) << "the lifted finger left, the tap shows";
  EXPECT_EQ(c[1].id, 8);
  EXPECT_TRUE(c[1].pressed && c[1].released && !c[1].down);

  c = frame({finger(SDL_FINGERUP, 5, 0.2f, 0.7f)});
  c = frame({});
  ASSERT_EQ(c.size(), 1u) << "no finger: the mouse pointer is the one contact";
  EXPECT_EQ(c[0].id, -1);
  EXPECT_FALSE(c[0].down);
}

}  // namespace
}  // namespace kb::client
