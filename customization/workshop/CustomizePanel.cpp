/*
 * Runs the workshop's screen by showing and hiding its panels, buttons and cameras. The opening
 * methods first clear the screen with KillAll and then show what they need, so that call must stay
 * ahead of the show calls. Parts are looked up by name more than once, because other builders
 * create them later. LoadBtns remembers the car, and car() compares it with the scene's present
 * one, so after a swap car() gives nothing until LoadBtns runs again. The paid saves charge first,
 * then save, then refresh the price display.
 */
#include "customization/workshop/CustomizePanel.h"

#include "content/Cars.h"
#include "core/TCoin.h"
#include "core/TextPrice.h"
#include "customization/CarCustom.h"
#include "customization/catalogue/BuyItem.h"
#include "customization/catalogue/CatalogueSlots.h"
#include "customization/paint/ColorPreview.h"
#include "customization/plates/PlateChanger.h"
#include "customization/workshop/WheelTransformSlider.h"
#include "models/cars/CarModel.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/VehicleController.h"
#include "tuning/VehicleCustomizer.h"

namespace kb {
namespace {

// The program-wide picker and the life of the component it belongs to.
ui::ColorPicker* gBodyClr = nullptr;
// A raw pointer cannot tell whether its component still exists; this token can.
std::weak_ptr<LifeToken> gBodyClrToken;

}  // namespace

ui::ColorPicker* CustomizePanel::bodyClr() {
  // Both tests are needed: the token may be gone altogether, or still be held by someone but
  // marked dead. Either way the stale pointer is cleared before it can be handed out.
  auto t = gBodyClrToken.lock();
  if (!t || !t->alive) gBodyClr = nullptr;  // the picker went with its scene
  return gBodyClr;
}

void CustomizePanel::setBodyClr(ui::ColorPicker* picker) {
  // The pointer and its token must change together, or bodyClr would judge one picker by another's
  // life.
  gBodyClr = picker;
  gBodyClrToken = picker ? std::weak_ptr<LifeToken>(picker->lifeToken()) : std::weak_ptr<LifeToken>();
}

// [SECTION] helpers

void CustomizePanel::play(const AudioClip& c) const {
  if (Player && c) Player->PlayOneShot(c);
}

GameObject* CustomizePanel::car() const {
  // the roster replaces the car object when the player browses: a car that is gone is no car
  GameObject* now = gameObject().scene().findWithTag("Car");
  // Only addresses are compared; the remembered Car is not dereferenced unless it is the object
  // the scene has now.
  return now == Car ? Car : nullptr;
}

CarCustom* CustomizePanel::carCustom() const {
  GameObject* c = car();
  return c ? c->GetComponent<CarCustom>() : nullptr;
}

VehicleCustomizer* CustomizePanel::customizer() const { return VehicleCustomizer::instance(gameObject().scene()); }

bool CustomizePanel::multiPoint(std::string_view panelName) const {
  // A missing panel, BuyItemUI or car part answers false, the same as a part without
  // ChangeSpawnPos.
  GameObject* panel = slots.panel(panelName);
  auto* ui = panel ? panel->GetComponent<BuyItemUI>() : nullptr;
  GameObject* part = ui ? ui->CarPart.get() : nullptr;
  return part && part->GetComponent<ChangeSpawnPos>() != nullptr;
}

ColorPreview* CustomizePanel::preview() const {
  // The car's own preview comes first. The scene-wide search means a preview can be returned even
  // when car() is null.
  if (GameObject* c = car())
    if (auto* p = c->GetComponent<ColorPreview>()) return p;
  return gameObject().scene().findObjectOfType<ColorPreview>();
}

bool CustomizePanel::carSupports(std::string_view flag) const {
  GameObject* c = car();
  // When the car has a hub that knows the flag, its answer is final, even if it is false. The
  // table is asked only without a hub or for a flag that slotIndex does not know.
  if (!c) return false;
  // the look hub's flag when the car has one, else the car table's entry for the model
  if (CarCustom* hub = carCustom(); hub && content::slotIndex(flag) >= 0) return hub->slot(flag);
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
  auto lookUp = [&root](GameObject*& field, std::string_view name) {
    // A field that is already set is left alone, so findParts can run repeatedly without undoing
    // what the scene assigned.
    if (!field) field = root.findDeep(name);
  };
  slots.findPanels(root);
  lookUp(CustomizeButtons, "CustomizeButtons");
  lookUp(CHCustomizeButtons, "CHCustomizeButtons");
}

void CustomizePanel::start() {
  findParts();  // built after the workshop itself
  // LoadBtns hides the slot buttons and brings them back after a delay; the direct SetBtns call
  // shows them at once on the first opening. It has to come second, or LoadBtns would hide them
  // again.
  LoadBtns();
  SetBtns();
  setBodyClr(BC);
}

void CustomizePanel::onDestroy() {
  // Another panel may have installed its own picker in the meantime; that one is left in place.
  if (bodyClr() == BC) setBodyClr(nullptr);
}

// [SECTION] opening

void CustomizePanel::LoadBtns() {
  findParts();
  Car = gameObject().scene().findWithTag("Car");
  // SetBtns only shows buttons, so those of the previous car must be hidden first or slots the new
  // car lacks would stay on offer.
  KillBtns();
  // The methods are named by strings that match the ops registered below. The buttons return after
  // 0.2 s, the car's preview starts listening to the picker at 0.3 s, and the colour panel is
  // hidden at 0.4 s.
  Invoke("SetBtns", 0.2f);
  Invoke("set", 0.3f);
  Invoke("DEl", 0.4f);
}

void CustomizePanel::SetBtns() {
  const auto& list = WorkshopSlots::buttonSlots();
  // One index serves both lists, so slots.buttons() must keep the order of buttonSlots(). A button
  // whose slot has no flag is touched neither here nor in KillBtns.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (!list[i]->flag.empty() && carSupports(list[i]->flag)) show(slots.buttons()[i], true);
}

void CustomizePanel::KillBtns() {
  const auto& list = WorkshopSlots::buttonSlots();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (!list[i]->flag.empty()) show(slots.buttons()[i], false);
}

void CustomizePanel::set() {
  if (GameObject* c = car())
    if (auto* p = c->GetComponent<ColorPreview>()) p->listenToPicker();
}

void CustomizePanel::DEl() {
  show(ColorPnl, false);
  if (BC) show(&BC->gameObject(), false);
}

// [SECTION] panels

void CustomizePanel::KillAll() {
  // Slot panels, ItemPrice, BackBtnTrunk and the cameras are not covered here; methods that need
  // those changed do it themselves, as openPanel does with the trunk's back button.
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
  for (GameObject* p : slots.panels()) show(p, false);
}

void CustomizePanel::OnPnls() {
  for (GameObject* p : slots.panels()) show(p, true);
}

void CustomizePanel::openPanel(GameObject* PnlName) {
  // BackButton, and possibly PnlName, are among the things hidden here, so they are shown only
  // afterwards.
  KillAll();
  show(BackBtnTrunk, false);
  play(OpenSound);
  show(PnlName, true);
  show(BackButton, true);
  show(ItemPrice, true);
}

void CustomizePanel::openSlotPanel(std::string ScriptName) {
  GameObject* panel = slots.panel(ScriptName);
  // A name the slot table does not know may still be an object somewhere under the workshop.
  if (!panel) panel = gameObject().findDeep(ScriptName);
  // Runs before the null test, so an unknown name still closes the slot panel that was open.
  KillPnls();
  if (!panel) return;  // the slot's catalogue is not in this workshop
  show(panel, true);
  if (auto* ui = panel->GetComponent<BuyItemUI>()) ui->findSlot();
}

void CustomizePanel::ColorPickerPanel() {
  KillAll();
  show(BackButton, true);
  show(ColorPnl, true);
  if (BC) show(&BC->gameObject(), true);
  // The wheels are looked up on each opening, since the car may have been swapped since the last
  // one.
  if (wheelTransform) wheelTransform->findWheels();
  play(OpenSound);
}

void CustomizePanel::OpenPlateChanger() {
  KillAll();
  show(ChangePlatetxtPnl, true);
  show(BackButton, true);
  show(CustomizeButtons, true);
  play(OpenSound);
  if (PlateTxtPnl)
    if (auto* plate = PlateTxtPnl->GetComponent<PlateChanger>()) plate->showCarPlate();
  show(ItemPrice, true);
}

void CustomizePanel::OpenSuspensions() {
  KillAll();
  show(BackButton, true);
  show(SuspensionPnl, true);
  if (wheelTransform) wheelTransform->findWheels();
  play(OpenSound);
}

void CustomizePanel::OpenTrunk(GameObject* PnlName) {
  KillAll();
  play(OpenSound);
  show(PnlName, true);
  // Shows this button instead of BackButton, so the way out leads through BackBtnTr, which closes
  // the trunk again.
  show(BackBtnTrunk, true);
  if (CarCustom* hub = carCustom()) hub->OpenTrunk();
  show(ItemPrice, true);
}

// The grid of slot buttons alone: no slot's panel, catalogue arrows or back button.
void CustomizePanel::showGrid() {
  // Both calls are needed, as KillAll leaves the slot panels open. MainButtons is hidden by it too
  // and so comes back last.
  KillAll();
  KillPnls();
  for (GameObject* o : {CustomizeButtons, CHCustomizeButtons, BackSystemBtn, BackBtnTrunk, ImgLft, ImgRght, ItemPrice}) show(o, false);
  show(MainButtons, true);
  show(CloseButton, true);
}

void CustomizePanel::BackBtn() {
  // Undoes the InteriorOn of HoodCamera; it is called whichever panel was open.
  if (CarCustom* hub = carCustom()) hub->InteriorOff();
  showGrid();
  showCameras(false);
  cameramode = false;
  play(BackSound);
  if (VehicleCustomizer* vc = customizer()) vc->LoadStats();  // unsaved hydraulics are dropped; the spacers stay as they are on screen
}

void CustomizePanel::BackBtnTr() {
  showGrid();
  // If cameramode was true it stays true with the outer camera showing; the next checkcamera then
  // shows the outer camera once more and clears it.
  showCameras(false);  // the flag is left as it is
  play(BackSound);
  if (CarCustom* hub = carCustom()) hub->CloseTrunk();
  if (VehicleCustomizer* vc = customizer()) vc->LoadStats();
}

// [SECTION] paint

void CustomizePanel::ChangePartColor(int Get) {
  ColorPickerPanel();
  // The picker is open by now, and the number is passed on before the switch, so even one without
  // a case below reaches the preview.
  if (ColorPreview* p = preview()) p->SetMaterialNum(Get);
  // The case decides which slider is offered and from where the car is seen. Material 3 switches
  // to the interior camera; going from 3 to 2 finds cameramode set, so checkcamera returns to the
  // outer one and the transparency slider appears.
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
    // The search includes inactive children, since one of the two sliders' parents may have just
    // been hidden. Setting the value without notifying keeps this from coming back as a player's
    // change to the material.
    if (auto* sl = BodyReflect ? BodyReflect->GetComponentInChildren<ui::Slider>(true) : nullptr) sl->setValueWithoutNotify(p->MatSmoothness());
    if (auto* sl = WindowCutoff ? WindowCutoff->GetComponentInChildren<ui::Slider>(true) : nullptr) sl->setValueWithoutNotify(p->MatAlpha());
  }
}

