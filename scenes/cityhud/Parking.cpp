// The parking tasks' panels and their components: the start panel (opened by a task's start
// point), the manoeuvre's HUD ("ParkingObj": the countdown and the touches, with the ParkingLevel
// that runs it), the finish menu with the star results, the payout button and the button that
// ends the task, and the failure panel. The task ring (LevelsParking) and the payouts
// (ParkingsLevels) sit on "ParkingMissions"; the demo driver waits on it for a script.
#include "scenes/cityhud/Parking.h"


#include "core/TCoin.h"
#include "missions/LevelsParking.h"
#include "missions/ParkingLevel.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/MiniMap.h"
#include "scenes/Texts.h"
#include "platform/ui/Build.h"

namespace kb::build::cityhud {
namespace {

// Builds one finished result row: stars with an index below the given count take the coin colour,
// the rest stay grey. With a count of 2, Star1 and Star2 are lit and Star3 is grey. The row starts
// hidden, so a result is shown by activating one whole row and not by recolouring stars.
GameObject& starRow(Scene& s, GameObject& parent, const std::string& name, int stars) {
  GameObject& row = s.create(name, &parent);
  rect(row, {{0.5f, 0}, {0, 150}, {360, 96}});
  for (int i = 0; i < 3; ++i) {
    const Color c = i < stars ? colors::coin : Color{0.35f, 0.37f, 0.42f, 1.0f};
    // Centres fall at -110, 0 and 110; stars 92 wide therefore leave gaps of 18 and fit the 360
    // wide row.
    image(s, row, "Star" + std::to_string(i + 1), "star", {{0.5f, 0.5f}, {(static_cast<float>(i) - 1.0f) * 110.0f, 0}, {92, 92}}, c);
  }
  row.SetActive(false);
  return row;
}

}  // namespace

// Wires three parties together: the ring on "ParkingMissions", the level on "ParkingObj" and the
// panels both of them switch. The lot is looked up before anything is created, so a city without
// one gets no objects at all. The lists of starts and bays must be filled before the panels and
// the level take them over.
void parking(Scene& s, GameObject& canvas) {
  GameObject* lot = s.find("ParkingLot");
  if (!lot) return;
  GameObject& root = s.create("ParkingMissions");
  auto* ring = root.AddComponent<LevelsParking>();
  auto* pay = root.AddComponent<ParkingsLevels>();
  pay->coin = s.findObjectOfType<TCoin>();
  auto* demo = root.AddComponent<ParkingDemoDriver>();
  demo->Lot = lot->GetComponent<ParkingLot>();
  // Numbering starts at 1 and ends at the first number lacking a start or a bay. If ParkingBay3 is
  // absent, pair 4 is not reached even when it exists.
  for (int n = 1;; ++n) {
    GameObject* start = lot->findChild("ParkingStart" + std::to_string(n));
    GameObject* bay = lot->findChild("ParkingBay" + std::to_string(n));
    if (!start || !bay) break;
    ring->LevelsStart.push_back(start);
    // Pushed even when the start has no marker, so that one index means the same task in all three
    // lists.
    ring->LevelsStartIcon.push_back(start->GetComponent<ui::MiniMapMarker>());
    ring->LevelsEnd.push_back(bay);
  }

  // the start panel
  GameObject& startPanel = panel(s, canvas, "ParkingStartPanel", {{0.5f, 1}, {0, -230}, {560, 250}}, colors::panel, 22);
  text(s, startPanel, "Title", tx("parking.Task"), {{0.5f, 0}, {0, 42}, {480, 46}}, 34, colors::accent);
  text(s, startPanel, "Hint", tx("parking.Hint"), {{0.5f, 0}, {0, 100}, {500, 40}}, 24, colors::muted);
  button(s, startPanel, "Btn_StartParking", tx("parking.Start"), {{0.5f, 1}, {110, -52}, {220, 64}}, colors::green, 28)
      .onClick.bind(*ring, "StartLevel");
  ui::Button& close = button(s, startPanel, "Btn_Close", tx("parking.Close"), {{0.5f, 1}, {-130, -52}, {160, 64}}, colors::panelLight, 26);
  GameObject* sp = &startPanel;
  // The listener outlives this function, so it holds a plain pointer to the panel. Closing only
  // hides the panel; the ring is not told.
  close.onClick.addListener([sp](const Value&) { sp->SetActive(false); });
  startPanel.SetActive(false);
  ring->PanelStart = &startPanel;
  // All starts share the one panel; a start without the component is passed over.
  for (GameObject* st : ring->LevelsStart)
    if (auto* p = st->GetComponent<ParkingStartPoint>()) p->Panel = &startPanel;

  // the manoeuvre: its HUD and its logic
  GameObject& obj = s.create("ParkingObj", &canvas);
  rect(obj, stretch());
  auto* level = obj.AddComponent<ParkingLevel>();
  // Index 0 here is ParkingBay1, matching index 0 of the ring's starts.
  level->Bays = ring->LevelsEnd;
  level->TimeLabel = tx("parking.Time");
  level->TouchLabel = tx("parking.Touches");
  level->Payer = pay;
  // under the fuel gauge, clear of the right-hand column of buttons
  GameObject& hud = panel(s, obj, "ParkingHud", {{0, 0}, {170, 478}, {300, 90}}, colors::panel, 18);
  text(s, hud, "TimeLabel", tx("parking.TimeLeft"), {{0.5f, 0}, {60, 22}, {180, 30}}, 20, colors::muted);
  level->CountDownTxt = &text(s, hud, "CountDownTxt", "00:00", {{0.5f, 0}, {60, 60}, {180, 44}}, 36, colors::text);
  text(s, hud, "TouchLabel", tx("parking.Touches"), {{0.5f, 0}, {-95, 22}, {110, 30}}, 20, colors::muted);
  level->TouchTxt = &text(s, hud, "TouchTxt", "0", {{0.5f, 0}, {-95, 60}, {110, 44}}, 36, colors::red);
  level->Hud = &hud;

  // A child of "ParkingObj", so the menu can be seen only while that object is active too.
  // Success, Lose and the star rows overlap inside it and are told apart by which are active.
  GameObject& menu = panel(s, obj, "ParkingFinish", {{0.5f, 0.5f}, {0, -40}, {600, 420}}, colors::panel, 24);
  GameObject& success = s.create("Success", &menu);
  rect(success, stretch());
  text(s, success, "Title", tx("parking.Success"), {{0.5f, 0}, {0, 50}, {520, 56}}, 40, colors::green);
  GameObject& lose = s.create("Lose", &menu);
  rect(lose, stretch());
  text(s, lose, "Title", tx("parking.Lose"), {{0.5f, 0}, {0, 90}, {520, 60}}, 42, colors::red);
  GameObject& one = starRow(s, menu, "OneStar", 1);
  GameObject& two = starRow(s, menu, "TwoStars", 2);
  GameObject& three = starRow(s, menu, "ThreeStars", 3);
  level->ResultTxt = &text(s, menu, "ResultTxt", "", {{0.5f, 0}, {0, 222}, {520, 36}}, 24, colors::muted);
  // The button's own label stays empty because its caption, coin and amounts are separate children
  // placed side by side.
  ui::Button& collect = button(s, menu, "Btn_Collect", "", {{0.5f, 1}, {0, -140}, {360, 74}}, colors::accent, 28);
  collect.onClick.bind(*level, "Collect");
  GameObject& cb = collect.gameObject();
  text(s, cb, "Label", tx("parking.Collect"), {{0.5f, 0.5f}, {70, 0}, {200, 40}}, 26, colors::text);
  image(s, cb, "CoinIcon", "coin", {{0.5f, 0.5f}, {-150, 0}, {34, 34}});
  level->PayTxt = &text(s, cb, "Coins", "", {{0.5f, 0.5f}, {-100, 0}, {70, 40}}, 26, colors::text);
  // Icon and count sit under one parent so that a payout without gems can hide both through
  // PayGems.
  GameObject& gems = s.create("Gems", &cb);
  rect(gems, {{0.5f, 0.5f}, {-40, 0}, {60, 40}});
  image(s, gems, "GemIcon", "gem", {{0.5f, 0.5f}, {-10, 0}, {30, 30}});
  level->PayGemTxt = &text(s, gems, "Count", "", {{0.5f, 0.5f}, {18, 0}, {30, 40}}, 26, colors::text);
  level->PayGems = &gems;
  // Goes to the ring, while the payout button above goes to the level: collecting and ending the
  // task are separate steps.
  button(s, menu, "Btn_Continue", tx("parking.Continue"), {{0.5f, 1}, {0, -54}, {260, 64}}, colors::green, 28).onClick.bind(*ring, "LvlEnd");
  level->FinishMenu = &menu;
  level->PayBtn = &collect.gameObject();
  // Level and ring receive the same objects, so either can switch the results. A replaced row or
  // panel must be set in both.
  level->oneSt = ring->oneSt = &one;
  level->twoSt = ring->twoSt = &two;
  level->threeSt = ring->threeSt = &three;
  level->suc = ring->suc = &success;
  level->PanelLose = ring->PanelLose = &lose;
  success.SetActive(false);
  lose.SetActive(false);
  menu.SetActive(false);
  demo->Level = level;
  ring->ParkingObj = &obj;
  // Hidden last, once the level's fields are all set; the ring holds the pointer it needs to bring
  // the object back.
  obj.SetActive(false);
}

}  // namespace kb::build::cityhud
