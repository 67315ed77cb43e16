#include "media/Build.h"

#include "platform/audio/Music.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Widgets.h"

namespace kb {
namespace {

constexpr Color kPanel{0.07f, 0.09f, 0.14f, 0.92f};
constexpr Color kButton{1.0f, 0.62f, 0.10f, 1.0f};
constexpr Color kText{0.96f, 0.97f, 1.0f, 1.0f};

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
  GameObject& radio = place(s, parent, "Radio", {0.5f, 0}, {0, 72}, {480, 120});
  auto* bg = radio.AddComponent<ui::Image>();
  bg->color = kPanel;
  bg->cornerRadius = 18;
  radio.AddComponent<AudioSource>();
  auto* player = radio.AddComponent<Music_Player>();

  GameObject& name = place(s, radio, "TrackName", {0.5f, 0}, {30, 26}, {380, 36});
  auto* nameText = name.AddComponent<ui::Text>();
  nameText->fontSize = 22;
  nameText->color = kText;
  player->trackNameText = nameText;

  GameObject& off = place(s, radio, "OffBtn", {0, 0.5f}, {44, 0}, {64, 64});
  auto* offToggle = off.AddComponent<ui::Toggle>();
  label(s, off, "رادیو", 18);
  player->_offBtn = offToggle;

  // the pause toggle and the play button share a place: the button shows while paused or off
  GameObject& pause = place(s, radio, "Pause", {0, 0.5f}, {120, 12}, {64, 56});
  auto* pauseToggle = pause.AddComponent<ui::Toggle>();
  label(s, pause, "||", 24);
  player->_pause = pauseToggle;
  GameObject& play = place(s, radio, "PlayBtn", {0, 0.5f}, {120, 12}, {64, 56});
  auto* playImage = play.AddComponent<ui::Image>();
  playImage->color = kButton;
  playImage->cornerRadius = 14;
  playImage->raycastTarget = false;  // the pause toggle under it takes the touch
  label(s, play, "▶", 24);
  player->_playBtn = &play;

  GameObject& buttons = place(s, radio, "Buttons", {0.5f, 0.5f}, {60, 18}, {300, 56});
  ui::Button& prv = button(s, buttons, "Prv", "قبلی", {0, 0.5f}, {40, 0}, {76, 48});
  ui::Button& nxt = button(s, buttons, "Nxt", "بعدی", {0, 0.5f}, {124, 0}, {76, 48});
  GameObject& vol = place(s, buttons, "Volume", {1, 0.5f}, {-50, 0}, {96, 28});
  auto* volume = vol.AddComponent<ui::Slider>();
  volume->setValueWithoutNotify(1.0f);
  player->Buttons = &buttons;

  ui::Button& folder = button(s, radio, "Folder", "پوشه", {1, 0}, {-40, 26}, {64, 36});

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
  music->_musics.assign(audio::garageLoops().begin(), audio::garageLoops().end());
  return *music;
}

}  // namespace kb
