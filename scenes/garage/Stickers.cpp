// The sticker shop: its open button "StickerBtn" in the workshop and, over the whole screen while
// it is open, the shop "StickerShop" (tagged "StickerPanel"): the layer choice, the catalogue's
// three tabs on the left, the car's added stickers with the bill and the buy button on the right,
// the placing panel (scale, turn, add) at the bottom, and the camera that looks at the car from
// the side, the front or the back. The turntable stands still while the shop is open, so the car
// keeps still under the player's finger.
#include <string>

#include "core/FirstScene.h"
#include "core/TextPrice.h"
#include "customization/stickers/BuySticker.h"
#include "customization/stickers/StickerCatalogue.h"
#include "garage/Turntable.h"
#include "platform/audio/Generated.h"
#include "platform/graphics/Animation.h"
#include "platform/graphics/Components.h"
#include "platform/sound/AudioSource.h"
#include "scenes/garage/Garage.h"
#include "scenes/Texts.h"

namespace kb::build::garage {
namespace {

// The sticker camera's views of the car on the stopped turntable (the car faces +Z).
struct View {
  const char* state;
  const char* label;
  Vec3 eye, target;
};
const View kViews[] = {{"GlassLeft", "stickers.Left", {-7.2f, 2.2f, 0.0f}, {0, 0.8f, 0.0f}},
                       {"Right", "stickers.Right", {7.2f, 2.2f, 0.0f}, {0, 0.8f, 0.0f}},
                       {"Front", "stickers.Front", {0.4f, 4.8f, 7.6f}, {0, 0.9f, 0.6f}},
                       {"Back", "stickers.Back", {-0.4f, 4.4f, -8.0f}, {0, 0.9f, -0.6f}}};

AnimatorComponent& stickerCamera(Scene& s) {
  GameObject& cam = s.create("StickerCamera");
  auto* c = cam.AddComponent<Camera>();
  c->setFieldOfView(46);
  c->depth = 5;  // over the showroom's and the workshop's cameras while the shop is open
  c->lens.clear = render::ClearMode::Color;
  c->lens.clearColor = {0.05f, 0.06f, 0.09f, 1};
  auto* anim = cam.AddComponent<AnimatorComponent>();
  for (const View& v : kViews) {
    const glm::mat4 pose = render::lookAtPose(v.eye, v.target);
    render::Track t;
    t.position.push_back({0.0f, v.eye});
    t.rotation.push_back({0.0f, glm::normalize(glm::quat_cast(glm::mat3(pose)))});
    anim->animator.addState({v.state, render::AnimClip{v.state, 0.1f, false, {t}}, 1.0f});
  }
  cam.transform.localPosition = kViews[0].eye;
  cam.transform.lookAt(kViews[0].target);
  cam.SetActive(false);
  return *anim;
}

GameObject& area(Scene& s, GameObject& parent, const std::string& name, const Rect& r) {
  GameObject& o = s.create(name, &parent);
  rect(o, r);
  return o;
}

}  // namespace

void stickers(Garage& g, GameObject& workshop) {
  Scene& s = g.s;
  const stickers::StickerCatalogue& cat = stickers::builtinStickers();
  // the catalogue the car's sticker list reads when it starts
  s.create("GManager").AddComponent<GManager>()->_stickerNames = cat.names();

  GameObject& shop = area(s, g.canvas, "StickerShop", stretch());
  shop.tag = "StickerPanel";
  auto* buy = shop.AddComponent<BuySticker>();
  buy->_layerBody = stickers::kLayerBody;
  buy->_layerGlass = stickers::kLayerGlass;
  buy->_layerMask = stickers::kLayerBody;
  buy->_stickerPnl = &shop;
  buy->_customizeBtn = &workshop;
  buy->PriceTXT = g.header.wallet;
  buy->_tpsCam = s.find("GarageCamera");
  buy->_camAnimator = &stickerCamera(s);
  buy->_camera = buy->_camAnimator->gameObject().GetComponent<Camera>();
  buy->listColumns = 2;
  buy->listCell = {140, 60};

  text(s, shop, "Title", tx("stickers.Title"), {{0.5f, 0}, {0, 120}, {300, 50}}, 36, colors::accent);
  GameObject& close = closeButton(s, shop, *buy, "Close");
  close.transform.localPosition = Vec3(0.0f);
  if (auto* rt = close.GetComponent<ui::RectTransform>()) rt->position = {20, 110};
  close.GetComponent<ui::Button>()->onClick.bind(*buy, "CameraMode", Value(false));

  // [SECTION] the layer: body or glass
  GameObject& layers = area(s, shop, "Layers", {{0.5f, 0}, {0, 176}, {320, 52}});
  ui::Button& body = button(s, layers, "BodyLayer", tx("stickers.Body"), {{0, 0.5f}, {80, 0}, {150, 48}}, colors::accent, 24);
  ui::Button& glass = button(s, layers, "GlassLayer", tx("stickers.Glass"), {{1, 0.5f}, {-80, 0}, {150, 48}}, colors::panelLight, 24);
  body.onClick.bind(*buy, "ChangeLayer", Value(true));
  glass.onClick.bind(*buy, "ChangeLayer", Value(false));
  buy->_bodyLayerBtn = &body.gameObject();
  buy->_glassLayerBtn = &glass.gameObject();
  auto* bodyImg = body.gameObject().GetComponent<ui::Image>();
  auto* glassImg = glass.gameObject().GetComponent<ui::Image>();
  body.onClick.addListener([bodyImg, glassImg](const Value&) {
    bodyImg->color = colors::accent;
    glassImg->color = colors::panelLight;
  });
  glass.onClick.addListener([bodyImg, glassImg](const Value&) {
    glassImg->color = colors::accent;
    bodyImg->color = colors::panelLight;
  });

  // [SECTION] the catalogue, one tab per category
  GameObject& select = panel(s, shop, "SelectSticker", {{0, 0.5f}, {175, 60}, {310, 500}}, colors::panel, 18);
  buy->_selectStickerPnl = &select;
  const char* tabs[] = {"stickers.Shapes", "stickers.Numbers", "stickers.Words"};
  for (int c = 0; c < 3; ++c) {
    GameObject& pnl = area(s, select, std::string("Category") + std::to_string(c), {{0.5f, 0}, {0, 290}, {290, 420}});
    buy->_catPnls.push_back(&pnl);
    ui::Button& tab = button(s, select, std::string("Tab") + std::to_string(c), tx(tabs[c]), {{0, 0}, {55.0f + 100.0f * c, 40}, {94, 50}},
                             colors::panelLight, 20);
    tab.onClick.bind(*buy, "OpenCat", Value(&pnl));
  }
  std::vector<int> perCategory(3, 0);
  for (size_t k = 0; k < cat.stickers.size(); ++k) {
    const stickers::StickerInfo& info = cat.stickers[k];
    const int c = std::clamp(info.category, 0, 2);
    const int n = perCategory[static_cast<size_t>(c)]++;
    const Color tint{info.color.r * 0.55f + 0.05f, info.color.g * 0.55f + 0.05f, info.color.b * 0.55f + 0.05f, 0.95f};
    ui::Button& b = button(s, *buy->_catPnls[static_cast<size_t>(c)], info.name, info.title,
                           {{0, 0}, {72.0f + 146.0f * static_cast<float>(n % 2), 32.0f + 64.0f * static_cast<float>(n / 2)}, {138, 56}}, tint, 22);
    b.onClick.bind(*buy, "SpawnSticker", Value(static_cast<int32_t>(k)));
  }

  // [SECTION] the car's stickers, the bill and the buy button
  GameObject& added = panel(s, shop, "AddSticker", {{1, 0.5f}, {-175, 60}, {310, 500}}, colors::panel, 18);
  buy->_addStickerPnl = &added;
  text(s, added, "Title", tx("stickers.Added"), {{0.5f, 0}, {0, 30}, {290, 40}}, 24, colors::muted);
  buy->_addedStickersPnl = &area(s, added, "AddedStickers", {{0.5f, 0}, {0, 200}, {290, 300}});
  ui::Button& again = button(s, added, "NewSticker", tx("stickers.New"), {{0.5f, 1}, {-72, -140}, {138, 50}}, colors::panelLight, 20);
  again.onClick.addListener([&select](const Value&) { select.SetActive(true); });
  ui::Button& clear = button(s, added, "DeleteAllBtn", tx("stickers.DeleteAll"), {{0.5f, 1}, {72, -140}, {138, 50}}, colors::red, 20);
  clear.onClick.bind(*buy, "DeleteAll");
  GameObject& bill = area(s, added, "Bill", {{0.5f, 1}, {0, -90}, {290, 40}});
  auto* price = bill.AddComponent<TextPrice>();
  price->Price = &text(s, bill, "Price", "0", {{0.5f, 0.5f}, {20, 0}, {120, 40}}, 28, colors::coin);
  price->PriceType = &image(s, bill, "PriceType", "coin", {{0.5f, 0.5f}, {-50, 0}, {34, 34}});
  text(s, bill, "Label", tx("stickers.Bill"), {{0, 0.5f}, {50, 0}, {90, 40}}, 22, colors::muted);
  price->Shop = g.fundsNotice;
  price->Player = g.sound;
  price->BuySound = audio::makeCoin();
  price->FailSound = audio::makeFail();
  buy->_priceTXT = price;
  ui::Button& pay = button(s, added, "BuyStickersBtn", tx("stickers.Buy"), {{0.5f, 1}, {0, -38}, {280, 54}}, colors::green, 26);
  pay.onClick.bind(*buy, "BuyStickers");

  // [SECTION] placing: scale, turn, add (a new sticker) or done (an edited one)
  GameObject& edit = panel(s, shop, "EditSticker", {{0.5f, 1}, {0, -88}, {600, 160}}, colors::panel, 18);
  buy->_editStickerPnl = &edit;
  text(s, edit, "Hint", tx("stickers.Hint"), {{0.5f, 0}, {0, 24}, {560, 34}}, 22, colors::muted);
  text(s, edit, "ScaleLabel", tx("stickers.Scale"), {{0, 0}, {530, 72}, {100, 34}}, 22, colors::text);
  ui::Slider& scale = slider(s, edit, "ScaleSlider", {{0, 0}, {340, 72}, {260, 26}}, 0.15f, 1.2f, 0.5f);
  scale.onValueChanged.bind(*buy, "Rescale");
  text(s, edit, "RotateLabel", tx("stickers.Rotate"), {{0, 0}, {530, 122}, {100, 34}}, 22, colors::text);
  ui::Slider& turn = slider(s, edit, "RotateSlider", {{0, 0}, {340, 122}, {260, 26}}, -180.0f, 180.0f, 0.0f);
  turn.onValueChanged.bind(*buy, "Rotate");
  ui::Button& add = button(s, edit, "AddBtn", tx("stickers.Add"), {{0, 0}, {100, 100}, {150, 60}}, colors::green, 26);
  add.onClick.bind(*buy, "AddSticker");
  buy->_addBtn = &add.gameObject();
  ui::Button& done = button(s, edit, "DoneBtn", tx("stickers.Done"), {{0, 0}, {100, 100}, {150, 60}}, colors::accent, 26);
  done.onClick.bind(*buy, "CloseEdit");
  buy->_editstickerbtn = &done.gameObject();
  buy->_scaleSlider = &scale;
  buy->_rotateSlider = &turn;

  // [SECTION] the notice of a car that carries all the stickers it can
  GameObject& full = panel(s, shop, "StickerLimit", {{0.5f, 0.5f}, {0, 0}, {620, 240}}, colors::panel, 24);
  text(s, full, "Text", tx("stickers.Full"), {{0.5f, 0.32f}, {0, 0}, {580, 90}}, 28, colors::coin);
  button(s, full, "Btn_Ok", tx("garage.Ok"), {{0.5f, 0.78f}, {0, 0}, {200, 64}}).onClick.addListener([&full](const Value&) {
    full.SetActive(false);
  });
  show(full, false);
  buy->_fullPnl = &full;

  // [SECTION] the views
  GameObject& views = area(s, shop, "Views", {{0.5f, 1}, {0, -200}, {440, 50}});
  for (size_t k = 0; k < std::size(kViews); ++k) {
    ui::Button& v = button(s, views, std::string("View") + kViews[k].state, tx(kViews[k].label),
                           {{0, 0.5f}, {55.0f + 110.0f * static_cast<float>(k), 0}, {100, 44}}, colors::panelLight, 20);
    v.onClick.bind(*buy->_camAnimator, "Play", Value(std::string(kViews[k].state)));
  }
  buy->pointerBlockers = {&select, &added, &edit, &views, &layers, &close, &full, g.header.panel};

  // [SECTION] the open button in the workshop
  // a cell of the workshop's grid of slot buttons when it has one, else a button of its own
  GameObject* grid = workshop.findChild("MainButtons");
  ui::Button& open = grid ? button(s, *grid, "StickerBtn", tx("stickers.Sticker"), {{0, 0}, {0, 0}, {122, 50}, {0, 0}}, colors::accent, 21)
                          : button(s, workshop, "StickerBtn", tx("stickers.Sticker"), {{0.5f, 1}, {0, -52}, {220, 60}}, colors::accent, 26);
  open.onClick.addListener([&shop, &select, &added, &edit, &workshop](const Value&) {
    workshop.SetActive(false);
    shop.SetActive(true);
    select.SetActive(true);
    added.SetActive(true);
    edit.SetActive(false);
  });
  open.onClick.bind(*buy, "ChangeLayer", Value(true));
  open.onClick.bind(*buy, "CameraMode", Value(true));
  open.onClick.bind(*buy, "OpenCat", Value(buy->_catPnls.front()));
  open.onClick.bind(*buy, "RefreshData");
  Turntable* table = g.spawnPoint ? g.spawnPoint->GetComponent<Turntable>() : nullptr;
  if (table) {
    const float speed = table->degreesPerSecond;
    open.onClick.addListener([table](const Value&) {
      table->degreesPerSecond = 0.0f;
      table->angle = 0.0f;
      table->gameObject().transform.localRotation = Quat(1, 0, 0, 0);
    });
    close.GetComponent<ui::Button>()->onClick.addListener([table, speed](const Value&) { table->degreesPerSecond = speed; });
  }
  shop.SetActive(false);
}

}  // namespace kb::build::garage
