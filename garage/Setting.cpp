/*
 * Each option handler follows one path: it writes its value to the store, applies it to whatever
 * the scene has, and tints the chosen button. awake() settles the quality key and levels, then
 * start() feeds the other stored choices through most of the same handlers the buttons use.
 * update() picks up a player vehicle that appears or changes later. Some steps read their values
 * back from the store instead of taking them as arguments, so the write has to come before the
 * apply.
 */
#include "garage/Setting.h"

#include "content/SettingsTables.h"
#include "core/StoredKeys.h"
#include "platform/graphics/Quality.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Registry.h"
#include "platform/simulation/ChaseCamera.h"
#include "platform/simulation/DrivingControls.h"
#include "platform/simulation/DrivingSettings.h"
#include "platform/simulation/VehicleController.h"
#include "platform/store/Prefs.h"

namespace kb {
namespace {
// Must follow the engine's scene numbering, as it is compared with activeSceneIndex() before the
// chase camera is touched.
constexpr int kCityScene = 2;

// Guards indexes that may come from the store: with four entries 0 to 3 pass, while -1 and 4 fail,
// and an empty row accepts nothing.
bool within(int n, std::size_t size) { return n >= 0 && static_cast<std::size_t>(n) < size; }

// A registered value of the vehicle; false when the controller does not have it.
bool setField(Registry& r, Component& c, const char* name, const Value& v) {
  const TypeInfo* t = r.of(c);
  const FieldInfo* f = t ? t->field(name) : nullptr;
  // A field registered without a setter counts as missing; otherwise the setter's own result is
  // passed on.
  return f && f->set && f->set(c, v);
}

// The fallback covers an unregistered type, a missing field and a value that does not convert to a
// float.
float getFloat(Registry& r, Component& c, const char* name, float fallback) {
  const TypeInfo* t = r.of(c);
  const FieldInfo* f = t ? t->field(name) : nullptr;
  if (!f) return fallback;
  const auto x = f->get(c).toFloat();
  return x ? *x : fallback;
}

// The engine's quality levels come from the game's content the first time a settings panel wakes.
void fillQualityLevels(GraphicsQuality& q) {
  // The levels belong to the engine's quality object, not to this panel, so a second panel must
  // not append them again: three levels would become six.
  if (!q.levels.empty()) return;
  for (const content::QualityInfo& info : content::builtinSettingsTables().quality)
    q.levels.push_back({.shadowMapSize = info.shadowMapSize, .drawDistance = info.drawDistance,
                        .maxParticles = info.maxParticles, .softShadows = info.softShadows});
}
}  // namespace

// [SECTION] lifecycle

void Setting::awake() {
  if (QualitySetting.empty()) QualitySetting = std::string(keys::GraphicsQuality);
  // Has to run before ChangeQuality() below, because setLevel() ignores a level that is not in the
  // list yet.
  fillQualityLevels(GraphicsQuality::of(engine()));
  // The flag tells a first run from a stored choice of 0: level 1 is written once, and a player
  // who later picks 0 keeps it.
  if (SecurePrefs::GetInt(keys::QualityDefaultSet) == 0) {
    Prefs::SetInt(QualitySetting, 1);
    SecurePrefs::SetInt(keys::QualityDefaultSet, 1);
  }
  ChangeQuality(Prefs::GetInt(QualitySetting));
}

void Setting::start() {
  // The key stores "off", so 0 means sound on; the same 0 or 1 is also the button's index in the
  // row.
  const bool soundOn = Prefs::GetInt(keys::SoundOff) == 0;
  if (_musicPlayer) _musicPlayer->setEnabled(soundOn);
  // rows only stored here show their stored choice
  select(SoundBtn, soundOn ? 0 : 1);
  // Any stored value other than 1 lights button 0, so this row always asks for one of its first
  // two buttons here.
  select(TrafficBtn, SecurePrefs::GetInt(keys::TrafficSetting) == 1 ? 1 : 0);
  select(DayNight, SecurePrefs::GetInt(keys::TimeOfDay));
  // Comes before the camera values are read further down, so the first run already uses height 2
  // and distance 6. The same flag covers the default of 5 traffic cars.
  if (SecurePrefs::GetInt(keys::CameraDefaultsSet) == 0) {
    Prefs::SetFloat(keys::CameraHeight, 2.0f);
    Prefs::SetFloat(keys::CameraDistance, 6.0f);
    // The slider's range stops short of 175 and its change handler would store the clamped
    // value over the 6 just stored: the slider is set without telling its handler.
    if (CameraDistance) CameraDistance->setValueWithoutNotify(175.0f);
    SecurePrefs::SetInt(keys::CameraDefaultsSet, 1);
    SecurePrefs::SetInt(keys::TrafficCars, 5);
  }
  // These four handlers get the value that is already stored, so their write changes nothing and
  // what counts is applying it to this scene.
  GearlType(SecurePrefs::GetInt(keys::GearType));
  ChangeControlType(SecurePrefs::GetInt(keys::ControlType));
  ChangeDriveType(SecurePrefs::GetInt(keys::DriveType));
  GasPedalType(SecurePrefs::GetInt(keys::GasType));
  const float height = keys::readFloat(keys::Store::Prefs, keys::CameraHeight);
  const float distance = keys::readFloat(keys::Store::Prefs, keys::CameraDistance);
  if (engine().activeSceneIndex() == kCityScene && MainCam) {
    MainCam->height = height;
    MainCam->distance = distance;
  }
  // The sliders show what is stored in every scene (the garage's panel too), without storing it again.
  if (CameraHeight) CameraHeight->setValueWithoutNotify(height);
  if (CameraDistance) CameraDistance->setValueWithoutNotify(distance);
}

void Setting::update() {
  VehicleController* v = activePlayerVehicle(engine());
  // Checked on each update, but the preset is applied only for a new vehicle. The pointer alone is
  // not enough: a new vehicle may get the address of a destroyed one, and then the expired token
  // gives it away.
  if (v && (v != presetOn_ || presetOnToken_.expired())) applyDriveType(*v);
}

// [SECTION] options

void Setting::select(std::vector<ui::Image*>& row, int n) {
  // The whole row is reset first, so an index without a button, such as the -1 other handlers
  // pass, leaves nothing selected.
  for (ui::Image* img : row)
    if (img) img->color = _disable;
  if (within(n, row.size()) && row[static_cast<std::size_t>(n)]) row[static_cast<std::size_t>(n)]->color = _selected;
}

void Setting::ChangeQuality(int n) {
  // The fallback key serves a call that comes before awake() has filled in the name. The number is
  // stored even when no such level exists.
  Prefs::SetInt(QualitySetting.empty() ? std::string(keys::GraphicsQuality) : QualitySetting, n);
  select(QualitiBtn, n);
  GraphicsQuality::of(engine()).setLevel(n);  // a level the engine does not have changes nothing
}

void Setting::SetTraffic(int n) {
  SecurePrefs::SetInt(keys::TrafficSetting, n);
  select(TrafficBtn, n);
  // The operation gets no arguments, so the new value is put in the store before the call.
  callByName("DayNight", "Trafic");
}

void Setting::SetTime(int n) {
  select(DayNight, -1);
  SecurePrefs::SetInt(keys::TimeOfDay, n);
  select(DayNight, n);
  PlaySoundEffect();
  callByName("DayNight", "Time");
}

void Setting::Sounds(bool on) {
  if (_musicPlayer) _musicPlayer->setEnabled(on);
  Prefs::SetInt(keys::SoundOff, on ? 0 : 1);
  select(SoundBtn, on ? 0 : 1);
}

void Setting::GearlType(int n) {
  select(GearImg, -1);
  for (GameObject* p : GearType) show(p, false);
  // Stored before CheckGear and applyGasType() run, since applyGasType() reads the gearbox back
  // from the store to decide on the shift buttons.
  SecurePrefs::SetInt(keys::GearType, n);
  // automatic for 0 and 2, manual for 1; a value the rows do not have keeps the automatic box
  DrivingSettings::of(engine()).automaticGear = n != 1;
  callByName("VehicleCustomizer", "CheckGear");
  // All panels were hidden above, so an index without a panel leaves none showing.
  if (within(n, GearType.size())) show(GearType[static_cast<std::size_t>(n)], true);
  select(GearImg, n);
  applyGasType();  // the gear-shift buttons come and go with the manual box
}

void Setting::ChangeControlType(int n) {
  select(ControlType, -1);
  SecurePrefs::SetInt(keys::ControlType, n);
  // Only 0 to 3 may be cast to a steering mode. For another value, or in a scene without driving
  // buttons, the choice is stored and the widgets stay as they are.
  if (DrivingButtons* b = buttons(); b && within(n, 4)) {
    b->SetSteeringMode(n);
    // each steering input shows its own widgets (tilt needs none)
    const auto mode = static_cast<SteeringMode>(n);
    // Each widget is set on every change, shown or hidden by its own comparison, so going from
    // wheel to buttons hides the wheel in the same pass.
    show(b->leftButton, mode == SteeringMode::Buttons);
    show(b->rightButton, mode == SteeringMode::Buttons);
    show(b->steeringWheel, mode == SteeringMode::Wheel);
    show(b->joystick, mode == SteeringMode::Joystick);
  }
  select(ControlType, n);
}

void Setting::ChangeDriveType(int n) {
  select(DriveType, -1);
  SecurePrefs::SetInt(keys::DriveType, n);
  // applyDriveType() takes the preset number from the store, not from n. With no player vehicle
  // yet, update() applies it once there is one.
  if (VehicleController* v = activePlayerVehicle(engine())) applyDriveType(*v);
  select(DriveType, n);
}

void Setting::GasPedalType(int n) {
  select(GasBtnImg, -1);
  // Must precede applyGasType(), which reads this value back.
  SecurePrefs::SetInt(keys::GasType, n);
  applyGasType();
  select(GasBtnImg, n);
}

void Setting::ChangeCameraHS() {
  if (!CameraHeight) return;
  const float h = CameraHeight->value();
  // Without a chase camera the height is still stored, and start() hands it over in the city.
  if (MainCam) MainCam->height = h;
  Prefs::SetFloat(keys::CameraHeight, h);
}

void Setting::ChangeCameraDistance() {
  if (!CameraDistance) return;
  const float d = CameraDistance->value();
  if (MainCam) MainCam->distance = d;
  Prefs::SetFloat(keys::CameraDistance, d);
}

// [SECTION] applying

DrivingButtons* Setting::buttons() {
  // A found object is kept for later calls; after a failed search the next call looks again.
  if (!Buttons) Buttons = gameObject().scene().findObjectOfType<DrivingButtons>(true);
  return Buttons;
}

void Setting::applyGasType() {
  DrivingButtons* b = buttons();
  if (!b) return;
  const int gas = SecurePrefs::GetInt(keys::GasType);
  // Anything but 1 becomes 0, so a stray stored number never reaches the buttons.
  b->SetGasType(gas == 1 ? 1 : 0);
  // Has to agree with GearlType(), where 1 alone means manual.
  const bool manual = SecurePrefs::GetInt(keys::GearType) == 1;
  show(b->gearUpButton, manual);
  show(b->gearDownButton, manual);
}

// The preset sets the assists it names and scales the car's own tyre values, so applying it
// again (or another one) never compounds.
void Setting::applyDriveType(VehicleController& v) {
  Registry& r = engine().registry();
  // The car's own values must be read before the first preset overwrites them. This also happens
  // ahead of the range check below, so a stored number without a preset still marks the vehicle as
  // handled and update() does not retry it each time.
  if (&v != presetOn_ || presetOnToken_.expired()) {
    ownGrip_ = getFloat(r, v, "tyreGrip", 1.0f);
    ownRearGrip_ = getFloat(r, v, "rearGrip", 1.0f);
    ownHandbrakeGrip_ = getFloat(r, v, "handbrakeGrip", 1.0f);
    presetOn_ = &v;
    presetOnToken_ = v.lifeToken();
  }
  const auto& presets = content::builtinSettingsTables().driveTypes;
  const int n = SecurePrefs::GetInt(keys::DriveType);
  if (!within(n, presets.size())) return;
  const content::DriveTypeInfo& p = presets[static_cast<std::size_t>(n)];
  // An assist the preset leaves empty is not written and keeps the value the car has.
  auto flag = [&](const char* name, const std::optional<bool>& on) {
    if (on) setField(r, v, name, Value(*on));
  };
  flag("abs", p.abs);
  flag("esp", p.esp);
  flag("tcs", p.tcs);
  flag("steeringHelper", p.steeringHelper);
  // Scales the remembered value, not the current one. With an own grip of 1.2, a preset of 0.5
  // gives 0.6, and a following preset of 1.0 gives 1.2 again instead of staying at 0.6.
  setField(r, v, "tyreGrip", Value(ownGrip_ * p.tyreGrip));
  setField(r, v, "rearGrip", Value(ownRearGrip_ * p.rearGrip));
  setField(r, v, "handbrakeGrip", Value(ownHandbrakeGrip_ * p.handbrakeGrip));
}

bool Setting::callByName(const char* type, const char* op, bool includeInactive) {
  // A missing component gives false, which the callers here ignore, so scenes without it simply
  // skip the step.
  Component* c = gameObject().scene().findComponentByTypeName(type, includeInactive);
  return c && engine().registry().call(*c, op, {});
}

// [SECTION] panels and scenes

void Setting::OpenSettingsPanels(int n) {
  for (GameObject* p : SettingsPanels) show(p, false);
  // An index outside the list closes every sub-panel.
  if (within(n, SettingsPanels.size())) show(SettingsPanels[static_cast<std::size_t>(n)], true);
  PlaySoundEffect();
}

void Setting::OpenScreenShot() {
  callByName("ScreenShot", "Save", true);  // on its panel, which is still hidden
  show(ScreenShot, true);
  show(MiniMap, false);
  show(Controlls, false);
  if (camera) camera->setEnabled(false);
  if (engine().activeSceneIndex() == kCityScene) {
    // When Camera is set it alone decides: if it carries no chase camera, MainCam is not tried
    // instead.
    ChaseCamera* chase = Camera ? Camera->GetComponent<ChaseCamera>() : MainCam;
    if (chase) chase->ChaseView();
  }
}

void Setting::CloseScreenShot() {
  callByName("ScreenShot", "Back", true);  // the camera framing from before photo mode
  show(ScreenShot, false);
  show(MiniMap, true);
  show(Controlls, true);
  // the listener is also the game-sound switch: closing photo mode must not undo "sound off"
  if (camera) camera->setEnabled(Prefs::GetInt(keys::SoundOff) == 0);
}

// The options outlast the reload because the handlers have already stored them, and the new panel
// reads them back.
void Setting::Restart() { engine().loadScene(engine().activeSceneIndex()); }

void Setting::LoadScene(int n) { engine().loadScene(n); }

void Setting::PlaySoundEffect() {
  if (Player) Player->PlayOneShot(ClickSound);
}

void registerSetting(Registry& r) {
  // These names are matched as text at run time, so a renamed entry breaks its users without a
  // compile error.
  r.add<Setting>("Setting")
      .field("QualitySetting", &Setting::QualitySetting)
      .field("QualitiBtn", &Setting::QualitiBtn)
      .field("TrafficBtn", &Setting::TrafficBtn)
      .field("DayNight", &Setting::DayNight)
      .field("GearImg", &Setting::GearImg)
      .field("ControlType", &Setting::ControlType)
      .field("DriveType", &Setting::DriveType)
      .field("GasBtnImg", &Setting::GasBtnImg)
      .field("SoundBtn", &Setting::SoundBtn)
      .field("GearType", &Setting::GearType)
      .field("SettingsPanels", &Setting::SettingsPanels)
      .field("_selected", &Setting::_selected)
      .field("_disable", &Setting::_disable)
      .field("MainCam", &Setting::MainCam)
      .field("CameraHeight", &Setting::CameraHeight)
      .field("CameraDistance", &Setting::CameraDistance)
      .field("camera", &Setting::camera)
      .field("Camera", &Setting::Camera)
      .field("ScreenShot", &Setting::ScreenShot)
      .field("MiniMap", &Setting::MiniMap)
      .field("Controlls", &Setting::Controlls)
      .field("_musicPlayer", &Setting::_musicPlayer)
      .field("Player", &Setting::Player)
      .field("Buttons", &Setting::Buttons)
      .op("ChangeQuality", &Setting::ChangeQuality)
      .op("SetTraffic", &Setting::SetTraffic)
      .op("SetTime", &Setting::SetTime)
      .op("Sounds", &Setting::Sounds)
      .op("GearlType", &Setting::GearlType)
      .op("ChangeControlType", &Setting::ChangeControlType)
      .op("ChangeDriveType", &Setting::ChangeDriveType)
      .op("GasPedalType", &Setting::GasPedalType)
      .op("ChangeCameraHS", &Setting::ChangeCameraHS)
      .op("ChangeCameraDistance", &Setting::ChangeCameraDistance)
      .op("OpenSettingsPanels", &Setting::OpenSettingsPanels)
      .op("OpenScreenShot", &Setting::OpenScreenShot)
      .op("CloseScreenShot", &Setting::CloseScreenShot)
      .op("Restart", &Setting::Restart)
      .op("LoadScene", &Setting::LoadScene)
      .op("PlaySoundEffect", &Setting::PlaySoundEffect);
}

}  // namespace kb
