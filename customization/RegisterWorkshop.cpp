/*
 * Binds the workshop's component classes to the names under which the registry knows them. Each
 * add<T> opens one type's entry, and the calls chained on it attach fields, properties and
 * operations through member pointers, so no component instance is touched while this runs. Most
 * names are written out as literals, but the slot buttons and panels of CustomizePanel take theirs
 * from the WorkshopSlots lists. There the position in the list ties a name to its storage, so the
 * lists and the accessors have to keep the same order.
 */
#include "customization/RegisterWorkshop.h"

#include "core/TCoin.h"
#include "customization/BodyVinyl.h"
#include "customization/CameraMovment.h"
#include "customization/ColorPreview.h"
#include "customization/CustomizePanel.h"
#include "customization/GetClr.h"
#include "customization/Killometr.h"
#include "customization/PlateChanger.h"
#include "customization/RandomColors.h"
#include "customization/UnderLight.h"
#include "customization/WheelTransformSlider.h"
#include "platform/runtime/Registry.h"

namespace kb {

// Takes the registry by reference and adds to it in place. The types are independent entries, so
// their order here carries no data from one to the next; within CustomizePanel the order of the
// slot loops and the chains between them sets the order in which its fields are added.
void registerWorkshop(Registry& r) {
  // The entry is kept in a variable, unlike the others below, because the two slot loops have to
  // add fields to it between the literal chains.
  auto cp = r.add<CustomizePanel>("CustomizePanel");
  // The string is the name the registry holds and the member pointer is the storage behind it.
  // Renaming a C++ member only needs the pointer changed here; changing the string changes the
  // name seen by whoever looks the field up.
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
  // These three buttons are plain members of the panel and not part of WorkshopSlots, so they are
  // bound by hand after the slot buttons.
  cp.field("SuspensionBtn", &CustomizePanel::SuspensionBtn)
      .field("LightColorBtn", &CustomizePanel::LightColorBtn)
      .field("ColorBtn", &CustomizePanel::ColorBtn);
  // Works like the button loop: entry i of panelSlots() supplies the name and slots.panelAt(i) the
  // storage. The lambda captures i by value because it is called after the loop variable is gone,
  // and it returns a reference to the pointer so that the field can be assigned as well as read.
  for (std::size_t i = 0; i < WorkshopSlots::panelSlots().size(); ++i)
    cp.fieldAt(WorkshopSlots::panelSlots()[i]->panel, [i](CustomizePanel& p) -> GameObject*& { return p.slots.panelAt(i); });
  // Operations are bound after all the fields. The name BackBtn is an operation while BackButton
  // and BackBtnTrunk above are fields, and BackBtnTr is again an operation, so check the kind
  // before reusing one of these similar names.
  cp.op("LoadBtns", &CustomizePanel::LoadBtns)
      .op("SetBtns", &CustomizePanel::SetBtns)
      .op("KillBtns", &CustomizePanel::KillBtns)
      .op("set", &CustomizePanel::set)
      .op("DEl", &CustomizePanel::DEl)
      .op("OpenPnl", &CustomizePanel::OpenPnl)
      .op("OpenScript", &CustomizePanel::OpenScript)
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

  // The field name starts with a capital, "CustomizePanel", although the member is customizePanel.
  // PlateChanger below binds its own member of that name in lower case, so the two strings are not
  // interchangeable.
  r.add<WheelTransformSlider>("WheelTransformSlider")
      .field("CustomizePanel", &WheelTransformSlider::customizePanel)
      .field("FrontLeftWheel", &WheelTransformSlider::FrontLeftWheel)
      .field("FrontRightWheel", &WheelTransformSlider::FrontRightWheel)
      .field("RearLeftWheel", &WheelTransformSlider::RearLeftWheel)
      .field("RearRightWheel", &WheelTransformSlider::RearRightWheel)
      .op("Find", &WheelTransformSlider::Find)
      .op("SetFrontWheelsTransform", &WheelTransformSlider::SetFrontWheelsTransform)
      .op("SetRearWheelsTransform", &WheelTransformSlider::SetRearWheelsTransform);

  // PriceTXT is also a field name of CustomizePanel. Each add<T> has its own set of names, so the
  // two bindings stay separate.
  r.add<PlateChanger>("PlateChanger")
      .field("customizePanel", &PlateChanger::customizePanel)
      .field("InputTxt", &PlateChanger::InputTxt)
      .field("PlateTxt", &PlateChanger::PlateTxt)
      .field("PlatePrice", &PlateChanger::PlatePrice)
      .field("Shop", &PlateChanger::Shop)
      .field("PriceTXT", &PlateChanger::PriceTXT)
      .op("SetPlateUI", &PlateChanger::SetPlateUI)
      .op("ChangeText", &PlateChanger::ChangeText);

  // Only data is bound for this type: it has three fields and no operation.
  r.add<CameraMovment>("CameraMovment")
      .field("CameraWaypoints", &CameraMovment::CameraWaypoints)
      .field("CameraPositions", &CameraMovment::CameraPositions)
      .field("LerpSpeed", &CameraMovment::LerpSpeed);
  // The angles and the distance are bound as plain fields beside Drag and Zoom, so a write to a
  // field by name goes straight to the member without passing through either operation.
  r.add<CameraOrbit>("CameraOrbit")
      .field("yaw", &CameraOrbit::yaw)
      .field("pitch", &CameraOrbit::pitch)
      .field("distance", &CameraOrbit::distance)
      .op("Drag", &CameraOrbit::Drag)
      .op("Zoom", &CameraOrbit::Zoom);
  // Only the type name is bound; no field or operation of this component can be reached by name
  // through this entry.
  r.add<InteriorView>("InteriorView");

  // Red, Green and Blue are bound with field(), while the five Mat values from MatRed to
  // MatSmoothness go through property(). Keep that split when adding a value, since the two calls
  // take different kinds of member.
  r.add<ColorPreview>("ColorPreview")
      .field("MatNum", &ColorPreview::MatNum)
      .field("colorPicker", &ColorPreview::colorPicker)
      .field("Red", &ColorPreview::Red)
      .field("Green", &ColorPreview::Green)
      .field("Blue", &ColorPreview::Blue)
      .property("MatRed", &ColorPreview::MatRed)
      .property("MatGreen", &ColorPreview::MatGreen)
      .property("MatBlue", &ColorPreview::MatBlue)
      .property("MatAlpha", &ColorPreview::MatAlpha)
      .property("MatSmoothness", &ColorPreview::MatSmoothness)
      .op("FirstStart", &ColorPreview::FirstStart)
      .op("LoadClr", &ColorPreview::LoadClr)
      .op("SetMaterialNum", &ColorPreview::SetMaterialNum)
      .op("SetMaterialTransparent", &ColorPreview::SetMaterialTransparent)
      .op("SetMaterialReflect", &ColorPreview::SetMaterialReflect)
      .op("FindCP", &ColorPreview::FindCP)
      .op("OnColorChanged", &ColorPreview::OnColorChanged);

  // Body, Glass, Dashboard and Lastic choose which material is changed, and NullGlass modifies the
  // glass case.
  r.add<BodyVinyl>("BodyVinyl")
      .field("CarScript", &BodyVinyl::CarScript)
      .field("Body", &BodyVinyl::Body)
      .field("Glass", &BodyVinyl::Glass)
      .field("Dashboard", &BodyVinyl::Dashboard)
      .field("Lastic", &BodyVinyl::Lastic)
      .field("NullGlass", &BodyVinyl::NullGlass)
      .op("ChangeMat", &BodyVinyl::ChangeMat);
  // Body and Lastic are names used by BodyVinyl too; here they belong to GetClr's own entry and
  // refer to its own members.
  r.add<GetClr>("GetClr")
      .field("CarScript", &GetClr::CarScript)
      .field("Ring", &GetClr::Ring)
      .field("Body", &GetClr::Body)
      .field("Lastic", &GetClr::Lastic)
      .field("FrontLightGlass", &GetClr::FrontLightGlass)
      .field("BackLightGlass", &GetClr::BackLightGlass)
      .field("Lwire", &GetClr::Lwire)
      .op("ChangeMat", &GetClr::ChangeMat);
  // UnderLight::start and UnderLight::Check pass the strings "Check" and "ChangeMat" to Invoke, so
  // the spelling here and there has to stay equal. UnderLightPic, the picture ChangeMat hands on,
  // has no name in this entry and is set from C++.
  r.add<UnderLight>("UnderLight")
      .field("CarScript", &UnderLight::CarScript)
      .field("NoUnderLight", &UnderLight::NoUnderLight)
      .op("Check", &UnderLight::Check)
      .op("ChangeMat", &UnderLight::ChangeMat);
  // ChangeMat is the shared operation name of BodyVinyl, GetClr, UnderLight and Killometr, each
  // bound to its own class's method.
  r.add<Killometr>("Killometr").field("CarScript", &Killometr::CarScript).op("ChangeMat", &Killometr::ChangeMat);
  r.add<RandomColors>("RandomColors");
}

}  // namespace kb
