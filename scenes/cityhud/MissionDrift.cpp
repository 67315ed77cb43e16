// The drift missions' panels. The start panel (centre) opens in the start ring: the points to
// reach, the time and the reward. While a mission runs its box stands at the left under the fuel
// gauge: the seconds left, the points booked against the target, and the end button, which asks
// first (the chips read from the right: seconds left, points). When the time is up, or the mission is ended, the finish panel shows the points with the
// win or lose banner and the button that collects the reward.
#include "missions/DriftMission.h"
#include "scenes/Texts.h"
#include "scenes/cityhud/MissionPanels.h"
#include "world/DriftManager.h"

namespace kb::build::cityhud {

void driftMissionPanels(Scene& s, GameObject& canvas, DriftMission& mission, DriftManager* drift) {
  auto closer = [](GameObject& p) { return [o = &p](const Value&) { o->SetActive(false); }; };

  // [SECTION] start panel
  GameObject& start = panel(s, canvas, "DriftStartPanel", {{0.5f, 0.5f}, {0, 10}, {600, 300}}, colors::panel, 22);
  text(s, start, "Title", tx("missions.DriftMission"), {{0.5f, 0}, {0, 36}, {540, 44}}, 34, colors::accent).bold = true;
  text(s, start, "Goal", tx("missions.DriftGoal"), {{0.5f, 0}, {0, 84}, {560, 34}}, 22, colors::muted);
  mission.Point = &missionChip(s, start, "Target", tx("missions.Target"), {150, 150}, colors::text, 150);
  mission.Time = &missionChip(s, start, "Time", tx("missions.TimeSeconds"), {0, 150}, colors::text, 130);
  mission.priceS = &missionChip(s, start, "Coins", tx("missions.Coins"), {-150, 150}, colors::coin, 150);
  button(s, start, "Btn_StartDrift", tx("missions.Start"), {{0.5f, 1}, {90, -42}, {220, 62}}, colors::green, 28)
      .onClick.bind(mission, "StartLevel");
  button(s, start, "Btn_Close", tx("missions.Close"), {{0.5f, 1}, {-130, -42}, {160, 62}}, colors::panelLight, 26)
      .onClick.addListener(closer(start));
  mission.StartPanel = &start;

  // [SECTION] the running mission
  GameObject& run = panel(s, canvas, "DriftMissionHud", {{0, 0}, {230, 482}, {420, 100}}, colors::panel, 18);
  auto* countdown = run.AddComponent<DriftCountDown>();
  countdown->Timer = &missionChip(s, run, "Time", tx("missions.TimeLeft"), {130, 50}, colors::text, 120);
  countdown->PointsTxt = &missionChip(s, run, "Points", tx("missions.Points"), {0, 50}, colors::coin, 130);
  countdown->DriftScript = drift ? &drift->gameObject() : nullptr;
  button(s, run, "Btn_EndDrift", tx("missions.End"), {{0, 0.5f}, {62, 0}, {100, 56}}, colors::red, 24).onClick.bind(mission, "ShowEnd");
  mission.DriftMissionObj = &run;

  // [SECTION] end panel: ending early
  GameObject& end = panel(s, canvas, "DriftEndPanel", {{0.5f, 0.5f}, {0, 0}, {480, 220}}, colors::panel, 22);
  text(s, end, "Question", tx("missions.EndAsk"), {{0.5f, 0}, {0, 50}, {440, 40}}, 26, colors::text);
  missionChip(s, end, "Coins", tx("missions.Coins"), {0, 110}, colors::coin, 140);
  mission.PriceE = end.find("Coins/Value")->GetComponent<ui::Text>();
  button(s, end, "Btn_EndNow", tx("missions.End"), {{0.5f, 1}, {100, -40}, {180, 58}}, colors::red, 26).onClick.bind(mission, "EndBtn");
  button(s, end, "Btn_Continue", tx("missions.Continue"), {{0.5f, 1}, {-100, -40}, {180, 58}}, colors::panelLight, 26)
      .onClick.addListener(closer(end));
  mission.EndPanel = &end;

  // [SECTION] finish panel
  // right of centre, clear of the running mission's box, which keeps its last figures beside it
  GameObject& finish = panel(s, canvas, "DriftFinishPanel", {{0.5f, 0.5f}, {60, 0}, {460, 300}}, colors::panel, 22);
  text(s, finish, "Title", tx("missions.TimeUp"), {{0.5f, 0}, {0, 38}, {420, 44}}, 32, colors::accent).bold = true;
  countdown->FinishPointsTxt = &missionChip(s, finish, "Points", tx("missions.Points"), {0, 100}, colors::coin, 180);
  GameObject& win = panel(s, finish, "WinLevel", {{0.5f, 0}, {0, 170}, {420, 40}}, Color{0.12f, 0.45f, 0.22f, 0.95f}, 10);
  text(s, win, "Text", tx("missions.Won"), stretch(), 24, colors::text);
  GameObject& lose = panel(s, finish, "LoseLevel", {{0.5f, 0}, {0, 170}, {420, 40}}, Color{0.50f, 0.12f, 0.12f, 0.95f}, 10);
  text(s, lose, "Text", tx("missions.Lost"), stretch(), 24, colors::text);
  button(s, finish, "Btn_Finish", tx("missions.Collect"), {{0.5f, 1}, {0, -40}, {240, 62}}, colors::green, 28).onClick.bind(mission, "FinishLevel");
  countdown->FinishPanel = &finish;
  mission.FinishPanel = &finish;
  mission.WinLevel = &win;
  mission.LoseLevel = &lose;
  countdown->WinBanner = &win;
  countdown->LoseBanner = &lose;

  for (GameObject* o : {&start, &run, &end, &finish}) o->SetActive(false);  // until the mission shows them
  // the delivery clock's label doubles as the drift missions' cleared label
  if (GameObject* clock = canvas.findChild("MissionTimer")) mission.TimerObj = clock->GetComponent<ui::Text>();
}

}  // namespace kb::build::cityhud
