// The workshop ("CustomShop"): the car stays in view in the middle of the screen while the slot
// buttons ("MainButtons") stand in a grid on the right; each opens its catalogue, the paint panel
// with the picker, the suspension panel with the spacer sliders and the two paid saves, the
// light-colour, smoke-colour, plate-text and trunk panels. Its own camera rig glides round the car
// as the player drags, and an interior camera sits at the driver's eyes.
//
// The slot catalogues and their buttons come from the catalogue builder and the sticker panel
// from the sticker builder, both called on the object this returns; the workshop finds them by
// name. "MainButtons" lays its shown children out in order, so the sticker's "StickerBtn" takes
// the next free cell wherever it is added.
#include <string>
#include <vector>

#include "core/StoredKeys.h"
#include "core/TCoin.h"
#include "core/TextPrice.h"
#include "customization/plates/PlateChanger.h"
#include "customization/workshop/CameraMovment.h"
#include "customization/workshop/CustomizePanel.h"
#include "customization/workshop/WheelTransformSlider.h"
#include "garage/UiManager.h"
#include "platform/audio/Generated.h"
#include "platform/graphics/Components.h"
#include "platform/ui/ColorPicker.h"
#include "scenes/garage/Garage.h"
#include "scenes/Texts.h"
#include "tuning/VehicleCustomizer.h"

namespace kb::build::garage {
namespace {

constexpr Color kClear{0, 0, 0, 0};

// Lays the shown buttons of "MainButtons" out in a grid, right to left and top down as the player
// reads, so the buttons of the slots a car lacks leave no holes and a button added later by
// another panel's builder takes the next cell.
class ButtonGrid : public Component {
 public:
  int columns = 4;
  Vec2 cell{128, 56};
  Vec2 margin{12, 14};

