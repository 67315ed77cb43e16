// Scene 1: the garage. A lit showroom with the car on its turntable; over it the header (avatar,
// name, wallet), the main menu and the garage's panels: the roster, the welcome and profile
// panels, the tuning shop with its power bars and kits, the aftermarket shop, the drive start
// panel, the workshop and photo-mode placeholders, and the notices. The menu controller
// (UiManager) keeps at most one of the panels open.
#include <string>
#include <vector>

#include "content/Cars.h"
#include "core/ChangeProfile.h"
#include "core/TextPrice.h"
#include "garage/Turntable.h"
#include "garage/UiManager.h"
#include "garage/selectplayer.h"
#include "platform/audio/Generated.h"
#include "platform/graphics/Components.h"
#include "platform/render/MeshBuilders.h"
#include "platform/runtime/Engine.h"
#include "platform/simulation/Colliders.h"
#include "platform/simulation/VehicleController.h"
#include "scenes/Common.h"
#include "scenes/Scenes.h"
#include "scenes/CarTemplates.h"
#include "scenes/Texts.h"
#include "scenes/cars/CarBuilder.h"
#include "tuning/AfterMarket.h"
#include "tuning/ItemProperty.h"
#include "tuning/Tuning.h"

namespace kb {

namespace {

using namespace build;

const std::vector<std::string> kAvatars{"Avatar0", "Avatar1", "Avatar2", "Avatar3", "Avatar4", "Avatar5"};

void show(GameObject& o, bool on) { o.SetActive(on); }

GameObject& closeButton(Scene& s, GameObject& parent, Component& target, const char* op) {
  ui::Button& b = button(s, parent, "Btn_Back", "", {{0, 0}, {20, 20}, {72, 72}, {0, 0}}, colors::panelLight);
  image(s, b.gameObject(), "Icon", "back", {{0.5f, 0.5f}, {0, 0}, {44, 44}});
  b.onClick.bind(target, op);
  return b.gameObject();
}

// [SECTION] the showroom

void showroom(Scene& s) {
  Resources& res = s.engine().resources();
  auto mat = [&](const std::string& name, glm::vec4 colour, float smooth) {
    return res.getOrMake<render::Material>(name, [&] {
      auto m = std::make_shared<render::Material>(name);
      m->setMainColor(colour);
      m->setFloat("_Smoothness", smooth);
      return m;
    });
  };
  auto piece = [&](const std::string& name, render::MeshData data, std::shared_ptr<render::Material> m, Vec3 pos,
                   GameObject* parent = nullptr) -> GameObject& {
    GameObject& o = s.create(name, parent);
    o.transform.localPosition = pos;
    auto* r = o.AddComponent<MeshRenderer>();
    r->mesh = res.getOrMake<render::Mesh>("Garage_" + name, [&] { return std::make_shared<render::Mesh>(std::move(data), name); });
    r->sharedMaterials = {m};
    return o;
  };
  GameObject& room = s.create("Showroom");
  piece("Floor", render::plane(40, 40, 4, 4, 8), mat("Garage_FloorMat", {0.10f, 0.11f, 0.14f, 1}, 0.8f), {0, 0, 0}, &room);
  piece("BackWall", render::box({40, 10, 0.4f}), mat("Garage_WallMat", {0.16f, 0.17f, 0.22f, 1}, 0.2f), {0, 5, -9}, &room);
  for (int i = -2; i <= 2; ++i)
    piece("LightStrip" + std::to_string(i + 2), render::box({0.25f, 6, 0.1f}), mat("Garage_StripMat", {1.0f, 0.62f, 0.10f, 1}, 0.9f),
          {static_cast<float>(i) * 4.5f, 4, -8.75f}, &room);
  piece("Turntable", render::cylinder(3.4f, 0.12f, 48), mat("Garage_TableMat", {0.22f, 0.23f, 0.28f, 1}, 0.9f), {0, 0.06f, 0}, &room);
  piece("TurntableRim", render::cylinder(3.55f, 0.08f, 48), mat("Garage_RimMat", {1.0f, 0.55f, 0.12f, 1}, 0.9f), {0, 0.04f, 0}, &room);
  // the car stands on the turntable's top (0.12 m above the floor)
  GameObject& ground = s.create("Ground", &room);
  ground.tag = "Road";
  auto* box = ground.AddComponent<BoxCollider>();
  box->center = {0, 0.12f - 0.5f, 0};
  box->size = {40, 1, 40};
  // lights: a warm key light from the front left, a cool rim light from behind, a soft sun
  auto light = [&](const std::string& name, render::LightType type, glm::vec4 colour, float intensity, Vec3 pos, Vec3 euler) {
    GameObject& o = s.create(name, &room);
    o.transform.localPosition = pos;
    o.transform.setLocalEulerAngles(euler);
    auto* l = o.AddComponent<Light>();
    l->light.type = type;
    l->light.color = colour;
    l->light.intensity = intensity;
    l->light.range = 25;
    l->light.spotAngle = 60;
    l->light.castShadows = type == render::LightType::Directional;
  };
  light("Sun", render::LightType::Directional, {0.9f, 0.92f, 1.0f, 1}, 0.6f, {0, 10, 0}, {55, -30, 0});
  light("KeyLight", render::LightType::Spot, {1.0f, 0.86f, 0.66f, 1}, 2.2f, {-5, 6, 6}, {40, 140, 0});
  light("RimLight", render::LightType::Point, {0.45f, 0.65f, 1.0f, 1}, 1.6f, {4, 4, -5}, {0, 0, 0});
  GameObject& cam = s.create("GarageCamera");
  cam.transform.localPosition = {0, 2.4f, 8.2f};
  cam.transform.lookAt({0, 0.7f, 0});
  auto* c = cam.AddComponent<Camera>();
  c->setFieldOfView(42);
  c->lens.clear = render::ClearMode::Color;
  c->lens.clearColor = {0.05f, 0.06f, 0.09f, 1};
}

// [SECTION] header

struct Header {
  GameObject* panel = nullptr;
  ui::Image* avatar = nullptr;
  ui::Text* name = nullptr;
  TCoin* wallet = nullptr;
  TextPrice* price = nullptr;
};

Header header(Scene& s, GameObject& c) {
  Header h;
  GameObject& p = panel(s, c, "Header", {{0.5f, 0}, {0, 0}, {1280, 104}, {0.5f, 0}}, Color{0.05f, 0.06f, 0.10f, 0.85f}, 0);
  h.panel = &p;
  GameObject& frame = panel(s, p, "AvatarFrame", {{0, 0.5f}, {64, 0}, {84, 84}}, colors::accent, 42);
  h.avatar = &image(s, frame, "Avatar", kAvatars[0], {{0.5f, 0.5f}, {0, 0}, {76, 76}});
  h.name = &text(s, p, "UserName", "", {{0, 0.5f}, {270, 0}, {280, 60}}, 32, colors::text, ui::TextAlign::Left);
  text(s, p, "Title", tx("common.Garage"), {{0.5f, 0.5f}, {0, 0}, {260, 70}}, 44, colors::muted);
  h.wallet = &wallet(s, p);
  h.price = h.wallet->gameObject().AddComponent<TextPrice>();
  return h;
}

}  // namespace

void buildGarageScene(Scene& s) {
  Engine& engine = s.engine();
  const content::CarTable& table = content::builtinCars();
  ensureCarTemplates(engine.resources(), table);
  showroom(s);
  GameObject& spawnPoint = s.create("SpawnPoint");
  spawnPoint.transform.localPosition = {0, 0.12f, 0};
  auto* turntable = spawnPoint.AddComponent<Turntable>();
  turntable->angle = -30;
  spawnPoint.transform.localRotation = quatFromEuler({0, turntable->angle, 0});

  GameObject& c = canvas(s);
  Header h = header(s, c);

  // controllers on objects that stay active, so they start with the scene
  GameObject& managerObj = s.create("UiManager");
  auto* ui = managerObj.AddComponent<UiManager>();
  auto* sound = managerObj.AddComponent<AudioSource>();
  ui->Player = sound;
  ui->OpenSound = audio::makeWhoosh();
  ui->BackSound = audio::makeWhoosh();
  ui->Header = h.panel;
  ui->UserName = h.name;
  ui->Avatar = h.avatar;
  ui->Avatars = kAvatars;

  // [SECTION] the insufficient-funds panel, shared by the roster and both shops
  GameObject& shop = panel(s, c, "Shop", {{0.5f, 0.5f}, {0, 0}, {560, 260}}, colors::panel, 24);
  text(s, shop, "Text", tx("garage.NoMoney"), {{0.5f, 0.3f}, {0, 0}, {500, 60}}, 34, colors::coin);
  ui::Button& shopOk = button(s, shop, "Btn_Ok", tx("garage.Ok"), {{0.5f, 0.75f}, {0, 0}, {220, 70}});
  shopOk.onClick.addListener([&shop](const Value&) { shop.SetActive(false); });
  h.price->Shop = &shop;
  h.price->Player = sound;
  h.price->BuySound = audio::makeCoin();
  // the gem chime is the coin chime a fifth higher, so the two purchases sound apart
  auto gemChime = std::make_shared<audio::Clip>(*audio::makeCoin());
  gemChime->name = "GemCoin";
  gemChime->sampleRate = gemChime->sampleRate * 3 / 2;
  h.price->BuyGemSound = gemChime;
  h.price->FailSound = audio::makeFail();

  // [SECTION] main menu
  GameObject& mainMenu = panel(s, c, "MainMenu", {{0.5f, 1}, {0, -24}, {1240, 130}, {0.5f, 1}}, Color{0, 0, 0, 0}, 0);
  struct MenuEntry {
    const char* name;
    std::string label;
    const char* icon;
    const char* op;
  };
  const MenuEntry entries[] = {{"Btn_CarBuy", tx("garage.BuyCar"), "car", "Btn_CarBuy"},
                               {"Btn_Tuning", tx("garage.Tuning"), "gear", "OpenTuningShop"},
                               {"Btn_AfterMarket", tx("garage.Parts"), "plus", "OpenAfterMarket"},
                               {"Btn_CarCustom", tx("garage.Workshop"), "star", "Btn_CarCustom"},
                               {"Btn_ScreenShot", tx("garage.Photo"), "check", "OpenScreenShot"},
                               {"Btn_Drive", tx("common.Drive"), "play", "StartG"}};
  std::vector<ui::Button*> menuButtons;
  for (int i = 0; i < 6; ++i) {
    const MenuEntry& e = entries[i];
    ui::Button& b = button(s, mainMenu, e.name, "", {{0, 0.5f}, {106.0f + i * 206.0f, 0}, {190, 120}},
                           i == 5 ? colors::accent : colors::panelLight);
    image(s, b.gameObject(), "Icon", e.icon, {{0.5f, 0.32f}, {0, 0}, {52, 52}});
    text(s, b.gameObject(), "Text", e.label, {{0.5f, 0.78f}, {0, 0}, {180, 40}}, 26);
    b.onClick.bind(*ui, e.op);
    menuButtons.push_back(&b);
  }
  ui::Button& exitBtn = button(s, c, "Btn_Exit", "", {{1, 0}, {-440, 20}, {64, 64}, {1, 0}}, colors::panelLight);
  image(s, exitBtn.gameObject(), "Icon", "close", {{0.5f, 0.5f}, {0, 0}, {36, 36}});
  exitBtn.gameObject().setParent(h.panel);
  exitBtn.onClick.bind(*ui, "ExitGame");

  // [SECTION] roster
  GameObject& carBuy = panel(s, c, "CarBuy", stretch(), Color{0, 0, 0, 0}, 0);
  // The roster stays active with the scene (the shops work on its car while its panel is closed).
  GameObject& rosterObj = s.create("Roster");
  rosterObj.tag = "SelectPlayer";
  auto* roster = rosterObj.AddComponent<selectplayer>();
  roster->CarsName = table.roster();
  roster->SpawnPoint = &spawnPoint;
  roster->tcoin = h.wallet;
  roster->Player = sound;
  roster->ClickSound = audio::makeClick();
  ui::Button& left = button(s, carBuy, "Btn_Prev", "", {{0, 0.5f}, {90, 0}, {110, 110}}, colors::panelLight);
  image(s, left.gameObject(), "Icon", "arrow_left", {{0.5f, 0.5f}, {0, 0}, {60, 60}});
  ui::Button& right = button(s, carBuy, "Btn_Next", "", {{1, 0.5f}, {-90, 0}, {110, 110}}, colors::panelLight);
  image(s, right.gameObject(), "Icon", "arrow_right", {{0.5f, 0.5f}, {0, 0}, {60, 60}});
  left.onClick.bind(*roster, "prevcar");
  left.onClick.bind(*roster, "PlayClickSound");
  right.onClick.bind(*roster, "nextcar");
  right.onClick.bind(*roster, "PlayClickSound");
  // the covers lie over the arrows while a car is being changed
  GameObject& lockLeft = panel(s, carBuy, "LockLeft", {{0, 0.5f}, {90, 0}, {116, 116}}, Color{0.02f, 0.02f, 0.04f, 0.7f}, 18);
  image(s, lockLeft, "Icon", "lock", {{0.5f, 0.5f}, {0, 0}, {48, 48}});
  GameObject& lockRight = panel(s, carBuy, "LockRight", {{1, 0.5f}, {-90, 0}, {116, 116}}, Color{0.02f, 0.02f, 0.04f, 0.7f}, 18);
  image(s, lockRight, "Icon", "lock", {{0.5f, 0.5f}, {0, 0}, {48, 48}});
  show(lockLeft, false);
  show(lockRight, false);
  roster->LockLeft = &lockLeft;
  roster->LockRight = &lockRight;

  GameObject& info = panel(s, carBuy, "CarInfo", {{0.5f, 1}, {0, -24}, {760, 150}, {0.5f, 1}}, colors::panel, 24);
  GameObject& logoFrame = panel(s, info, "LogoFrame", {{0, 0.5f}, {80, 0}, {112, 112}}, colors::panelLight, 20);
  roster->CarLogo = &image(s, logoFrame, "CarLogo", "", {{0.5f, 0.5f}, {0, 0}, {96, 96}});
  roster->CarName = &text(s, info, "CarName", "", {{0, 0.3f}, {300, 0}, {320, 56}}, 40, colors::text, ui::TextAlign::Left);
  roster->CarPricetxt = &text(s, info, "CarPricetxt", "", {{0, 0.72f}, {330, 0}, {260, 50}}, 34, colors::coin, ui::TextAlign::Left);
  roster->PriceType = &image(s, info, "PriceType", "coin", {{0, 0.72f}, {176, 0}, {40, 40}});
  ui::Button& buy = button(s, info, "Btn_Buy", tx("garage.Buy"), {{1, 0.5f}, {-130, 0}, {220, 90}}, colors::green, 34);
  ui::Button& select = button(s, info, "Btn_Select", tx("garage.Select"), {{1, 0.5f}, {-130, 0}, {220, 90}}, colors::accent, 34);
  GameObject& selected = panel(s, info, "Selected", {{1, 0.5f}, {-130, 0}, {220, 90}}, colors::panelLight, 16);
  image(s, selected, "Icon", "check", {{0, 0.5f}, {36, 0}, {36, 36}});
  text(s, selected, "Text", tx("garage.Selected"), {{0.5f, 0.5f}, {18, 0}, {160, 50}}, 28, colors::green);
  buy.onClick.bind(*roster, "Buy");
  select.onClick.bind(*roster, "ItemSelected");
  roster->Btn_Buy = &buy.gameObject();
  roster->Btn_Select = &select.gameObject();
  roster->Selected = &selected;
  show(buy.gameObject(), false);
  show(select.gameObject(), false);
  show(selected, false);
  // Back from the roster also takes the turntable back to the selected car, so the shops never
  // work on a car the player only looked at.
  GameObject& rosterBack = closeButton(s, carBuy, *ui, "Btn_Back");
  rosterBack.GetComponent<ui::Button>()->onClick.bind(*roster, "BackToSelected");
  rosterBack.GetComponent<ui::RectTransform>()->position = {20, 124};

  // [SECTION] tuning shop
  GameObject& tuningShop = panel(s, c, "TuningShop", {{1, 0.5f}, {-20, 52}, {600, 600}, {1, 0.5f}}, colors::panel, 24);
  auto* tuning = tuningShop.AddComponent<Tuning>();
  roster->TuningS = tuning;
  tuning->CarP = roster;
  tuning->coin = h.wallet;
  tuning->PriceTXT = h.wallet;
  tuning->Shop = &shop;
  tuning->Player = sound;
  tuning->BuySound = audio::makeCoin();
  tuning->Wrench = audio::makeClick();
  tuning->FaildSound = audio::makeFail();
  tuning->TurboPrice = table.shop.turbo;
  tuning->NosPrice = table.shop.nos;
  tuning->FlamePrice = table.shop.flame;
  tuning->PenuPrice = table.shop.penumatic;
  tuning->SmokePrice = table.shop.smoke;
  roster->CarNameDyno = &text(s, tuningShop, "CarNameDyno", "", {{0.5f, 0}, {0, 56}, {400, 50}}, 36, colors::accent);
  struct UpgradeRow {
    const char* name;
    std::string label;
    const char* op;
    float barMax;
  };
  // bar ranges: the roster's highest figures with every level bought fit inside
  const UpgradeRow rows[] = {{"Engine", tx("garage.Engine"), "TuningEngine", 9000},
                             {"Brake", tx("garage.Brake"), "TuningBrake", 6000},
                             {"Speed", tx("garage.TopSpeed"), "TuningSpeed", 350}};
  for (int i = 0; i < 3; ++i) {
    const UpgradeRow& r = rows[i];
    const float y = 140.0f + i * 74.0f;
    text(s, tuningShop, std::string(r.name) + "Label", r.label, {{1, 0}, {-70, y}, {120, 44}}, 28, colors::text, ui::TextAlign::Right);
    ui::Slider& bar = slider(s, tuningShop, std::string(r.name) + "Bar", {{0.5f, 0}, {10, y}, {260, 18}}, 0, r.barMax, 0);
    bar.interactable = false;
    ui::Button& up = button(s, tuningShop, std::string("Btn_") + r.name, "", {{0, 0}, {100, y}, {160, 60}}, colors::green);
    text(s, up.gameObject(), "Label", tx("garage.Upgrade"), {{0.5f, 0.5f}, {-36, 0}, {80, 40}}, 24);
    ui::Text& price = text(s, up.gameObject(), std::string(r.name) + "PriceTxt", "", {{0.5f, 0.5f}, {34, 0}, {80, 40}}, 24, colors::coin);
    GameObject& tuned = panel(s, up.gameObject(), std::string(r.name) + "Tuned", stretch(), colors::panelLight, 16);
    text(s, tuned, "Text", tx("garage.FullyTuned"), stretch(), 26, colors::accent);
    show(tuned, false);
    up.onClick.bind(*tuning, r.op);
    if (i == 0) {
      tuning->EnginePower = &bar;
      tuning->EnginePriceTxt = &price;
      tuning->EngineTuned = &tuned;
    } else if (i == 1) {
      tuning->Braak = &bar;
      tuning->BrakePriceTxt = &price;
      tuning->BrakeTuned = &tuned;
    } else {
      tuning->MaxSpeed = &bar;
      tuning->SpeedPriceTxt = &price;
      tuning->SpeedTuned = &tuned;
    }
  }
  text(s, tuningShop, "KitsTitle", tx("garage.Kits"), {{0.5f, 0}, {0, 360}, {300, 44}}, 30, colors::accent);
  struct KitRow {
    const char* name;
    std::string label;
    const char* op;
    int price;
    GameObject** tex;
    GameObject** texPrice;
  };
  const KitRow kits[] = {
      {"Turbo", tx("garage.Turbo"), "SetTurboCharger", table.shop.turbo, &tuning->TurboTex, &tuning->TurboTexPrice},
      {"Nos", tx("garage.Nos"), "SetNOSByToggle", table.shop.nos, &tuning->NosTex, &tuning->NosTexPrice},
      {"Exhaust", tx("garage.Flame"), "SetExhaustFlameByToggle", table.shop.flame, &tuning->ExhaustTex, &tuning->ExhaustTexPrice},
      {"Penu", tx("garage.Penu"), "SetPenumatic", table.shop.penumatic, &tuning->PenuTex, &tuning->PenuTexPrice},
      {"Smoke", tx("garage.Smoke"), "SetSmoke", table.shop.smoke, &tuning->SmokeTex, &tuning->SmokeTexPrice}};
  for (int i = 0; i < 5; ++i) {
    const KitRow& k = kits[i];
    const float x = 64.0f + i * 118.0f;
    GameObject& cell = panel(s, tuningShop, std::string(k.name) + "Kit", {{0, 0}, {x, 470}, {108, 150}}, colors::panelLight, 16);
    text(s, cell, "Label", k.label, {{0.5f, 0}, {0, 28}, {104, 40}}, 24);
    // the price object is the kit's buy button: once the kit is installed it is hidden
    ui::Button& buyKit = button(s, cell, std::string(k.name) + "TexPrice", "", {{0.5f, 1}, {0, -44}, {96, 60}}, colors::green);
    image(s, buyKit.gameObject(), "Coin", "coin", {{0, 0.5f}, {18, 0}, {24, 24}});
    text(s, buyKit.gameObject(), "Price", std::to_string(k.price), {{0.5f, 0.5f}, {12, 0}, {64, 40}}, 22, colors::coin);
    buyKit.onClick.bind(*tuning, k.op);
    ui::Text& inst = text(s, cell, std::string(k.name) + "Tex", tx("garage.Installed"), {{0.5f, 1}, {0, -44}, {100, 50}}, 22, colors::green);
    show(inst.gameObject(), false);
    *k.tex = &inst.gameObject();
    *k.texPrice = &buyKit.gameObject();
  }
  // the result dialog: yellow when refused at a cap, green when a kit was installed
  GameObject& dialog = panel(s, c, "Sucsess", {{0.5f, 0.5f}, {0, 0}, {620, 300}}, Color::white(), 24);
  tuning->Sucsess = &dialog;
  tuning->Background = dialog.GetComponent<ui::Image>();
  tuning->HeaderDialog = &text(s, dialog, "HeaderDialog", "", {{0.5f, 0.22f}, {0, 0}, {560, 60}}, 36, Color::black());
  tuning->SucsessDialog = &text(s, dialog, "SucsessDialog", "", {{0.5f, 0.5f}, {0, 0}, {560, 60}}, 30, Color{0.1f, 0.1f, 0.1f, 1});
  ui::Button& dialogOk = button(s, dialog, "Btn_Ok", tx("garage.Ok"), {{0.5f, 0.8f}, {0, 0}, {200, 64}}, colors::panel);
  dialogOk.onClick.addListener([&dialog](const Value&) { dialog.SetActive(false); });
  show(dialog, false);
  closeButton(s, tuningShop, *ui, "Btn_Back");
  // the labels are right only after both refreshes: the menu button runs them as it opens the shop
  menuButtons[1]->onClick.bind(*tuning, "check");
  menuButtons[1]->onClick.bind(*tuning, "CheckEnginTuning");

  // [SECTION] aftermarket shop
  GameObject& afterPanel = panel(s, c, "AfterMarket", {{1, 0.5f}, {-20, 52}, {640, 600}, {1, 0.5f}}, colors::panel, 24);
  auto* after = afterPanel.AddComponent<AfterMarket>();
  ui->aftermarket = after;
  after->Shop = &shop;
  after->coin = h.wallet;
  after->PriceTXT = h.wallet;
  after->tuning = tuning;
  after->Player = sound;
  after->Wrench = audio::makeClick();
  after->FaildSound = audio::makeFail();
  struct PartRow {
    const char* key;
    std::string label;
    const char* op;
    int32_t* price;
    std::vector<GameObject*>* row;
  };
  const PartRow parts[] = {{"Headers", tx("garage.Headers"), "BuyHeaders", &after->HeadersPrice, &after->headersBtn},
                           {"Block", tx("garage.Block"), "BuyBlock", &after->BlockPrice, &after->blockBtn},
                           {"KitMakesh", tx("garage.KitMakesh"), "BuyKitMakesh", &after->KitMakeshPrice, &after->kitMakeshBtn},
                           {"PortC", tx("garage.PortC"), "BuyPortc", &after->PortCPrice, &after->portcylinder},
                           {"ExhaustSystem", tx("garage.Exhaust"), "BuyExhaust", &after->ExhaustPrice, &after->exhaust},
                           {"Poli", tx("garage.Poli"), "BuyPoli", &after->PoliPrice, &after->poli}};
  for (int i = 0; i < 6; ++i) {
    const PartRow& p = parts[i];
    const content::ShopPrices::Part* data = table.shop.part(p.key);
    *p.price = data ? data->unitPrice : 500;
    const int length = data ? data->rowLength : 5;
    const float y = 120.0f + i * 78.0f;
    text(s, afterPanel, std::string(p.key) + "Label", p.label, {{1, 0}, {-90, y}, {170, 44}}, 26, colors::text, ui::TextAlign::Right);
    text(s, afterPanel, std::string(p.key) + "Unit", std::to_string(*p.price), {{1, 0}, {-200, y}, {70, 40}}, 22, colors::coin);
    for (int lvl = 0; lvl < length; ++lvl) {
      ui::Button& b = button(s, afterPanel, std::string(p.key) + "Btn" + std::to_string(lvl), std::to_string(lvl),
                             {{0, 0}, {60.0f + lvl * 74.0f, y}, {64, 60}}, Color{1, 0, 0, 1}, 28);
      b.onClick.bind(*after, p.op, Value(lvl));
      p.row->push_back(&b.gameObject());
    }
  }
  closeButton(s, afterPanel, *ui, "Btn_Back");

  // [SECTION] drive start panel
  GameObject& startGame = panel(s, c, "StartGame", {{0.5f, 1}, {0, -40}, {620, 250}, {0.5f, 1}}, colors::panel, 24);
  text(s, startGame, "TrafficLabel", tx("garage.Traffic"), {{0.5f, 0}, {0, 40}, {500, 44}}, 26, colors::muted);
  ui::Slider& traffic = slider(s, startGame, "TrafficSlider", {{0.5f, 0}, {0, 86}, {440, 22}}, 0, 20, 5);
  traffic.onValueChanged.bind(*ui, "SetTrafficNum");
  ui::Button& toCity = button(s, startGame, "Btn_City", tx("common.StartDrive"), {{0.5f, 1}, {0, -64}, {440, 84}});
  toCity.onClick.bind(*ui, "LoadScene", Value(2));
  closeButton(s, startGame, *ui, "Btn_Back");

  // [SECTION] later panels: the workshop and photo mode (their content comes with their features)
  GameObject& customShop = panel(s, c, "CustomShop", {{0.5f, 0.5f}, {0, 40}, {600, 300}}, colors::panel, 24);
  text(s, customShop, "Title", tx("garage.Workshop"), {{0.5f, 0.3f}, {0, 0}, {400, 60}}, 40, colors::accent);
  text(s, customShop, "Soon", tx("garage.Soon"), {{0.5f, 0.6f}, {0, 0}, {400, 50}}, 30, colors::muted);
  closeButton(s, customShop, *ui, "Btn_Back");
  GameObject& customStart = s.create("CustomStart", &customShop);
  GameObject& screenShot = panel(s, c, "ScreenShot", {{0.5f, 1}, {0, -30}, {520, 140}, {0.5f, 1}}, colors::panel, 24);
  text(s, screenShot, "Title", tx("garage.Photo"), {{0.5f, 0.5f}, {30, 0}, {300, 60}}, 36, colors::accent);
  closeButton(s, screenShot, *ui, "Btn_Back");
  GameObject& customCamera = s.create("CustomCamera");
  customCamera.transform.localPosition = {3.5f, 1.6f, 5.0f};
  customCamera.transform.lookAt({0, 0.7f, 0});
  show(customCamera, false);

  // [SECTION] profile panel and welcome panel
  GameObject& profileObj = s.create("Profile");
  auto* profile = profileObj.AddComponent<ChangeProfile>();
  profile->Avatars = kAvatars;
  profile->selectplayer = roster;
  ui->changeProfile = profile;
  GameObject& profilePanel = panel(s, c, "ProfilePanel", {{0.5f, 0.5f}, {0, 40}, {640, 420}}, colors::panel, 24);
  text(s, profilePanel, "Title", tx("garage.Profile"), {{0.5f, 0}, {0, 40}, {300, 50}}, 36, colors::accent);
  profile->Avatar = &image(s, profilePanel, "Avatar", kAvatars[0], {{0.5f, 0}, {0, 140}, {120, 120}});
  ui::Button& pPrev = button(s, profilePanel, "Btn_PrvAvatar", "", {{0.5f, 0}, {-120, 140}, {64, 64}}, colors::panelLight);
  image(s, pPrev.gameObject(), "Icon", "arrow_left", stretch(8));
  ui::Button& pNext = button(s, profilePanel, "Btn_NxtAvatar", "", {{0.5f, 0}, {120, 140}, {64, 64}}, colors::panelLight);
  image(s, pNext.gameObject(), "Icon", "arrow_right", stretch(8));
  pPrev.onClick.bind(*profile, "PrvAvatar");
  pNext.onClick.bind(*profile, "NxtAvatar");
  button(s, profilePanel, "Btn_ChangeAvatar", tx("garage.SaveAvatar"), {{0.5f, 0}, {220, 140}, {150, 56}}, colors::green, 24)
      .onClick.bind(*profile, "ChangeAvatar");
  profile->Username = &text(s, profilePanel, "Username", "", {{0.5f, 0}, {0, 240}, {500, 50}}, 32);
  GameObject& nameField = panel(s, profilePanel, "UserNameField", {{0.5f, 0}, {-80, 320}, {340, 60}}, colors::panelLight, 12);
  profile->UserName = nameField.AddComponent<ui::InputField>();
  profile->UserName->placeholder = tx("garage.NameHint");
  profile->UserName->characterLimit = 20;
  button(s, profilePanel, "Btn_ChangeUserName", tx("garage.SaveName"), {{0.5f, 0}, {190, 320}, {150, 60}}, colors::green, 24)
      .onClick.bind(*profile, "ChangeUserName");
  ui::Button& profileClose = button(s, profilePanel, "Btn_Close", "", {{1, 0}, {-20, 20}, {60, 60}, {1, 0}}, colors::panelLight);
  image(s, profileClose.gameObject(), "Icon", "close", stretch(10));
  profileClose.onClick.addListener([&profilePanel](const Value&) { profilePanel.SetActive(false); });
  show(profilePanel, false);
  // the header's avatar opens the profile panel
  auto* avatarBtn = h.avatar->gameObject().parent()->AddComponent<ui::Button>();
  avatarBtn->onClick.addListener([&profilePanel](const Value&) { profilePanel.SetActive(true); });

  GameObject& welcome = panel(s, c, "Welcome", {{0.5f, 0.5f}, {0, 30}, {680, 500}}, colors::panel, 28);
  text(s, welcome, "Title", tx("garage.Welcome"), {{0.5f, 0}, {0, 50}, {500, 64}}, 44, colors::accent);
  text(s, welcome, "Body", tx("garage.WelcomeBody"), {{0.5f, 0}, {0, 110}, {620, 44}}, 26, colors::muted);
  profile->AvatarF = &image(s, welcome, "AvatarF", kAvatars[0], {{0.5f, 0}, {0, 210}, {120, 120}});
  ui::Button& wPrev = button(s, welcome, "Btn_PrvAvatar", "", {{0.5f, 0}, {-130, 210}, {70, 70}}, colors::panelLight);
  image(s, wPrev.gameObject(), "Icon", "arrow_left", stretch(8));
  ui::Button& wNext = button(s, welcome, "Btn_NxtAvatar", "", {{0.5f, 0}, {130, 210}, {70, 70}}, colors::panelLight);
  image(s, wNext.gameObject(), "Icon", "arrow_right", stretch(8));
  wPrev.onClick.bind(*profile, "PrvAvatar");
  wNext.onClick.bind(*profile, "NxtAvatar");
  GameObject& typed = panel(s, welcome, "UsernameB", {{0.5f, 0}, {0, 320}, {420, 64}}, colors::panelLight, 12);
  ui->UsernameB = typed.AddComponent<ui::InputField>();
  ui->UsernameB->placeholder = tx("garage.NameHint");
  ui->UsernameB->characterLimit = 20;
  ui->Errortxt = &text(s, welcome, "Errortxt", tx("garage.NameMissing"), {{0.5f, 0}, {0, 372}, {500, 36}}, 24, colors::red);
  show(ui->Errortxt->gameObject(), false);
  button(s, welcome, "Btn_Confirm", tx("garage.Confirm"), {{0.5f, 1}, {0, -54}, {260, 72}}, colors::green, 32).onClick.bind(*ui, "setNameAvt");

  // [SECTION] notices, start overlay, loading
  GameObject& mostBuy = panel(s, c, "MostBuyCar", {{0.5f, 0.5f}, {0, 0}, {620, 240}}, colors::panel, 24);
  text(s, mostBuy, "Text", tx("garage.MostBuyCar"), {{0.5f, 0.32f}, {0, 0}, {580, 60}}, 30, colors::coin);
  button(s, mostBuy, "Btn_Ok", tx("garage.Ok"), {{0.5f, 0.75f}, {0, 0}, {200, 64}})
      .onClick.addListener([&mostBuy](const Value&) { mostBuy.SetActive(false); });
  GameObject& startPanel = panel(s, c, "StartPanel", stretch(), Color{0.04f, 0.05f, 0.09f, 1}, 0);
  show(startPanel, false);
  LoadingPanel lp = loadingPanel(s, c);

  ui->MainMenu = &mainMenu;
  ui->CarBuy = &carBuy;
  ui->CustomShop = &customShop;
  ui->TuningShop = &tuningShop;
  ui->AfterMarket = &afterPanel;
  ui->ScreenShot = &screenShot;
  ui->StartGame = &startGame;
  ui->Welcome = &welcome;
  ui->MostBuyCar = &mostBuy;
  ui->StartPanel = &startPanel;
  ui->CustomStart = &customStart;
  ui->_customCamera = &customCamera;
  ui->Loading = lp.panel;
  ui->LoadingBar = lp.bar;
  // Every panel starts hidden; the menu opens the welcome flow or the main menu when it starts.
  for (GameObject* p : {&mainMenu, &carBuy, &customShop, &tuningShop, &afterPanel, &screenShot, &startGame, &welcome, &mostBuy, &shop})
    show(*p, false);
}

}  // namespace kb