void CustomizePanel::ChangeGlassCutoff(ui::Slider* Get) {
  ColorPreview* p = preview();
  // A number outside 0..kMaterials-1 means there is no material to change, so the slider's move is
  // ignored. ChangeMatReflect keeps the same rule.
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
  // Switches the two cameras as a pair and leaves cameramode alone; callers that change the view
  // for good set the flag themselves.
  show(_interiorCamera, interior);
  show(_tpsCamera, !interior);
}

void CustomizePanel::checkcamera() {
  // With the flag down this does nothing, so moving between outside materials leaves the cameras
  // untouched.
  if (!cameramode) return;
  showCameras(false);
  cameramode = false;
}

void CustomizePanel::CameraPosition(int /*get*/) {
  // The argument has no effect: every number gives the interior camera.
  showCameras(true);
  cameramode = true;
}

void CustomizePanel::HoodCamera() {
  CameraPosition(0);
  if (CarCustom* hub = carCustom()) hub->InteriorOn();
}

void CustomizePanel::LightsOn() {
  // Goes by the active player vehicle and not by car(), so it works without LoadBtns; with no
  // vehicle or no model it does nothing.
  if (VehicleController* v = activePlayerVehicle(engine()); v && v->model()) {
    v->model()->lamps().daytimeLowBeam = true;
    v->model()->lamps().lowBeam = true;
  }
}

