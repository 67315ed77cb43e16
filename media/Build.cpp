#include "media/Build.h"

#include <utility>

#include "platform/audio/Music.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Theme.h"
#include "platform/ui/Widgets.h"

namespace kb {
namespace {

constexpr Color kPanel = ui::theme::panel;
constexpr Color kButton = ui::theme::accent;
constexpr Color kText = ui::theme::text;

GameObject& place(Scene& s, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
  GameObject& o = s.create(name, &parent);
  auto* r = o.AddComponent<ui::RectTransform>();
  r->anchorMin = r->anchorMax = anchor;
  r->position = position;
  r->size = size;
  return o;
}

ui::Text& label(Scene& s, GameObject& parent, const std::string& text, float fontSize) {
  GameObject& o = place(s, parent, "Text", {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* r = o.GetComponent<ui::RectTransform>();
  r->anchorMin = {0, 0};
  r->anchorMax = {1, 1};
  auto* t = o.AddComponent<ui::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = kText;
  return *t;
}

ui::Button& button(Scene& s, GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor,
                   Vec2 position, Vec2 size) {
  GameObject& o = place(s, parent, name, anchor, position, size);
  auto* img = o.AddComponent<ui::Image>();
  img->color = kButton;
  img->cornerRadius = 14;
  label(s, o, text, 22);
  return *o.AddComponent<ui::Button>();
}

}  // namespace

Music_Player& buildRadioPanel(Scene& s, GameObject& parent) {
  GameObject& radio = place(s, parent, "Radio", {0.5f, 0}, {0, 72}, {560, 120});
  auto* bg = radio.AddComponent<ui::Image>();
  bg->color = kPanel;
  bg->cornerRadius = 18;
  radio.AddComponent<AudioSource>();
  auto* player = radio.AddComponent<Music_Player>();

  // the top row: the track's name and the folder button
  GameObject& name = place(s, radio, "TrackName", {0.5f, 0}, {-50, 30}, {420, 36});
  auto* nameText = name.AddComponent<ui::Text>();
  nameText->fontSize = 22;
  nameText->color = kText;
  player->trackNameText = nameText;
  ui::Button& folder = button(s, radio, "Folder", "پوشه", {1, 0}, {-50, 30}, {80, 40});

  // the bottom row: the on/off switch with its label, pause and play, then the track buttons
  GameObject& off = place(s, radio, "OffBtn", {0, 1}, {80, -36}, {140, 44});
  auto* offToggle = off.AddComponent<ui::Toggle>();
  GameObject& offLabel = place(s, off, "Label", {1, 0.5f}, {-28, 0}, {56, 36});
  auto* offText = offLabel.AddComponent<ui::Text>();
  offText->text = "رادیو";
  offText->fontSize = 20;
  offText->color = kText;
  player->_offBtn = offToggle;

  // the pause switch and the play button share a place: the button shows while paused or off
  GameObject& pause = place(s, radio, "Pause", {0, 1}, {200, -36}, {84, 44});
  auto* pauseToggle = pause.AddComponent<ui::Toggle>();
  player->_pause = pauseToggle;
  GameObject& play = place(s, radio, "PlayBtn", {0, 1}, {200, -36}, {84, 44});
  auto* playImage = play.AddComponent<ui::Image>();
  playImage->color = kButton;
  playImage->cornerRadius = 14;
  playImage->raycastTarget = false;  // the pause switch under it takes the touch
  GameObject& playIcon = place(s, play, "Icon", {0.5f, 0.5f}, {0, 0}, {28, 28});
  auto* icon = playIcon.AddComponent<ui::Image>();
  icon->sprite = "play";
  icon->raycastTarget = false;
  player->_playBtn = &play;

  GameObject& buttons = place(s, radio, "Buttons", {1, 1}, {-150, -36}, {280, 48});
  ui::Button& prv = button(s, buttons, "Prv", "", {0, 0.5f}, {36, 0}, {64, 44});
  ui::Button& nxt = button(s, buttons, "Nxt", "", {0, 0.5f}, {106, 0}, {64, 44});
  for (auto [b, sprite] : {std::pair{&prv, "arrow_left"}, std::pair{&nxt, "arrow_right"}}) {
    GameObject& arrow = place(s, b->gameObject(), "Icon", {0.5f, 0.5f}, {0, 0}, {26, 26});
    arrow.AddComponent<ui::Image>()->sprite = sprite;
  }
  GameObject& vol = place(s, buttons, "Volume", {1, 0.5f}, {-72, 0}, {104, 28});
  auto* volume = vol.AddComponent<ui::Slider>();
  volume->setValueWithoutNotify(1.0f);
  player->Buttons = &buttons;

  offToggle->onValueChanged.bind(*player, "Pause");
  pauseToggle->onValueChanged.bind(*player, "PauseBtn");
  prv.onClick.bind(*player, "Prv");
  nxt.onClick.bind(*player, "Nxt");
  volume->onValueChanged.bind(*player, "Volume");
  folder.onClick.bind(*player, "Stat");
  folder.onClick.bind(*player, "LoadPath");

  // the radio starts off
  pause.SetActive(false);
  buttons.SetActive(false);
  return *player;
}

GarageMusicPlayer& buildGarageMusic(Scene& s, GameObject& parent) {
  GameObject& o = s.create("GarageMusic", &parent);
  auto* source = o.AddComponent<AudioSource>();
  source->volume = 0.6f;
  auto* music = o.AddComponent<GarageMusicPlayer>();
  music->_source = source;
  // the loops may still be rendering: the player takes them as they come
  music->_musics = audio::garageLoopsReady();
  if (static_cast<int>(music->_musics.size()) < audio::kGarageLoopCount) {
    music->pending = [] { return audio::garageLoopsReady(); };
    music->expected = audio::kGarageLoopCount;
  }
  return *music;
}

}  // namespace kb
