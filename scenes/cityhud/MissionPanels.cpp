// The delivery missions' panels. The start panel (centre) opens while the car stands in a start
// point: the description, the clock, the coins, gems and experience, and the start button. The
// end panel (left, under the fuel gauge) opens on the approach to the destination with the time
// bonus and the same rewards. The clock of a running delivery stands in the header, left of the
// radio.
#include "missions/Levels.h"
#include "scenes/Texts.h"
#include "scenes/cityhud/MissionPanels.h"

namespace kb::build::cityhud {

ui::Text& missionChip(Scene& s, GameObject& parent, const std::string& name, const std::string& caption, Vec2 at,
                      Color valueColour, float width) {
  GameObject& chip = panel(s, parent, name, {{0.5f, 0}, at, {width, 70}}, colors::panelLight, 12);
  text(s, chip, "Caption", caption, {{0.5f, 0}, {0, 18}, {width - 8, 26}}, 18, colors::muted);
  ui::Text& v = text(s, chip, "Value", "0", {{0.5f, 0}, {0, 48}, {width - 8, 32}}, 28, valueColour);
  v.bold = true;
  return v;
}

void deliveryPanels(Scene& s, GameObject& canvas, Levels& levels) {
  // [SECTION] start panel
  GameObject& start = panel(s, canvas, "MissionStartPanel", {{0.5f, 0.5f}, {0, 10}, {600, 320}}, colors::panel, 22);
  text(s, start, "Title", tx("missions.Delivery"), {{0.5f, 0}, {0, 36}, {540, 44}}, 34, colors::accent).bold = true;
  levels.ContentsTxt = &text(s, start, "Contents", "", {{0.5f, 0}, {0, 90}, {560, 40}}, 24, colors::text);
  // read from the right: time, coins, gems, experience
  levels.TimerTxt = &missionChip(s, start, "Time", tx("missions.TimeSeconds"), {195, 160}, colors::text);
  levels.Reward = &missionChip(s, start, "Coins", tx("missions.Coins"), {65, 160}, colors::coin);
  levels.Gem = &missionChip(s, start, "Gems", tx("missions.Gems"), {-65, 160}, colors::gem);
  levels.Xp = &missionChip(s, start, "Xp", tx("missions.Xp"), {-195, 160}, colors::green);
  button(s, start, "Btn_StartMission", tx("missions.Start"), {{0.5f, 1}, {90, -46}, {220, 64}}, colors::green, 28)
      .onClick.bind(levels, "StartLevel");
  ui::Button& close = button(s, start, "Btn_Close", tx("missions.Close"), {{0.5f, 1}, {-130, -46}, {160, 64}}, colors::panelLight, 26);
  GameObject* startObj = &start;
  close.onClick.addListener([startObj](const Value&) { startObj->SetActive(false); });
  start.SetActive(false);
  levels.PanelStart = &start;

  // [SECTION] end panel
  GameObject& end = panel(s, canvas, "MissionEndPanel", {{0, 0}, {230, 482}, {420, 100}}, colors::panel, 18);
  levels.TimerTxtEnd = &missionChip(s, end, "TimeBonus", tx("missions.TimeBonus"), {153, 50}, colors::coin, 96);
  levels.RewardEND = &missionChip(s, end, "Coins", tx("missions.Coins"), {51, 50}, colors::coin, 96);
  levels.GemEnd = &missionChip(s, end, "Gems", tx("missions.Gems"), {-51, 50}, colors::gem, 96);
  levels.XpEnd = &missionChip(s, end, "Xp", tx("missions.Xp"), {-153, 50}, colors::green, 96);
  // the description stays on the start panel's label; this one is kept for the controller
  levels.ContentsEndTxt = &text(s, end, "Contents", "", {{0.5f, 0}, {0, -14}, {400, 24}}, 18, colors::muted);
  levels.ContentsEndTxt->gameObject().SetActive(false);
  end.SetActive(false);
  levels.PanelEnd = &end;
  // why a mission was lost, for a few seconds under the header
  GameObject& lost = panel(s, canvas, "MissionLost", {{0.5f, 0}, {0, 144}, {640, 64}}, Color{0.5f, 0.1f, 0.1f, 0.95f}, 16);
  onLayer(lost, ui::Layer::Notice);
  text(s, lost, "Text", tx("missions.Lost"), stretch(8), 25, colors::text);
  lost.AddComponent<ui::Toast>();
  lost.SetActive(false);
  levels.LostNotice = &lost;

  // [SECTION] the clock
  GameObject& clock = s.create("MissionTimer", &canvas);
  clock.tag = "TimerTxt";
  rect(clock, {{0.5f, 0}, {-170, 54}, {150, 56}});  // in the header, between the level and the radio
  auto* t = clock.AddComponent<ui::Text>();
  t->fontSize = 42;
  t->color = colors::accent;
  t->bold = true;
  levels.TimerObj = t;
}

}  // namespace kb::build::cityhud
