/*
 * Drives the workshop screen by showing and hiding scene objects and passing operations on to the
 * car. Opening looks up the car, hides the flag-driven buttons and shows those the car supports; a
 * panel opener then clears the screen and shows its own objects, and the back buttons return to
 * the grid. The car's look hub and the customizer are reached by operation name through the
 * registry, so a missing one makes the call do nothing. Car lookups go through car(), which yields
 * a car only after LoadBtns has stored it and while it is still the tagged one.
 */
#include "customization/CustomizePanel.h"

#include "content/Cars.h"
#include "core/TCoin.h"
#include "core/TextPrice.h"
#include "customization/ColorPreview.h"
#include "customization/PlateChanger.h"
#include "customization/WheelTransformSlider.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/VehicleController.h"
#include "models/cars/CarModel.h"
#include "tuning/VehicleCustomizer.h"

namespace kb {
namespace {

// The program-wide picker and the life of the component it belongs to.
ui::ColorPicker* gBodyClr = nullptr;
// Held weakly, so this global never prolongs the token's life; an expired token and one marked not
// alive both mean the picker is gone.
std::weak_ptr<LifeToken> gBodyClrToken;

}  // namespace

// Checks the token before handing out the raw pointer and clears the pointer once the picker has
// died, so callers get nullptr instead of a dangling address.
ui::ColorPicker* CustomizePanel::bodyClr() {
  auto t = gBodyClrToken.lock();
  if (!t || !t->alive) gBodyClr = nullptr;  // the picker went with its scene
  return gBodyClr;
}

void CustomizePanel::setBodyClr(ui::ColorPicker* picker) {
  gBodyClr = picker;
  gBodyClrToken = picker ? std::weak_ptr<LifeToken>(picker->lifeToken()) : std::weak_ptr<LifeToken>();
}

// The macro turns each flag and button pair into two strings, for example "Spoiler" and
// "SpoilerBtn". The list is built on the first call and keeps the macro's order.
const std::vector<std::pair<std::string_view, std::string_view>>& CustomizePanel::flagButtons() {
#define KB_X_FLAG(flag, button) {#flag, #button},
  static const std::vector<std::pair<std::string_view, std::string_view>> list{KB_WORKSHOP_FLAG_BUTTONS(KB_X_FLAG)};
#undef KB_X_FLAG
  return list;
}

const std::vector<std::string_view>& CustomizePanel::slotPanelNames() {
#define KB_X_ONE(name) #name,
  static const std::vector<std::string_view> list{KB_WORKSHOP_SLOT_PANELS(KB_X_ONE)};
#undef KB_X_ONE
  return list;
}

// Expands to one comparison per panel, matching the text against the member's own name. nullptr
// means either an unknown name or a member that was never found.
GameObject* CustomizePanel::slotPanel(std::string_view name) const {
#define KB_X_ONE(n) \
  if (name == #n) return n;
  KB_WORKSHOP_SLOT_PANELS(KB_X_ONE)
#undef KB_X_ONE
  return nullptr;
}

GameObject* CustomizePanel::slotButton(std::string_view name) const {
#define KB_X_FLAG(flag, button) \
  if (name == #button) return button;
#define KB_X_ONE(n) \
  if (name == #n) return n;
  KB_WORKSHOP_FLAG_BUTTONS(KB_X_FLAG)
  KB_WORKSHOP_FREE_BUTTONS(KB_X_ONE)
#undef KB_X_FLAG
#undef KB_X_ONE
  return nullptr;
}

// [SECTION] helpers

void CustomizePanel::play(const AudioClip& c) const {
  if (Player && c) Player->PlayOneShot(c);
}

GameObject* CustomizePanel::car() const {
  // the roster replaces the car object when the player browses: a car that is gone is no car
  GameObject* now = gameObject().scene().findWithTag("Car");
  // Car is only compared here, not dereferenced, so a pointer to a replaced car does no harm.
  // After a swap this returns nullptr until LoadBtns stores the new car.
  return now == Car ? Car : nullptr;
}

Component* CustomizePanel::carCustom() const {
  GameObject* c = car();
  return c ? c->componentByTypeName("CarCustom") : nullptr;
}

void CustomizePanel::callOnCar(std::string_view op) const {
  if (Component* hub = carCustom()) engine().registry().call(*hub, op, {});
}

void CustomizePanel::callCustomizer(std::string_view op) const {
  if (VehicleCustomizer* vc = VehicleCustomizer::instance(gameObject().scene())) engine().registry().call(*vc, op, {});
}

// Follows the chain panel, BuyItemUI, its CarPart field, then the object held there, reading the
// field by name through the registry. A break anywhere in the chain gives false.
bool CustomizePanel::multiPoint(std::string_view panelName) const {
  GameObject* panel = slotPanel(panelName);
  Component* ui = panel ? panel->componentByTypeName("BuyItemUI") : nullptr;
  const TypeInfo* t = ui ? engine().registry().of(*ui) : nullptr;
  const FieldInfo* f = t ? t->field("CarPart") : nullptr;
  if (!f) return false;
  const Value v = f->get(*ui);
  GameObject* part = nullptr;
  if (auto* const* o = v.get<GameObject*>()) part = *o;
  return part && part->componentByTypeName("ChangeSpawnPos") != nullptr;
}

// Falls back to a preview elsewhere in the scene when the garage car has none or is gone.
ColorPreview* CustomizePanel::preview() const {
  if (GameObject* c = car())
    if (auto* p = c->GetComponent<ColorPreview>()) return p;
  return gameObject().scene().findObjectOfType<ColorPreview>();
}

bool CustomizePanel::carSupports(std::string_view flag) const {
  GameObject* c = car();
  if (!c) return false;
  // the look hub's flag when the car has one, else the car table's entry for the model
  if (Component* hub = carCustom()) {
    const TypeInfo* t = engine().registry().of(*hub);
    // A hub that has the field decides alone, even when the answer is false, and a value that does
    // not convert to bool counts as false. The car table is consulted only when the hub or the
    // field is absent.
    if (const FieldInfo* f = t ? t->field(flag) : nullptr) return f->get(*hub).toBool().value_or(false);
  }
  if (auto* model = c->GetComponent<cars::CarModel>())
    if (const content::CarInfo* info = content::builtinCars().byCarName(model->visuals.carName)) return info->slots.has(flag);
  return false;
}

// [SECTION] lifecycle

void CustomizePanel::awake() { findParts(); }

void CustomizePanel::findParts() {
  // The catalogue's slot panels and button groups live under the workshop, built by their own
  // builder; whatever the scene did not set is looked up by name.
  GameObject& root = gameObject();
  // Fills only empty fields, so objects set in the scene win and findParts can run again at each
  // opening to pick up what was built since.
  auto lookUp = [&root](GameObject*& field, std::string_view name) {
    if (!field) field = root.findDeep(name);
  };
#define KB_X_ONE(n) lookUp(n, #n);
  KB_WORKSHOP_SLOT_PANELS(KB_X_ONE)
#undef KB_X_ONE
  lookUp(CustomizeButtons, "CustomizeButtons");
  lookUp(CHCustomizeButtons, "CHCustomizeButtons");
}

void CustomizePanel::start() {
  findParts();  // built after the workshop itself
  // Must precede SetBtns: it stores Car, without which carSupports answers false for every flag.
  LoadBtns();
  SetBtns();
  setBodyClr(BC);
}

void CustomizePanel::onDestroy() {
  // Clears the shared picker only if it is still this panel's own, so a picker registered since by
  // another panel survives.
  if (bodyClr() == BC) setBodyClr(nullptr);
}

// [SECTION] opening

void CustomizePanel::LoadBtns() {
  findParts();
  Car = gameObject().scene().findWithTag("Car");
  KillBtns();
  Invoke("SetBtns", 0.2f);
  Invoke("set", 0.3f);
  Invoke("DEl", 0.4f);
}

// Only shows buttons and never hides one. After a change from a car with a spoiler to one without,
// SpoilerBtn stays visible unless KillBtns ran first.
void CustomizePanel::SetBtns() {
  for (const auto& [flag, button] : flagButtons())
    if (carSupports(flag)) show(slotButton(button), true);
}

void CustomizePanel::KillBtns() {
  for (const auto& fb : flagButtons()) show(slotButton(fb.second), false);
}

// Asks the car itself rather than preview(), so a preview found elsewhere in the scene is not
// bound by this step.
void CustomizePanel::set() {
  if (GameObject* c = car())
    if (auto* p = c->GetComponent<ColorPreview>()) p->FindCP();
}

void CustomizePanel::DEl() {
  show(ColorPnl, false);
  if (BC) show(&BC->gameObject(), false);
}

// [SECTION] panels

void CustomizePanel::KillAll() {
  // The slot panels, ItemPrice and BackBtnTrunk are not touched here; openers that need them
  // changed do so themselves.
  show(MainButtons, false);
  show(SuspensionPnl, false);
  if (BC) show(&BC->gameObject(), false);
  show(BackSystemBtn, false);
  show(BackButton, false);
  show(SmokeClrPnl, false);
  show(LightClrPnl, false);
  show(ChangePlatetxtPnl, false);
  show(ColorPnl, false);
}

void CustomizePanel::KillPnls() {
  for (std::string_view n : slotPanelNames()) show(slotPanel(n), false);
}

void CustomizePanel::OnPnls() {
  // Runs when the workshop closes; the next opening hides these panels again through showGrid.
  for (std::string_view n : slotPanelNames()) show(slotPanel(n), true);
}

// KillAll comes first because the panel passed in may be one of those it hides.
void CustomizePanel::OpenPnl(GameObject* PnlName) {
  KillAll();
  show(BackBtnTrunk, false);
  play(OpenSound);
  show(PnlName, true);
  show(BackButton, true);
  show(ItemPrice, true);
}

void CustomizePanel::OpenScript(std::string ScriptName) {
  GameObject* panel = slotPanel(ScriptName);
  // Reaches panels outside the fixed list by searching below the workshop.
  if (!panel) panel = gameObject().findDeep(ScriptName);
  // Runs before the null check, so an unknown name still closes whichever slot panel was open, and
  // before the show below, which would otherwise be undone.
  KillPnls();
  if (!panel) return;  // the slot's catalogue is not in this workshop
  show(panel, true);
  if (Component* ui = panel->componentByTypeName("BuyItemUI")) engine().registry().call(*ui, "Find", {});
}

void CustomizePanel::ColorPickerPanel() {
  KillAll();
  show(BackButton, true);
  show(ColorPnl, true);
  if (BC) show(&BC->gameObject(), true);
  if (wheelTransform) wheelTransform->Find();
  play(OpenSound);
}

void CustomizePanel::OpenPlateChanger() {
  KillAll();
  show(ChangePlatetxtPnl, true);
  show(BackButton, true);
  show(CustomizeButtons, true);
  play(OpenSound);
  // The PlateChanger sits on PlateTxtPnl, not on the panel shown above; it fills the input with
  // the car's current plate text.
  if (PlateTxtPnl)
    if (auto* plate = PlateTxtPnl->GetComponent<PlateChanger>()) plate->SetPlateUI();
  show(ItemPrice, true);
}

void CustomizePanel::OpenSuspensions() {
  KillAll();
  show(BackButton, true);
  show(SuspensionPnl, true);
  if (wheelTransform) wheelTransform->Find();
  play(OpenSound);
}

void CustomizePanel::OpenTrunk(GameObject* PnlName) {
  KillAll();
  play(OpenSound);
  show(PnlName, true);
  show(BackBtnTrunk, true);
  callOnCar("OpenTrunk");
  show(ItemPrice, true);
}

// The grid of slot buttons alone: no slot's panel, catalogue arrows or back button.
void CustomizePanel::showGrid() {
  KillAll();
  KillPnls();
  for (GameObject* o : {CustomizeButtons, CHCustomizeButtons, BackSystemBtn, BackBtnTrunk, ImgLft, ImgRght, ItemPrice}) show(o, false);
  show(MainButtons, true);
  show(CloseButton, true);
}

void CustomizePanel::BackBtn() {
  callOnCar("InteriorOff");
  showGrid();
  showCameras(false);
  cameramode = false;
  play(BackSound);
  callCustomizer("LoadStats");  // unsaved hydraulics are dropped; the spacers stay as they are on screen
}

void CustomizePanel::BackBtnTr() {
  showGrid();
  showCameras(false);  // the flag is left as it is
  play(BackSound);
  callOnCar("CloseTrunk");
  callCustomizer("LoadStats");
}

// [SECTION] paint

void CustomizePanel::ChangePartColor(int Get) {
  // Hides the other panels first, then the material is selected, so the slider values read at the
  // end belong to the new choice. With Get = 2 the transparency slider replaces the reflectivity
  // one, an interior view switches back outside, and the slider takes that material's alpha.
  ColorPickerPanel();
  if (ColorPreview* p = preview()) p->SetMaterialNum(Get);
  switch (Get) {
    case 0: case 1: case 5:
      show(BodyReflect, true);
      show(WindowCutoff, false);
      checkcamera();
      break;
    case 2: case 6: case 7:
      show(BodyReflect, false);
      show(WindowCutoff, true);
      checkcamera();
      break;
    case 3:
      show(BodyReflect, false);
      show(WindowCutoff, false);
      play(OpenSound);
      showCameras(true);
      cameramode = true;
      break;
    case 4:
      show(BodyReflect, false);
      show(WindowCutoff, false);
      checkcamera();
      break;
    default:
      return;  // no such material: sliders and camera stay as they are
  }
  // the sliders start from the chosen material's own shine and transparency
  if (ColorPreview* p = preview()) {
    // Sets the value without notifying, so listeners do not react as if the player had moved the
    // slider. Both sliders are updated although at most one is showing.
    if (auto* sl = BodyReflect ? BodyReflect->GetComponentInChildren<ui::Slider>(true) : nullptr) sl->setValueWithoutNotify(p->MatSmoothness());
    if (auto* sl = WindowCutoff ? WindowCutoff->GetComponentInChildren<ui::Slider>(true) : nullptr) sl->setValueWithoutNotify(p->MatAlpha());
  }
}

void CustomizePanel::ChangeGlassCutoff(ui::Slider* Get) {
  ColorPreview* p = preview();
  // MatNum must lie in 0 to kMaterials - 1; with -1, for instance, moving the slider changes
  // nothing.
  if (!Get || !p || p->MatNum < 0 || p->MatNum >= ColorPreview::kMaterials) return;
  p->SetMaterialTransparent(Get->value());
}

void CustomizePanel::ChangeMatReflect(ui::Slider* Get) {
  ColorPreview* p = preview();
  if (!Get || !p || p->MatNum < 0 || p->MatNum >= ColorPreview::kMaterials) return;
  p->SetMaterialReflect(Get->value());
}

// [SECTION] cameras and lights

void CustomizePanel::showCameras(bool interior) {
  show(_interiorCamera, interior);
  show(_tpsCamera, !interior);
}

void CustomizePanel::checkcamera() {
  // Leaves the cameras alone unless the interior view was on, so choosing another outside part
  // does not disturb them.
  if (!cameramode) return;
  showCameras(false);
  cameramode = false;
}

void CustomizePanel::CameraPosition(int /*get*/) {
  showCameras(true);
  cameramode = true;
}

// The InteriorOn sent here is answered by the InteriorOff in BackBtn.
void CustomizePanel::HoodCamera() {
  CameraPosition(0);
  callOnCar("InteriorOn");
}

void CustomizePanel::LightsOn() {
  // Acts on the active player vehicle, not on Car, and does nothing without a vehicle or its
  // model.
  if (VehicleController* v = activePlayerVehicle(engine()); v && v->model()) {
    v->model()->lamps().daytimeLowBeam = true;
    v->model()->lamps().lowBeam = true;
  }
}

void CustomizePanel::LightsOff() {
  if (VehicleController* v = activePlayerVehicle(engine()); v && v->model()) {
    v->model()->lamps().daytimeLowBeam = false;
    v->model()->lamps().lowBeam = false;
  }
}

// [SECTION] the paid saves

bool CustomizePanel::payThreeGems() {
  // A true result means the 3 gems are already taken. A missing wallet counts as a refusal.
  return PriceTXT && PriceTXT->trySpend(Currency::Gems, 3);
}

void CustomizePanel::refuse() {
  // Prefers the price component on the wallet's own object, then takes one from the scene.
  TextPrice* price = PriceTXT ? PriceTXT->gameObject().GetComponent<TextPrice>() : nullptr;
  if (!price) price = gameObject().scene().findObjectOfType<TextPrice>(true);
  if (price) price->OpenShop();
  play(FailSound);
}

void CustomizePanel::SaveSpacer() {
  // Payment comes before the save: on refusal nothing is stored and the save button stays for
  // another try.
  if (payThreeGems()) {
    callOnCar("Save");
    show(_saveSpacer, false);
    play(BuySound);
  } else {
    refuse();
  }
  if (PriceTXT) PriceTXT->RefreshData();
}

void CustomizePanel::SaveSuspension() {
  if (payThreeGems()) {
    show(_saveSuspension, false);
    // Suspension values are stored by the customizer, whereas the spacers go through the car's
    // look hub. The LoadStats sent by the back buttons reloads from the customizer.
    callCustomizer("SaveStats");
    play(BuySound);
  } else {
    refuse();
  }
  // Runs after success and refusal alike.
  if (PriceTXT) PriceTXT->RefreshData();
}

}  // namespace kb
