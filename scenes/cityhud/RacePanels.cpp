// The street race panels. Each panel's own image is its frame (the host and the race recolour
// it: blue at the start point, green for a win, red otherwise); the card inside holds the texts.
#include "missions/StreetRace.h"
#include "platform/runtime/GameObject.h"
#include "scenes/Texts.h"
#include "platform/ui/Build.h"
#include "scenes/cityhud/Race.h"

namespace kb::build::cityhud {

// Creates the race's widgets and stores in the host those it must reach later. The buttons name
// the host's operations as strings, so a renamed operation has to be changed here as well.
void racePanels(Scene& s, GameObject& canvas, StreetRaceManager& host) {
  // [SECTION] start panel
  GameObject& startPnl = panel(s, canvas, "RacePnlStart", {{0.5f, 0.5f}, {0, -20}, {560, 300}}, Color{0, 0, 1, 1}, 24);
  // The inset of 6 leaves a border of the outer panel's image uncovered; a card stretched without
  // it would hide the frame's colour.
  GameObject& startCard = panel(s, startPnl, "Card", stretch(6), colors::panel, 20);
  text(s, startCard, "Title", tx("race.Title"), {{0.5f, 0}, {0, 48}, {480, 50}}, 38, colors::accent);
  text(s, startCard, "Invite", tx("race.Invite"), {{0.5f, 0}, {0, 118}, {500, 60}}, 26, colors::text);
  button(s, startCard, "Btn_StartRace", tx("race.Start"), {{0.5f, 1}, {110, -58}, {240, 70}}, colors::green, 28)
      .onClick.bind(host, "StartRace");
  ui::Button& close = button(s, startCard, "Btn_Close", tx("race.Close"), {{0.5f, 1}, {-140, -58}, {170, 70}}, colors::panelLight, 26);
  GameObject* startObj = &startPnl;
  // Declining only hides the panel and calls nothing on the host.
  close.onClick.addListener([startObj](const Value&) { startObj->SetActive(false); });
  host._racePnlStart = &startPnl;
  startPnl.SetActive(false);

  // [SECTION] end panel
  GameObject& endPnl = panel(s, canvas, "RacePnlEnd", {{0.5f, 0.5f}, {0, -10}, {560, 380}}, Color{0, 0, 1, 1}, 24);
  GameObject& endCard = panel(s, endPnl, "Card", stretch(8), colors::panel, 20);
  host._winOrLose = &text(s, endCard, "WinOrLose", "", {{0.5f, 0}, {0, 52}, {480, 60}}, 44, colors::text);
  // Adds a caption and its figure, and returns the figure for the host to fill. Around the card's
  // centre the figure spans -160 to 20 and the caption 20 to 200, so they meet without
  // overlapping.
  auto row = [&](const char* name, const std::string& label, float y, Color c) {
    text(s, endCard, std::string(name) + "Label", label, {{0.5f, 0}, {110, y}, {180, 44}}, 28, colors::muted);
    return &text(s, endCard, name, "0", {{0.5f, 0}, {-70, y}, {180, 44}}, 34, c);
  };
  // Rows are 54 apart and 44 high, which leaves 10 between them.
  host._rewardTxt = row("RewardCoins", tx("race.Coins"), 130, colors::coin);
  host._rewardGem = row("RewardGems", tx("race.Gems"), 184, colors::gem);
  host._rewardXp = row("RewardXp", tx("race.Xp"), 238, colors::text);
  button(s, endCard, "Btn_RaceOk", tx("race.Ok"), {{0.5f, 1}, {0, -52}, {220, 68}}, colors::accent, 28).onClick.bind(host, "EndRace");
  host._racePnlEnd = &endPnl;
  endPnl.SetActive(false);

  // [SECTION] countdown and retire
  ui::Text& count = text(s, canvas, "RaceCountDown", "", {{0.5f, 0.5f}, {0, -50}, {300, 160}}, 140, colors::accent);
  // The tag differs from the object's name, and the host gets no pointer to this label. It stays
  // active from the start but shows nothing while its text is empty.
  count.gameObject().tag = "CountDownTxt";
  ui::Button& retire = button(s, canvas, "RaceRetireBtn", tx("race.Retire"), {{0.5f, 0}, {0, 198}, {180, 54}}, Color{0.55f, 0.12f, 0.12f, 0.85f}, 24);
  retire.onClick.bind(host, "Retire");
  // Sits on the canvas and not in a panel, so it can be shown while both panels are hidden.
  host._retireBtn = &retire.gameObject();
  retire.gameObject().SetActive(false);
}

}  // namespace kb::build::cityhud