void CustomizePanel::LightsOff() {
  if (VehicleController* v = activePlayerVehicle(engine()); v && v->model()) {
    // Both flags are cleared, whatever they were before LightsOn.
    v->model()->lamps().daytimeLowBeam = false;
    v->model()->lamps().lowBeam = false;
  }
}

// [SECTION] the paid saves

bool CustomizePanel::payThreeGems() {
  // Without a PriceTXT nothing can be charged, which counts as not paid, so the saves end in
  // refuse.
  return PriceTXT && PriceTXT->trySpend(Currency::Gems, 3);
}

void CustomizePanel::refuse() {
  TextPrice* price = PriceTXT ? PriceTXT->gameObject().GetComponent<TextPrice>() : nullptr;
  // The price text beside the coin display is preferred; otherwise any in the scene will do,
  // hidden ones included.
  if (!price) price = gameObject().scene().findObjectOfType<TextPrice>(true);
  if (price) price->OpenShop();
  play(FailSound);
}

void CustomizePanel::SaveSpacer() {
  // The charge comes before the save, so a failed payment leaves the stored look as it was.
  if (payThreeGems()) {
    if (CarCustom* hub = carCustom()) hub->Save();
    show(_saveSpacer, false);
    play(BuySound);
  } else {
    refuse();
  }
  // Runs after success and refusal alike, so the display shows the balance in both cases.
  if (PriceTXT) PriceTXT->RefreshData();
}