  void lateUpdate() override {
    const auto* own = gameObject().GetComponent<ui::RectTransform>();
    const float width = own ? own->size.x : 540.0f;
    int k = 0;
    for (GameObject* c : gameObject().children()) {
      if (!c->activeSelf()) continue;
      auto* rt = c->GetComponent<ui::RectTransform>();
      if (!rt) continue;
      const int col = k % columns, line = k / columns;
      rt->anchorMin = rt->anchorMax = {0, 0};
      rt->pivot = {1, 0};
      rt->position = {width - margin.x - cell.x * static_cast<float>(col), margin.y + cell.y * static_cast<float>(line)};
      ++k;
    }
    // the frame holds as many rows as are shown
    if (auto* rt = gameObject().GetComponent<ui::RectTransform>())
      rt->size.y = margin.y * 2 + cell.y * static_cast<float>((k + columns - 1) / columns) - (cell.y - 50.0f);
  }
};

// A see-through holder: it lays its children out but never takes the pointer, so a drag on the
// car around it turns the camera.
GameObject& holder(Scene& s, GameObject& parent, const std::string& name, const Rect& r) {
  GameObject& o = panel(s, parent, name, r, kClear, 0);
  o.GetComponent<ui::Image>()->raycastTarget = false;
  return o;
}

GameObject& framed(Scene& s, GameObject& parent, const std::string& name, const Rect& r) {
  return panel(s, parent, name, r, colors::panel, 18);
}

ui::Slider& labelledSlider(Scene& s, GameObject& parent, const std::string& name, const std::string& label, Vec2 at,
                           float min, float max, float value) {
  GameObject& row = holder(s, parent, name + "Row", {{0, 0}, at, {460, 56}, {0, 0}});
  text(s, row, "Label", label, {{1, 0.5f}, {-6, 0}, {170, 44}, {1, 0.5f}}, 22, colors::text, ui::TextAlign::Right);
  ui::Slider& sl = slider(s, row, name, {{0, 0.5f}, {10, 0}, {260, 24}, {0, 0.5f}}, min, max, value);
  return sl;
}

ui::ColorPicker& picker(Scene& s, GameObject& parent, const std::string& name, const Rect& r) {
  GameObject& o = s.create(name, &parent);
  rect(o, r);
  return *o.AddComponent<ui::ColorPicker>();
}

ui::Button& saveButton(Scene& s, GameObject& parent, const std::string& name, const std::string& label, const Rect& r) {
  ui::Button& b = button(s, parent, name, "", r, colors::green, 22);
  text(s, b.gameObject(), "Text", label, {{0.5f, 0.36f}, {0, 0}, {r.size.x - 12, 30}}, 22);
  GameObject& price = holder(s, b.gameObject(), "Price", {{0.5f, 0.78f}, {0, 0}, {120, 26}});
  image(s, price, "GemIcon", "gem", {{0, 0.5f}, {4, 0}, {22, 22}});
  text(s, price, "Text", tx("workshop.SavePrice"), {{0, 0.5f}, {72, 0}, {80, 26}}, 20, colors::gem);
  return b;
}

// [SECTION] the main buttons

struct SlotButton {
  const char* name;
  const char* op;      // the panel's operation
  Value argument;      // its argument (none: the operation takes none)
};

void mainButtons(Scene& s, GameObject& shop, CustomizePanel& cp) {
  GameObject& grid = framed(s, shop, "MainButtons", {{1, 0}, {-16, 118}, {540, 530}, {1, 0}});
  grid.AddComponent<ButtonGrid>();
  cp.MainButtons = &grid;
  auto add = [&](const std::string& name, const std::string& label) -> ui::Button& {
    ui::Button& b = button(s, grid, name, label, {{0, 0}, {0, 0}, {122, 50}, {0, 0}}, colors::panelLight, 21);
    return b;
  };
  // the slots' buttons, each opening its catalogue, in the catalogue's order
  const auto& slots = WorkshopSlots::buttonSlots();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    ui::Button& b = add(slots[i]->button, tx("workshop." + slots[i]->button));
    // the catalogue's buttons over the slot's own panel; a slot without a catalogue does nothing
    b.onClick.addListener([&cp, panelName = slots[i]->panel](const Value&) {
      if (!cp.slots.panel(panelName)) return;
      cp.openPanel(cp.CustomizeButtons);
      cp.openSlotPanel(panelName);
      if (cp.multiPoint(panelName)) {
        if (cp.CustomizeButtons) cp.CustomizeButtons->SetActive(false);
        if (cp.CHCustomizeButtons) cp.CHCustomizeButtons->SetActive(true);
      }
    });
    cp.slots.buttonAt(i) = &b.gameObject();
  }
  ui::Button& color = add("ColorBtn", tx("workshop.ColorBtn"));
  color.onClick.bind(cp, "ChangePartColor", Value(1));  // the body first
  cp.ColorBtn = &color.gameObject();
  ui::Button& susp = add("SuspensionBtn", tx("workshop.SuspensionBtn"));
  susp.onClick.bind(cp, "OpenSuspensions");
  cp.SuspensionBtn = &susp.gameObject();
  ui::Button& light = add("LightColorBtn", tx("workshop.LightColorBtn"));
  cp.LightColorBtn = &light.gameObject();
  add("SmokeColorBtn", tx("workshop.SmokeColorBtn"));
  add("PlateTextBtn", tx("workshop.PlateTextBtn")).onClick.bind(cp, "OpenPlateChanger");
  add("TrunkBtn", tx("workshop.TrunkBtn"));
  ui::Button& hood = add("HoodCameraBtn", tx("workshop.HoodCameraBtn"));
  hood.onClick.bind(cp, "HoodCamera");
  // the way back out of the driver's seat
  hood.onClick.addListener([&cp](const Value&) {
    if (cp.BackButton) cp.BackButton->SetActive(true);
  });
}

// [SECTION] the panels

GameObject& backRow(Scene& s, GameObject& shop, CustomizePanel& cp) {
  ui::Button& back = button(s, shop, "BackButton", tx("workshop.Back"), {{0, 1}, {20, -20}, {200, 64}, {0, 1}}, colors::panelLight, 26);
  back.onClick.bind(cp, "BackBtn");
  cp.BackButton = &back.gameObject();
  ui::Button& trunkBack = button(s, shop, "BackBtnTrunk", tx("workshop.Back"), {{0, 1}, {20, -20}, {200, 64}, {0, 1}}, colors::panelLight, 26);
  trunkBack.onClick.bind(cp, "BackBtnTr");
  cp.BackBtnTrunk = &trunkBack.gameObject();
  ui::Button& system = button(s, shop, "BackSystemBtn", tx("workshop.Back"), {{0, 1}, {240, -20}, {200, 64}, {0, 1}}, colors::panelLight, 26);
  system.onClick.bind(cp, "BackBtn");
  cp.BackSystemBtn = &system.gameObject();
  for (GameObject* o : {cp.BackButton, cp.BackBtnTrunk, cp.BackSystemBtn}) o->SetActive(false);
  return back.gameObject();
}

void paintPanel(Scene& s, GameObject& shop, CustomizePanel& cp) {
  GameObject& p = framed(s, shop, "ColorPnl", {{1, 0}, {-16, 118}, {540, 240}, {1, 0}});  // one slider row shows at a time
  cp.ColorPnl = &p;
  std::vector<ui::Image*> faces;
  for (int i = 0; i < 8; ++i) {
    const int col = 3 - i % 4, line = i / 4;  // right to left, as the player reads
    ui::Button& b = button(s, p, "Mat" + std::to_string(i), tx("workshop.Mat" + std::to_string(i)),
                           {{0, 0}, {16.0f + 128.0f * col, 16.0f + 60.0f * line}, {120, 52}, {0, 0}}, colors::panelLight, 21);
    b.onClick.bind(cp, "ChangePartColor", Value(i));
    faces.push_back(b.gameObject().GetComponent<ui::Image>());
  }
  // the material being painted stands out
  for (int i = 0; i < 8; ++i)
    p.findChild("Mat" + std::to_string(i))->GetComponent<ui::Button>()->onClick.addListener([faces, i](const Value&) {
      for (int k = 0; k < 8; ++k) faces[static_cast<std::size_t>(k)]->color = k == i ? colors::accent : colors::panelLight;
    });
  if (GameObject* body = p.findChild("Mat1")) body->GetComponent<ui::Image>()->color = colors::accent;  // the paint button starts on the body
  ui::Slider& reflect = labelledSlider(s, p, "BodyReflect", tx("workshop.Reflect"), {40, 160}, 0, 1, 0.85f);
  reflect.onValueChanged.bind(cp, "ChangeMatReflect", Value(&reflect));
  cp.BodyReflect = reflect.gameObject().parent();
  ui::Slider& cutoff = labelledSlider(s, p, "WindowCutoff", tx("workshop.Transparency"), {40, 160}, 0.1f, 1, 0.55f);
  cutoff.onValueChanged.bind(cp, "ChangeGlassCutoff", Value(&cutoff));
  cp.WindowCutoff = cutoff.gameObject().parent();
  // the picker stands above the panel, over the free side of the screen
  ui::ColorPicker& bc = picker(s, shop, "BodyColorPicker", {{1, 0}, {-150, 372}, {230, 230}, {1, 0}});
  cp.BC = &bc;
  cp.ImgLft = &image(s, shop, "ImgLft", "back", {{0, 0.5f}, {40, 0}, {48, 48}}).gameObject();
  cp.ImgRght = &image(s, shop, "ImgRght", "play", {{1, 0.5f}, {-600, 0}, {48, 48}}).gameObject();
  cp.ImgLft->SetActive(false);
  cp.ImgRght->SetActive(false);
}

void suspensionPanel(Scene& s, GameObject& shop, CustomizePanel& cp, WheelTransformSlider& wt, VehicleCustomizer* vc) {
  GameObject& p = framed(s, shop, "SuspensionPnl", {{1, 0}, {-16, 118}, {540, 420}, {1, 0}});
  cp.SuspensionPnl = &p;
  ui::Slider& front = labelledSlider(s, p, "FrontSpacer", tx("workshop.FrontSpacer"), {40, 20}, 0, keys::kSpacerMax, 0);
  front.onValueChanged.bind(wt, "SetFrontWheelsTransform", Value(&front));
  ui::Slider& rear = labelledSlider(s, p, "RearSpacer", tx("workshop.RearSpacer"), {40, 80}, 0, keys::kSpacerMax, 0);
  rear.onValueChanged.bind(wt, "SetRearWheelsTransform", Value(&rear));
  wt.frontSlider = &front;
  wt.rearSlider = &rear;
  ui::Button& spacer = saveButton(s, p, "SaveSpacer", tx("workshop.SaveSpacer"), {{0.5f, 0}, {0, 176}, {300, 70}});
  spacer.onClick.bind(cp, "SaveSpacer");
  cp._saveSpacer = &spacer.gameObject();
  // the hydraulics' ride height, saved with the rest of the set-up
  if (vc) {
    ui::Slider& fh = labelledSlider(s, p, "FrontHeight", tx("workshop.FrontHeight"), {40, 232}, 0.05f, 0.5f, 0.2f);
    fh.onValueChanged.bind(*vc, "SetFrontSuspensionDistancesBySlider", Value(&fh));
    ui::Slider& rh = labelledSlider(s, p, "RearHeight", tx("workshop.RearHeight"), {40, 286}, 0.05f, 0.5f, 0.2f);
    rh.onValueChanged.bind(*vc, "SetRearSuspensionDistancesBySlider", Value(&rh));
  }
  ui::Button& susp = saveButton(s, p, "SaveSuspension", tx("workshop.SaveSuspension"), {{0.5f, 1}, {0, -46}, {300, 70}});
  susp.onClick.bind(cp, "SaveSuspension");
  cp._saveSuspension = &susp.gameObject();
}

// The light and smoke colours are part of the vehicle set-up: their panels save it for the same price.
void colourPanels(Scene& s, GameObject& shop, CustomizePanel& cp, VehicleCustomizer* vc) {
  GameObject& lights = framed(s, shop, "LightClrPnl", {{1, 0}, {-16, 118}, {540, 420}, {1, 0}});
  cp.LightClrPnl = &lights;
  text(s, lights, "HeadlightLabel", tx("workshop.Headlight"), {{0, 0}, {400, 30}, {240, 40}}, 22);
  text(s, lights, "DaylightLabel", tx("workshop.Daylight"), {{0, 0}, {140, 30}, {240, 40}}, 22);
  ui::ColorPicker& head = picker(s, lights, "HeadlightColor", {{0, 0}, {400, 150}, {190, 190}});
  ui::ColorPicker& day = picker(s, lights, "DaylightColor", {{0, 0}, {140, 150}, {190, 190}});
  if (vc) {
    head.onColorChanged.bind(*vc, "SetHeadlightColorByColorPicker");
    day.onColorChanged.bind(*vc, "SetDaylightColorByColorPicker");
  }
  button(s, lights, "LightsOnBtn", tx("workshop.LightsOn"), {{0, 1}, {20, -100}, {150, 50}, {0, 0}}, colors::panelLight, 21)
      .onClick.bind(cp, "LightsOn");
  button(s, lights, "LightsOffBtn", tx("workshop.LightsOff"), {{0, 1}, {20, -40}, {150, 50}, {0, 0}}, colors::panelLight, 21)
      .onClick.bind(cp, "LightsOff");
  saveButton(s, lights, "SaveLights", tx("workshop.SaveColors"), {{1, 1}, {-20, -16}, {240, 70}, {1, 1}}).onClick.bind(cp, "SaveSuspension");

  GameObject& smoke = framed(s, shop, "SmokeClrPnl", {{1, 0}, {-16, 118}, {540, 420}, {1, 0}});
  cp.SmokeClrPnl = &smoke;
  text(s, smoke, "SmokeLabel", tx("workshop.Smoke"), {{0.5f, 0}, {0, 30}, {300, 40}}, 22);
  ui::ColorPicker& sm = picker(s, smoke, "SmokeColor", {{0.5f, 0}, {0, 160}, {200, 200}});
  if (vc) sm.onColorChanged.bind(*vc, "SetSmokeColorByColorPicker");
  saveButton(s, smoke, "SaveSmoke", tx("workshop.SaveColors"), {{1, 1}, {-20, -16}, {240, 70}, {1, 1}}).onClick.bind(cp, "SaveSuspension");

  if (cp.LightColorBtn) cp.LightColorBtn->GetComponent<ui::Button>()->onClick.bind(cp, "OpenPnl", Value(&lights));
  if (GameObject* b = cp.MainButtons->findChild("SmokeColorBtn")) b->GetComponent<ui::Button>()->onClick.bind(cp, "OpenPnl", Value(&smoke));
}

void platePanel(Scene& s, GameObject& shop, CustomizePanel& cp, TCoin* wallet, TextPrice* price) {
  GameObject& p = framed(s, shop, "ChangePlatetxtPnl", {{1, 0}, {-16, 118}, {540, 300}, {1, 0}});
  cp.ChangePlatetxtPnl = &p;
  GameObject& editor = holder(s, p, "PlateTxtPnl", stretch());
  cp.PlateTxtPnl = &editor;
  text(s, editor, "Hint", tx("workshop.PlateHint"), {{0.5f, 0}, {0, 34}, {480, 40}}, 24);
  GameObject& field = panel(s, editor, "InputTxt", {{0.5f, 0}, {0, 100}, {360, 60}}, colors::panelLight, 10);
  auto* input = field.AddComponent<ui::InputField>();
  input->characterLimit = PlateChanger::kMaxPlateLength;
  text(s, editor, "Rule", tx("workshop.PlateRule"), {{0.5f, 0}, {0, 152}, {500, 30}}, 17, colors::muted);
  auto* plate = editor.AddComponent<PlateChanger>();
  plate->customizePanel = &cp;
  plate->InputTxt = input;
  plate->PriceTXT = wallet;
  plate->Shop = price ? &price->gameObject() : (wallet ? &wallet->gameObject() : nullptr);
  ui::Button& ok = button(s, editor, "Confirm", "", {{0.5f, 1}, {0, -52}, {300, 70}}, colors::green, 22);
  text(s, ok.gameObject(), "Text", tx("workshop.PlateConfirm"), {{0.5f, 0.36f}, {0, 0}, {280, 30}}, 22);
  GameObject& tag = holder(s, ok.gameObject(), "Price", {{0.5f, 0.78f}, {0, 0}, {120, 26}});
  image(s, tag, "GemIcon", "gem", {{0, 0.5f}, {12, 0}, {22, 22}});
  text(s, tag, "Text", std::to_string(plate->PlatePrice), {{0, 0.5f}, {60, 0}, {60, 26}}, 20, colors::gem);
  ok.onClick.bind(*plate, "ChangeText");
}

GameObject& trunkPanel(Scene& s, GameObject& shop, CustomizePanel& cp) {
  GameObject& p = framed(s, shop, "TrunkPnl", {{1, 0}, {-16, 118}, {540, 160}, {1, 0}});
  text(s, p, "Title", tx("workshop.Trunk"), {{0.5f, 0}, {0, 40}, {400, 44}}, 28, colors::accent);
  text(s, p, "Hint", tx("workshop.TrunkHint"), {{0.5f, 0}, {0, 100}, {480, 40}}, 22, colors::muted);
  if (GameObject* b = cp.MainButtons->findChild("TrunkBtn")) b->GetComponent<ui::Button>()->onClick.bind(cp, "OpenTrunk", Value(&p));
  return p;
}

// The price box the catalogue's entries fill through the header's price display.
void itemPrice(Scene& s, GameObject& shop, CustomizePanel& cp, TextPrice* price) {
  // the holder the workshop shows with a panel; the box in it shows only while an entry has a price
  GameObject& holderBox = holder(s, shop, "ItemPrice", {{0.5f, 1}, {-120, -24}, {220, 60}, {0.5f, 1}});
  GameObject& box = framed(s, holderBox, "PriceBox", stretch());
  box.SetActive(false);
  ui::Image& icon = image(s, box, "PriceType", "coin", {{0, 0.5f}, {34, 0}, {38, 38}});
  ui::Text& figure = text(s, box, "Price", "", {{0, 0.5f}, {130, 0}, {140, 50}}, 28, colors::coin);
  if (price) {
    if (!price->Price) price->Price = &figure;
    if (!price->PriceType) price->PriceType = &icon;
    if (!price->PriceBox) price->PriceBox = &box;
  }
  cp.ItemPrice = &holderBox;
  holderBox.SetActive(false);
}

// [SECTION] the cameras

struct Cameras {
  GameObject* rig = nullptr;
  GameObject* outside = nullptr;
  GameObject* interior = nullptr;
};

Cameras cameras(Scene& s) {
  Cameras c;
  GameObject& rig = s.create("CustomCamera");
  rig.transform.localPosition = {3.5f, 1.6f, 5.0f};
  rig.transform.lookAt({0, 0.7f, 0});
  GameObject& orbit = s.create("CameraOrbit");
  auto* o = orbit.AddComponent<CameraOrbit>();
  o->rig = &rig;
  auto* move = rig.AddComponent<CameraMovment>();
  move->CameraWaypoints = {&orbit};
  move->LerpSpeed = 6;
  GameObject& outside = s.create("TpsCamera", &rig);
  // turned a little to the right of the rig's aim, so the car stands left of the buttons
  outside.transform.localRotation = quatFromEuler({0, 17, 0});
  auto* lens = outside.AddComponent<Camera>();
  lens->depth = 3;  // over the showroom's camera while the workshop is open
  lens->setFieldOfView(45);
  lens->lens.clear = render::ClearMode::Color;
  lens->lens.clearColor = {0.05f, 0.06f, 0.09f, 1};
  GameObject& interior = s.create("InteriorCamera", &rig);
  auto* in = interior.AddComponent<Camera>();
  in->depth = 4;
  in->setFieldOfView(70);
  in->lens.nearClip = 0.05f;
  in->lens.clear = render::ClearMode::Color;
  in->lens.clearColor = {0.05f, 0.06f, 0.09f, 1};
  interior.AddComponent<InteriorView>();
  interior.SetActive(false);
  rig.SetActive(false);
  c.rig = &rig;
  c.outside = &outside;
  c.interior = &interior;
  return c;
}

}  // namespace

