// The city's drift score: the scene's DriftManager (plain scoring) with its labels. "DriftPanel"
// shows the live score and the multiplier while a drift counts; "DriftTotals" under the header
// keeps the total drift score and the drift coins of this visit in view.
#include "scenes/Texts.h"
#include "scenes/UiBuild.h"
#include "scenes/cityhud/DriftScore.h"
#include "world/DriftManager.h"

namespace kb::build::cityhud {

DriftManager& driftScore(Scene& s, GameObject& canvas) {
  GameObject& host = s.create("DriftManager");
  auto* dm = host.AddComponent<DriftManager>();
  dm->driftMode = DriftMode::Normal;

  GameObject& live = panel(s, canvas, "DriftPanel", {{0.5f, 0}, {0, 190}, {340, 150}}, Color{0.05f, 0.06f, 0.10f, 0.55f}, 20);
  text(s, live, "Title", tx("world.Drift"), {{0.5f, 0}, {0, 26}, {300, 36}}, 26, colors::accent);
  dm->driftScoreText = &text(s, live, "Score", "0", {{0.5f, 0}, {0, 78}, {300, 60}}, 54, colors::text);
  dm->driftFactorText = &text(s, live, "Factor", "1", {{0.5f, 0}, {0, 126}, {300, 34}}, 28, colors::coin);
  dm->driftScoreMenu = &live;
  live.SetActive(false);

  GameObject& totals = panel(s, canvas, "DriftTotals", {{0, 0}, {170, 150}, {300, 84}}, Color{0.05f, 0.06f, 0.10f, 0.45f}, 14);
  text(s, totals, "TotalLabel", tx("world.DriftTotal"), {{0, 0}, {220, 22}, {150, 30}}, 18, colors::muted);
  dm->totalDriftScoreText = &text(s, totals, "Total", "", {{0, 0}, {80, 22}, {140, 30}}, 22, colors::text);
  text(s, totals, "CoinsLabel", tx("world.DriftCoins"), {{0, 0}, {220, 60}, {150, 30}}, 18, colors::muted);
  dm->TotalMoney = &text(s, totals, "Coins", "0", {{0, 0}, {80, 60}, {140, 30}}, 22, colors::coin);
  return *dm;
}

}  // namespace kb::build::cityhud