void CustomizePanel::SaveSuspension() {
  if (payThreeGems()) {
    show(_saveSuspension, false);
    // Stores the hydraulics through the customizer, where SaveSpacer goes through the car's hub.
    // Without this save, BackBtn's LoadStats puts the old values back.
    if (VehicleCustomizer* vc = customizer()) vc->SaveStats();
    play(BuySound);
  } else {
    refuse();
  }
  if (PriceTXT) PriceTXT->RefreshData();
}

// [SECTION] registration

void registerCustomizePanel(Registry& r) {
  auto cp = r.add<CustomizePanel>("CustomizePanel");
  cp.field("_saveSpacer", &CustomizePanel::_saveSpacer)
      .field("_saveSuspension", &CustomizePanel::_saveSuspension)
      .field("Car", &CustomizePanel::Car)
      .field("_interiorCamera", &CustomizePanel::_interiorCamera)
      .field("_tpsCamera", &CustomizePanel::_tpsCamera)
      .field("cameramode", &CustomizePanel::cameramode)
      .field("wheelTransform", &CustomizePanel::wheelTransform)
      .field("Player", &CustomizePanel::Player)
      .field("ImgLft", &CustomizePanel::ImgLft)
      .field("ImgRght", &CustomizePanel::ImgRght)
      .field("MainButtons", &CustomizePanel::MainButtons)
      .field("BackButton", &CustomizePanel::BackButton)
      .field("BackBtnTrunk", &CustomizePanel::BackBtnTrunk)
      .field("CloseButton", &CustomizePanel::CloseButton)
      .field("CustomizeButtons", &CustomizePanel::CustomizeButtons)
      .field("CHCustomizeButtons", &CustomizePanel::CHCustomizeButtons)
      .field("ColorPnl", &CustomizePanel::ColorPnl)
      .field("SuspensionPnl", &CustomizePanel::SuspensionPnl)
      .field("LightClrPnl", &CustomizePanel::LightClrPnl)
      .field("SmokeClrPnl", &CustomizePanel::SmokeClrPnl)
      .field("BackSystemBtn", &CustomizePanel::BackSystemBtn)
      .field("PlateTxtPnl", &CustomizePanel::PlateTxtPnl)
      .field("ChangePlatetxtPnl", &CustomizePanel::ChangePlatetxtPnl)
      .field("ItemPrice", &CustomizePanel::ItemPrice)
      .field("WindowCutoff", &CustomizePanel::WindowCutoff)
      .field("BodyReflect", &CustomizePanel::BodyReflect)
      .field("BC", &CustomizePanel::BC)
      .field("PriceTXT", &CustomizePanel::PriceTXT);
  // the slots' buttons and panels under the catalogue's names, the grid's other buttons between them
  for (std::size_t i = 0; i < WorkshopSlots::buttonSlots().size(); ++i)
    cp.fieldAt(WorkshopSlots::buttonSlots()[i]->button, [i](CustomizePanel& p) -> GameObject*& { return p.slots.buttonAt(i); });
  // These three have no entry in the slot list and are plain fields. They are registered between
  // the two loops to keep their place in the field order.
  cp.field("SuspensionBtn", &CustomizePanel::SuspensionBtn)
      .field("LightColorBtn", &CustomizePanel::LightColorBtn)
      .field("ColorBtn", &CustomizePanel::ColorBtn);
  // The index is captured by value because the accessor is used after the loop has ended; it must
  // mean the same slot in panelSlots() and panelAt.
  for (std::size_t i = 0; i < WorkshopSlots::panelSlots().size(); ++i)
    cp.fieldAt(WorkshopSlots::panelSlots()[i]->panel, [i](CustomizePanel& p) -> GameObject*& { return p.slots.panelAt(i); });
  // Two names differ from their methods: OpenPnl calls openPanel and OpenScript calls
  // openSlotPanel. Callers use the strings, so a method can be renamed freely but its string
  // cannot.
  cp.op("LoadBtns", &CustomizePanel::LoadBtns)
      .op("SetBtns", &CustomizePanel::SetBtns)
      .op("KillBtns", &CustomizePanel::KillBtns)
      .op("set", &CustomizePanel::set)
      .op("DEl", &CustomizePanel::DEl)
      .op("OpenPnl", &CustomizePanel::openPanel)
      .op("OpenScript", &CustomizePanel::openSlotPanel)
      .op("KillAll", &CustomizePanel::KillAll)
      .op("KillPnls", &CustomizePanel::KillPnls)
      .op("OnPnls", &CustomizePanel::OnPnls)
      .op("ColorPickerPanel", &CustomizePanel::ColorPickerPanel)
      .op("ChangePartColor", &CustomizePanel::ChangePartColor)
      .op("ChangeGlassCutoff", &CustomizePanel::ChangeGlassCutoff)
      .op("ChangeMatReflect", &CustomizePanel::ChangeMatReflect)
      .op("checkcamera", &CustomizePanel::checkcamera)
      .op("CameraPosition", &CustomizePanel::CameraPosition)
      .op("HoodCamera", &CustomizePanel::HoodCamera)
      .op("SaveSpacer", &CustomizePanel::SaveSpacer)
      .op("SaveSuspension", &CustomizePanel::SaveSuspension)
      .op("BackBtn", &CustomizePanel::BackBtn)
      .op("OpenPlateChanger", &CustomizePanel::OpenPlateChanger)
      .op("OpenSuspensions", &CustomizePanel::OpenSuspensions)
      .op("OpenTrunk", &CustomizePanel::OpenTrunk)
      .op("BackBtnTr", &CustomizePanel::BackBtnTr)
      .op("LightsOn", &CustomizePanel::LightsOn)
      .op("LightsOff", &CustomizePanel::LightsOff);
}

}  // namespace kb