Workshop workshop(Garage& g) {
  Scene& s = g.s;
  Workshop w;
  GameObject& shop = holder(s, g.canvas, "CustomShop", stretch());
  auto* cp = shop.AddComponent<CustomizePanel>();
  auto* sound = shop.AddComponent<AudioSource>();
  cp->Player = sound;
  cp->OpenSound = audio::makeWhoosh();
  cp->BackSound = audio::makeWhoosh();
  cp->BuySound = audio::makeCoin();
  cp->FailSound = audio::makeFail();
  cp->PriceTXT = g.header.wallet;
  auto* wt = shop.AddComponent<WheelTransformSlider>();
  wt->customizePanel = cp;
  cp->wheelTransform = wt;
  VehicleCustomizer* vc = VehicleCustomizer::instance(s);

  // the title beside the way out, clear of the panels on the right
  text(s, shop, "Title", tx("workshop.Title"), {{0, 0}, {110, 126}, {360, 56}, {0, 0}}, 40, colors::accent);
  cp->CloseButton = &closeButton(s, shop, *g.ui, "Btn_Back");
  cp->CloseButton->GetComponent<ui::RectTransform>()->position = {20, 118};
  mainButtons(s, shop, *cp);
  backRow(s, shop, *cp);
  paintPanel(s, shop, *cp);
  suspensionPanel(s, shop, *cp, *wt, vc);
  colourPanels(s, shop, *cp, vc);
  platePanel(s, shop, *cp, g.header.wallet, g.header.price);
  GameObject& trunk = trunkPanel(s, shop, *cp);
  itemPrice(s, shop, *cp, g.header.price);
  for (GameObject* o : {cp->ColorPnl, cp->BC ? &cp->BC->gameObject() : nullptr, cp->SuspensionPnl, cp->LightClrPnl,
                        cp->SmokeClrPnl, cp->ChangePlatetxtPnl, &trunk})
    if (o) o->SetActive(false);
  // the trunk's panel goes with its back button and with the workshop
  for (GameObject* b : {cp->BackBtnTrunk, cp->CloseButton})
    b->GetComponent<ui::Button>()->onClick.addListener([&trunk](const Value&) { trunk.SetActive(false); });

  const Cameras cams = cameras(s);
  cp->_tpsCamera = cams.outside;
  cp->_interiorCamera = cams.interior;
  w.shop = &shop;
  w.start = &s.create("CustomStart", &shop);
  w.camera = cams.rig;
  return w;
}

}  // namespace kb::build::garage
