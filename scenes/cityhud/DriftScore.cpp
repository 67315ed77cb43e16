// The city's drift score: the scene's DriftManager (plain scoring) with its labels. "DriftPanel"
// shows the live score and the multiplier while a drift counts; "DriftTotals" under the header
// keeps the total drift score and the drift coins of this visit in view.
#include "scenes/Texts.h"
#include "platform/ui/Build.h"
#include "scenes/cityhud/DriftScore.h"
#include "world/DriftManager.h"

namespace kb::build::cityhud {

DriftManager& driftScore(Scene& s, GameObject& canvas) {
  GameObject& host = s.create("DriftManager");
  auto* dm = host.AddComponent<DriftManager>();
  dm->driftMode = DriftMode::Normal;

  GameObject& live = panel(s, canvas, "DriftPanel", {{0.5f, 0}, {0, 250}, {300, 140}}, Color{0.05f, 0.06f, 0.10f, 0.55f}, 20);
  text(s, live, "Title", tx("world.Drift"), {{0.5f, 0}, {0, 24}, {280, 34}}, 24, colors::accent);
  dm->driftScoreText = &text(s, live, "Score", "0", {{0.5f, 0}, {0, 72}, {280, 56}}, 50, colors::text);
  dm->driftFactorText = &text(s, live, "Factor", "1", {{0.5f, 0}, {0, 116}, {280, 30}}, 26, colors::coin);
  dm->driftScoreMenu = &live;
  live.SetActive(false);

  // one row under the header: the total (right, read first) and this visit's drift coins
  GameObject& totals = panel(s, canvas, "DriftTotals", {{0.5f, 0}, {0, 140}, {540, 48}}, Color{0.05f, 0.06f, 0.10f, 0.72f}, 14);
  onLayer(live, ui::Layer::Hud);
  onLayer(totals, ui::Layer::Hud);
  text(s, totals, "TotalLabel", tx("world.DriftTotal"), {{1, 0.5f}, {-80, 0}, {150, 32}}, 20, colors::muted);
  dm->totalDriftScoreText = &text(s, totals, "Total", "", {{1, 0.5f}, {-215, 0}, {120, 32}}, 22, colors::text);
  text(s, totals, "CoinsLabel", tx("world.DriftCoins"), {{0, 0.5f}, {200, 0}, {120, 32}}, 20, colors::muted);
  dm->TotalMoney = &text(s, totals, "Coins", "0", {{0, 0.5f}, {80, 0}, {110, 32}}, 22, colors::coin);
  return *dm;
}

}  // namespace kb::build::cityhud
