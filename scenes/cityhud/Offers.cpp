// The rewarded offers in the city. Each offer is a card over a dimmed screen with a title, one
// line on what it gives, the watch-an-advertisement button (the reward's number) and the
// pay-instead button; the cross closes it. The offers button under the header opens the menu of
// what an advertisement can get; the emergency-fuel card also opens by itself when the tank runs
// dry. The two handling trials first put their set-up on the car, so the player feels what the
// trial or the purchase would give; closing the card puts the saved set-up back.
#include "scenes/cityhud/Offers.h"

#include "ads/EmptyTankOffer.h"
#include "ads/Interstitial.h"
#include "ads/RewardedScene.h"
#include "core/StoredKeys.h"
#include "missions/TestTimer.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/simulation/VehicleController.h"
#include "platform/store/Prefs.h"
#include "scenes/Texts.h"
#include "platform/ui/Build.h"
#include "tuning/VehicleCustomizer.h"
#include "tuning/VehicleSetup.h"
#include "world/GasStation.h"

namespace kb::build::cityhud {

namespace {

constexpr Color kCard{0.08f, 0.10f, 0.16f, 0.97f};
constexpr Color kWatch{0.16f, 0.62f, 0.36f, 1.0f};

struct Card {
  GameObject* root = nullptr;
  ui::Button* watch = nullptr;
  ui::Button* pay = nullptr;
  ui::Button* close = nullptr;
};

Card offerCard(Scene& s, GameObject& canvas, RewardedScene& rs, const std::string& name, const std::string& title,
               const std::string& body, int reward, const std::string& payLabel, const char* payIcon, const char* payOp) {
  Card c;
  GameObject& m = modalPanel(s, canvas, name, {{0.5f, 0.5f}, {0, 10}, {600, 330}}, kCard, 22);
  c.root = &m;
  GameObject& card = *m.findChild("Card");
  text(s, card, "Title", title, {{0.5f, 0}, {0, 52}, {500, 48}}, 36, colors::accent).bold = true;
  text(s, card, "Body", body, {{0.5f, 0}, {0, 128}, {560, 40}}, 23, colors::muted);

  ui::Button& watch = button(s, card, "Btn_Watch", tx("ads.Watch"), {{0.5f, 1}, {128, -70}, {250, 78}}, kWatch, 27);
  image(s, watch.gameObject(), "Icon", "play", {{1, 0.5f}, {-30, 0}, {30, 30}});
  watch.onClick.bind(rs, "ADBtn", Value(int32_t{reward}));
  c.watch = &watch;

  ui::Button& pay = button(s, card, "Btn_Pay", payLabel, {{0.5f, 1}, {-142, -70}, {220, 78}}, colors::panelLight, 27);
  image(s, pay.gameObject(), "Icon", payIcon, {{0, 0.5f}, {32, 0}, {34, 34}});
  pay.onClick.bind(rs, payOp);
  c.pay = &pay;

  ui::Button& close = button(s, card, "Btn_Close", "", {{0, 0}, {34, 34}, {48, 48}}, colors::panelLight, 20);
  image(s, close.gameObject(), "Icon", "close", {{0.5f, 0.5f}, {0, 0}, {22, 22}});
  c.close = &close;
  m.SetActive(false);
  return c;
}

void hideOnClick(ui::Button& b, GameObject& o) {
  GameObject* p = &o;
  b.onClick.addListener([p](const Value&) { p->SetActive(false); });
}

// A notice line over the screen's lower middle.
GameObject& notice(Scene& s, GameObject& canvas, const std::string& name, const std::string& label, Color bg) {
  // under the header, clear of the dialogs' buttons it may follow
  GameObject& p = panel(s, canvas, name, {{0.5f, 0}, {0, 144}, {640, 64}}, bg, 16);
  onLayer(p, ui::Layer::Notice);
  text(s, p, "Text", label, stretch(), 25, colors::text);
  p.SetActive(false);
  return p;
}

// A trial ends, and its card closes, by reloading the saved set-up. A car still on its factory
// set-up has none saved, so the set-up it drives is saved first: otherwise the tried one would
// stay for nothing.
void keepSetupToReturnTo(VehicleController* v) {
  if (!Prefs::HasKey(VehicleSetup::key(v, keys::setup::MaximumTorque))) VehicleSetup::SaveStats(v);
}

// The trials' set-ups, put on the car while the card is open (and kept during the trial).
void sportSuspension(Engine& e) {
  VehicleController* v = activePlayerVehicle(e);
  if (!v) return;
  keepSetupToReturnTo(v);
  VehicleSetup::SetFrontSuspensionsDistances(v, 0.12f);
  VehicleSetup::SetRearSuspensionsDistances(v, 0.12f);
  VehicleSetup::SetFrontSuspensionsSpringForce(v, 65000);
  VehicleSetup::SetRearSuspensionsSpringForce(v, 65000);
  VehicleSetup::SetFrontSuspensionsSpringDamper(v, 5500);
  VehicleSetup::SetRearSuspensionsSpringDamper(v, 5500);
  VehicleSetup::SetFrontCambers(v, -2);
  VehicleSetup::SetRearCambers(v, -1);
}

void strongEngine(Engine& e) {
  VehicleController* v = activePlayerVehicle(e);
  if (!v || !v->model()) return;
  keepSetupToReturnTo(v);
  const auto& f = v->model()->figures();
  VehicleSetup::SetMaximumTorque(v, f.maxEngineTorque * 1.25f);
  VehicleSetup::SetMaximumSpeed(v, f.maxSpeed + 20);
}

void timerTemplate(Engine& e) {
  if (e.resources().hasTemplate("TimerTest")) return;
  e.resources().registerTemplate("TimerTest", [](Scene& s, GameObject* parent) -> GameObject& {
    GameObject& p = panel(s, *parent, "TimerTest", stretch(), colors::panel, 16);
    text(s, p, "Label", tx("ads.TrialLabel"), {{1, 0.5f}, {-70, 0}, {120, 40}}, 22, colors::muted);
    ui::Text& clock = text(s, p, "Clock", "01:30", {{0, 0.5f}, {70, 0}, {120, 50}}, 34, colors::accent);
    clock.bold = true;
    clock.gameObject().tag = "TimerTxtTest";
    p.AddComponent<TestTimer>();
    return p;
  });
}

}  // namespace

void offers(Scene& s, GameObject& canvas) {
  Engine& engine = s.engine();
  timerTemplate(engine);
  GameObject& host = s.create("RewardedScene");
  auto* rs = host.AddComponent<RewardedScene>();
  rs->PenuPanel = canvas.findChild("PenuPanel");
  rs->Controlls = canvas.findChild("DrivingControls");

  // the trial's countdown stands over the speedometer, clear of the drift score and the rewards
  GameObject& holder = s.create("TrialTimer", &canvas);
  rect(holder, {{0.5f, 1}, {0, -205}, {260, 72}});
  rs->PanelM = &holder;

  // [SECTION] the offer cards
  Card gas = offerCard(s, canvas, *rs, "AskGas", tx("ads.GasTitle"), tx("ads.GasBody"), 5, tx("ads.PayOneGem"), "gem", "BuyGasRun");
  hideOnClick(*gas.close, *gas.root);
  Card penu = offerCard(s, canvas, *rs, "AskPenu", tx("ads.PenuTitle"), tx("ads.PenuBody"), 1, tx("ads.PayCoins200"), "coin", "BuyPenu");
  hideOnClick(*penu.close, *penu.root);
  Card repair = offerCard(s, canvas, *rs, "AskRepair", tx("ads.RepairTitle"), tx("ads.RepairBody"), 4, tx("ads.PayCoins200"), "coin", "BuyRepair");
  hideOnClick(*repair.close, *repair.root);
  Card suspension = offerCard(s, canvas, *rs, "AskSuspension", tx("ads.SuspensionTitle"), tx("ads.SuspensionBody"), 6, tx("ads.KeepFiveGems"), "gem", "BuyTuning");
  suspension.close->onClick.bind(*rs, "CloseTuning");
  Card eng = offerCard(s, canvas, *rs, "AskEngine", tx("ads.EngineTitle"), tx("ads.EngineBody"), 6, tx("ads.KeepFiveGems"), "gem", "BuyTuning");
  eng.close->onClick.bind(*rs, "CloseTuning");
  Card wash = offerCard(s, canvas, *rs, "AskCarWash", tx("ads.WashTitle"), tx("ads.WashBody"), 7, tx("ads.PayTwoGems"), "gem", "BuyCarwash");
  hideOnClick(*wash.close, *wash.root);
  rs->AskGas = gas.root;
  rs->AskPenu = penu.root;
  rs->AskRepair = repair.root;
  rs->AskSuspension = suspension.root;
  rs->AskEngine = eng.root;
  rs->AskCarWash = wash.root;

  // [SECTION] the offers button and its menu
  // in the right-hand column of buttons, under the horn
  ui::Button& open = button(s, canvas, "OffersBtn", tx("ads.Offers"), {{1, 0}, {-95, 355}, {150, 56}}, Color{0.55f, 0.22f, 0.75f, 0.9f}, 26);
  onLayer(open.gameObject(), ui::Layer::Hud);
  GameObject& menu = modalPanel(s, canvas, "OffersMenu", {{0.5f, 0.5f}, {0, 0}, {560, 560}}, kCard, 22);
  GameObject& card = *menu.findChild("Card");
  text(s, card, "Title", tx("ads.OffersTitle"), {{0.5f, 0}, {0, 46}, {480, 44}}, 32, colors::accent).bold = true;
  GameObject* menuObj = &menu;
  open.onClick.addListener([menuObj](const Value&) { menuObj->SetActive(true); });
  ui::Button& closeMenu = button(s, card, "Btn_Close", "", {{0, 0}, {34, 34}, {48, 48}}, colors::panelLight, 20);
  image(s, closeMenu.gameObject(), "Icon", "close", {{0.5f, 0.5f}, {0, 0}, {22, 22}});
  hideOnClick(closeMenu, menu);
  struct Row {
    const char* name;
    std::string label;
    const char* icon;
  };
  const Row rows[] = {
      {"Btn_Coins", tx("ads.FreeCoins"), "coin"},       {"Btn_Gems", tx("ads.FreeGems"), "gem"},
      {"Btn_Fuel", tx("ads.GasTitle"), "play"},         {"Btn_Repair", tx("ads.RepairTitle"), "check"},
      {"Btn_Penu", tx("ads.PenuTitle"), "plus"},        {"Btn_Suspension", tx("ads.SuspensionTitle"), "gear"},
      {"Btn_Engine", tx("ads.EngineTitle"), "star"},
  };
  GameObject* targets[] = {nullptr, nullptr, gas.root, repair.root, penu.root, suspension.root, eng.root};
  for (int i = 0; i < 7; ++i) {
    const float y = 112 + 62.0f * static_cast<float>(i);
    ui::Button& b = button(s, card, rows[i].name, rows[i].label, {{0.5f, 0}, {0, y}, {440, 54}}, colors::panelLight, 25);
    image(s, b.gameObject(), "Icon", rows[i].icon, {{1, 0.5f}, {-30, 0}, {30, 30}});
    hideOnClick(b, menu);
    if (i < 2) {
      b.onClick.bind(*rs, "ADBtn", Value(int32_t{i == 0 ? 2 : 3}));
      continue;
    }
    GameObject* target = targets[i];
    const bool suspensionTrial = i == 5, engineTrial = i == 6;
    b.onClick.addListener([target, suspensionTrial, engineTrial, &engine](const Value&) {
      if (suspensionTrial) sportSuspension(engine);
      if (engineTrial) strongEngine(engine);
      target->SetActive(true);
    });
  }
  menu.SetActive(false);

  // [SECTION] covers and notices
  auto makeCover = [&](const std::string& name) -> GameObject& {
    GameObject& c = panel(s, canvas, name, stretch(), Color{0, 0, 0, 0.78f}, 0);
    onLayer(c, ui::Layer::Modal);  // the game waits on the advertisement: nothing under it takes a touch
    text(s, c, "Text", tx("ads.Loading"), {{0.5f, 0.5f}, {0, 0}, {600, 60}}, 34, colors::text);
    c.SetActive(false);
    return c;
  };
  rs->LoadingPanel = &makeCover("AdLoading");
  // the stations' own: each cover comes down on its own clock, not on the other's
  GameObject& stationCover = makeCover("GasAdLoading");
  rs->NoAdNotice = &notice(s, canvas, "NoAdNotice", tx("ads.NoAd"), Color{0.20f, 0.24f, 0.34f, 0.95f});
  GameObject& broke = notice(s, canvas, "AdNotEnoughCash", tx("ads.NotEnough"), Color{0.5f, 0.1f, 0.1f, 0.95f});
  ui::Button& ok = button(s, broke, "Btn_Ok", "", stretch(), Color{0, 0, 0, 0}, 10);
  hideOnClick(ok, broke);
  rs->NotEnoughCash = &broke;

  // [SECTION] each gas station's panel: pay with an advertisement
  for (GasStation* st : s.findObjectsOfType<GasStation>(true)) {
    st->LoadingPanel = &stationCover;
    if (!st->AskPnl) continue;
    ui::Button& ad = button(s, *st->AskPnl, "Btn_AdGas", tx("ads.Watch"), {{0.5f, 1}, {0, -130}, {260, 60}}, kWatch, 25);
    image(s, ad.gameObject(), "Icon", "play", {{1, 0.5f}, {-28, 0}, {28, 28}});
    ad.onClick.bind(*st, "AdGas");
  }

  // back to the garage by the settings panel: an interstitial on the way
  GameObject& inter = s.create("InterstitialAd");
  auto* ad = inter.AddComponent<InterstitialAd>();
  if (GameObject* toGarage = canvas.findDeep("Btn_Garage"))
    if (auto* b = toGarage->GetComponent<ui::Button>()) {
      // shown before the button's own work: the garage loads at once, and the city with it goes
      std::vector<ui::UiEvent::Binding> theirs = b->onClick.bindings();
      b->onClick.clearBindings();
      b->onClick.bind(*ad, "Show");
      for (const ui::UiEvent::Binding& t : theirs)
        if (!t.token.expired()) b->onClick.bind(*t.target, t.operation, t.argument);
    }

  // the emergency-fuel card opens by itself when the tank runs dry
  auto* dry = host.AddComponent<EmptyTankOffer>();
  dry->AskGas = gas.root;
}

bool openOffer(Scene& s, const std::string& name) {
  for (GameObject* c : s.roots())
    if (c->name == "Canvas")
      if (GameObject* p = c->findChild(name)) {
        p->SetActive(true);
        return true;
      }
  return false;
}

void bindOffer(ui::Button& b, const std::string& name) {
  b.onClick.clearBindings();
  b.onClick.removeAllListeners();
  Scene* scene = &b.gameObject().scene();
  b.onClick.addListener([scene, name](const Value&) { openOffer(*scene, name); });
}

}  // namespace kb::build::cityhud
