/*
 * Assembles the car radio and the garage music as object trees in code. Each builder creates the
 * objects, hands their pointers to the player component's fields, then for the radio binds the
 * controls to the player's operations by name. Those strings are the operation names registered in
 * media/Register.cpp, so the two lists must agree. The radio's fields matter as much as its
 * bindings, since Music_Player reads its toggles and shows or hides its controls through them.
 */
#include "media/Build.h"

#include <utility>

#include "platform/audio/Music.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Build.h"

namespace kb {
namespace {

namespace colors = ui::theme;
namespace type = ui::theme::type;

// The anchor is a fraction of the parent with y growing downwards: {0.5, 0} is the top centre and
// {1, 1} the bottom right, so the bottom row uses negative y offsets to come up from the edge.
// Members of build::Rect not set here keep their defaults.
build::Rect rect(Vec2 anchor, Vec2 position, Vec2 size) {
  build::Rect r;
  r.anchor = anchor;
  r.position = position;
  r.size = size;
  return r;
}

GameObject& place(Scene& s, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
  return build::place(s, parent, name, rect(anchor, position, size));
}

ui::Button& button(Scene& s, GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor,
                   Vec2 position, Vec2 size) {
  // The next line uses the Image without a null check, so it relies on build::button putting one
  // on the button's own object.
  ui::Button& b = build::button(s, parent, name, text, rect(anchor, position, size), colors::accent, type::small);
  b.gameObject().GetComponent<ui::Image>()->cornerRadius = 14;
  return b;
}

}  // namespace

Music_Player& buildRadioPanel(Scene& s, GameObject& parent) {
  GameObject& radio = build::panel(s, parent, "Radio", rect({0.5f, 0}, {0, 72}, {560, 120}));
  radio.AddComponent<AudioSource>();
  auto* player = radio.AddComponent<Music_Player>();

  // the top row: the track's name and the folder button
  player->trackNameText = &build::text(s, radio, "TrackName", "", rect({0.5f, 0}, {-20, 30}, {380, 36}), type::small);
  ui::Button& folder = button(s, radio, "Folder", "پوشه", {1, 0}, {-50, 30}, {80, 40});

  // the bottom row: the on/off switch with its label, pause and play, then the track buttons
  GameObject& off = place(s, radio, "OffBtn", {0, 1}, {80, -36}, {140, 44});
  auto* offToggle = off.AddComponent<ui::Toggle>();
  build::text(s, off, "Label", "رادیو", rect({1, 0.5f}, {-28, 0}, {56, 36}), type::caption);
  player->_offBtn = offToggle;

  // the pause switch and the play button share a place: the button shows while paused or off
  GameObject& pause = place(s, radio, "Pause", {0, 1}, {200, -36}, {84, 44});
  auto* pauseToggle = pause.AddComponent<ui::Toggle>();
  player->_pause = pauseToggle;
  GameObject& play = place(s, radio, "PlayBtn", {0, 1}, {200, -36}, {84, 44});
  auto* playImage = play.AddComponent<ui::Image>();
  playImage->color = colors::accent;
  playImage->cornerRadius = 14;
  playImage->raycastTarget = false;  // the pause switch under it takes the touch
  GameObject& playIcon = place(s, play, "Icon", {0.5f, 0.5f}, {0, 0}, {28, 28});
  auto* icon = playIcon.AddComponent<ui::Image>();
  icon->sprite = "play";
  // The icon lies over the pause switch as well, so it must let the touch through just like the
  // button's background.
  icon->raycastTarget = false;
  player->_playBtn = &play;

  GameObject& buttons = place(s, radio, "Buttons", {1, 1}, {-150, -36}, {280, 48});
  // The two buttons are 70 apart and 64 wide, which leaves a gap of 6 between them.
  ui::Button& prv = button(s, buttons, "Prv", "", {0, 0.5f}, {36, 0}, {64, 44});
  ui::Button& nxt = button(s, buttons, "Nxt", "", {0, 0.5f}, {106, 0}, {64, 44});
  for (auto [b, sprite] : {std::pair{&prv, "arrow_left"}, std::pair{&nxt, "arrow_right"}}) {
    GameObject& arrow = place(s, b->gameObject(), "Icon", {0.5f, 0.5f}, {0, 0}, {26, 26});
    arrow.AddComponent<ui::Image>()->sprite = sprite;
  }
  GameObject& vol = place(s, buttons, "Volume", {1, 0.5f}, {-72, 0}, {104, 28});
  auto* volume = vol.AddComponent<ui::Slider>();
  // Set without notifying, so building the panel does not count as the player moving the slider.
  volume->setValueWithoutNotify(1.0f);
  // Music_Player switches this one object, so previous, next and volume appear and vanish
  // together.
  player->Buttons = &buttons;

  // Pause and PauseBtn take no argument: they read the new state from _offBtn and _pause, which
  // must therefore point at these same toggles.
  offToggle->onValueChanged.bind(*player, "Pause");
  pauseToggle->onValueChanged.bind(*player, "PauseBtn");
  prv.onClick.bind(*player, "Prv");
  nxt.onClick.bind(*player, "Nxt");
  volume->onValueChanged.bind(*player, "Volume");
  // One click has two handlers. LoadPath does not look at what became of the permission that Stat
  // asks for.
  folder.onClick.bind(*player, "Stat");
  folder.onClick.bind(*player, "LoadPath");

  // the radio starts off
  pause.SetActive(false);
  // The play button stays active, which gives the same picture that Music_Player::turnOff leaves.
  buttons.SetActive(false);
  return *player;
}

GarageMusicPlayer& buildGarageMusic(Scene& s, GameObject& parent) {
  GameObject& o = s.create("GarageMusic", &parent);
  auto* source = o.AddComponent<AudioSource>();
  source->volume = 0.6f;
  auto* music = o.AddComponent<GarageMusicPlayer>();
  // The source was added before the player, so awake finds the same one through GetComponent if it
  // runs before this line.
  music->_source = source;
  // the loops may still be rendering: the player takes them as they come
  music->_musics = audio::garageLoopsReady();
  if (static_cast<int>(music->_musics.size()) < audio::kGarageLoopCount) {
    music->pending = [] { return audio::garageLoopsReady(); };
    // Must be set together with pending: update drops pending once the clip count reaches
    // expected, and the default of 0 would end the polling after one call.
    music->expected = audio::kGarageLoopCount;
  }
  return *music;
}

}  // namespace kb
