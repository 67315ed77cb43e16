#include "customization/paint/ColorPreview.h"

#include <optional>
#include <string_view>

#include "core/Hooks.h"
#include "core/StoredKeys.h"
#include "customization/workshop/CustomizePanel.h"
#include "models/cars/CarModel.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/VehicleController.h"
#include "platform/store/Prefs.h"

namespace kb {
namespace {

constexpr std::string_view kChannels[3] = {keys::paint::Red, keys::paint::Green, keys::paint::Blue};

bool paintedThroughSpecular(int i) { return i == 2 || i == 6 || i == 7; }

// Indices in the order the first start writes their colours.
constexpr int kDefaultColourOrder[] = {1, 2, 4, 5, 3, 6, 7};
constexpr int kDefaultShineOrder[] = {1, 2, 4, 6, 7};

glm::vec4 toVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

std::string paintKey(const std::string& materialName, int channel) { return materialName + std::string(kChannels[channel]); }

float defaultSmoothness(int index) {
  switch (index) {
    case 1: return 0.9f;
    case 2: return 0.95f;
    case 4: return 0.94f;
    case 6: return 0.95f;
    case 7: return 0.95f;
    default: return -1.0f;
  }
}

void ColorPreview::setUp(const cars::CarModel& model) {
  const auto mats = model.visuals.materials.paintable();
  previewGraphic.assign(mats.begin(), mats.end());
  Red.clear();
  Green.clear();
  Blue.clear();
  for (const auto& m : previewGraphic) {
    const std::string name = m ? m->name() : std::string();
    Red.push_back(name.empty() ? name : paintKey(name, 0));
    Green.push_back(name.empty() ? name : paintKey(name, 1));
    Blue.push_back(name.empty() ? name : paintKey(name, 2));
  }
}

ColorPreview* attachPaint(GameObject& carRoot) {
  auto* model = carRoot.GetComponent<cars::CarModel>();
  if (!model) return nullptr;
  auto* p = carRoot.AddComponent<ColorPreview>();
  p->setUp(*model);
  return p;
}

render::Material* ColorPreview::mat(int i) const {
  if (i < 0 || i >= kMaterials || i >= static_cast<int>(previewGraphic.size())) return nullptr;
  return previewGraphic[static_cast<std::size_t>(i)].get();
}

float ColorPreview::shown(int what) const {
  const render::Material* m = mat(MatNum);
  if (!m) return 0.0f;
  if (what == 3) return m->mainColor().a;
  if (what == 4) return m->getFloat("_Smoothness");
  const glm::vec4 c = paintedThroughSpecular(MatNum) ? m->color("_SpecColor") : m->mainColor();
  return c[what];
}

bool ColorPreview::computerDriven() const {
  auto* vc = gameObject().GetComponent<VehicleController>();
  return vc && (vc->externalController || !vc->registerAsPlayer);
}

std::string ColorPreview::smoothnessKey(int i) const { return mat(i) ? mat(i)->name() + std::string(keys::paint::Smoothness) : std::string(); }
std::string ColorPreview::transparencyKey(int i) const { return mat(i) ? mat(i)->name() + std::string(keys::paint::Transparency) : std::string(); }
std::string ColorPreview::firstStartKey() const { return mat(3) ? mat(3)->name() : std::string(); }

// [SECTION] lifecycle

void ColorPreview::awake() {
  if (computerDriven()) return;
  FirstStart();
}

void ColorPreview::start() {
  // Traffic and race cars are made from the same models: they keep the colours they were given
  // and never listen to the player's picker.
  if (computerDriven()) return;
  if (auto* rims = mat(4)) rims->setFloat("_Smoothness", 0.92f);
  Invoke("FindCP", 0.2f);
  Invoke("LoadClr", 0.3f);
  Invoke("FirstStart", 0.3f);
  Invoke("FirstStart", 0.4f);
}

void ColorPreview::onDestroy() { unsubscribe(); }

// [SECTION] stored paint

void ColorPreview::FirstStart() {
  const std::string flag = firstStartKey();
  if (flag.empty() || SecurePrefs::GetInt(flag) != 0) return;
  // The defaults are the model's own factory look, so every car keeps its colours until the
  // player paints it.
  for (int i : kDefaultColourOrder) {
    render::Material* m = mat(i);
    if (!m || Red[static_cast<std::size_t>(i)].empty()) continue;
    const glm::vec4 c = paintedThroughSpecular(i) ? m->color("_SpecColor", glm::vec4(1)) : m->mainColor();
    SecurePrefs::SetFloat(Red[static_cast<std::size_t>(i)], c.r);
    SecurePrefs::SetFloat(Green[static_cast<std::size_t>(i)], c.g);
    SecurePrefs::SetFloat(Blue[static_cast<std::size_t>(i)], c.b);
  }
  for (int i : kDefaultShineOrder)
    if (mat(i)) SecurePrefs::SetFloat(smoothnessKey(i), defaultSmoothness(i));
  for (int i : {4, 1})
    if (auto* m = mat(i)) m->setFloat("_Smoothness", 0.9f);
  SecurePrefs::SetInt(flag, 1);
}

void ColorPreview::LoadClr() {
  // A paint is applied when its red is stored; a channel that is no colour (NaN, far out of 0..1)
  // leaves the material's own colour.
  auto stored = [this](int i) -> std::optional<glm::vec3> {
    const auto k = static_cast<std::size_t>(i);
    if (!mat(i) || Red[k].empty() || !SecurePrefs::HasKey(Red[k])) return std::nullopt;
    auto channel = [](const std::string& key) -> std::optional<float> {
      return SecurePrefs::HasKey(key) ? keys::storedFloat(keys::Store::Secure, key) : 0.0f;  // a missing one reads 0
    };
    const auto r = channel(Red[k]), g = channel(Green[k]), b = channel(Blue[k]);
    if (!r || !g || !b) return std::nullopt;
    return glm::vec3(*r, *g, *b);
  };
  // the tyres' colour is stored like the others, so it comes back too
  for (int i : {0, 1, 4, 3, 5})
    if (auto c = stored(i)) mat(i)->setColor("_BaseColor", glm::vec4(*c, 1.0f));
  for (int i : {2, 6, 7})
    if (auto c = stored(i)) mat(i)->setColor("_SpecColor", glm::vec4(*c, 1.0f));
  // the shine of every material that has a reflectivity slider
  for (int i : {0, 1, 5})
    if (mat(i))
      if (const auto shine = keys::storedFloat(keys::Store::Secure, smoothnessKey(i))) mat(i)->setFloat("_Smoothness", *shine);
  // A transparency never set reads 0, which would make the glass and the lamp lenses vanish: only a
  // stored one is applied.
  for (int i : {2, 6, 7}) {
    const auto alpha = mat(i) ? keys::storedFloat(keys::Store::Secure, transparencyKey(i)) : std::nullopt;
    if (!alpha) continue;
    glm::vec4 c = mat(i)->mainColor();
    c.a = *alpha;
    mat(i)->setMainColor(c);
  }
}

// [SECTION] the workshop's controls

void ColorPreview::SetMaterialNum(int Get) { MatNum = Get; }

void ColorPreview::SetMaterialTransparent(float Get) {
  render::Material* m = mat(MatNum);
  if (!m) return;
  glm::vec4 c = m->mainColor();
  c.a = Get;
  m->setMainColor(c);
  SecurePrefs::SetFloat(transparencyKey(MatNum), Get);
}

void ColorPreview::SetMaterialReflect(float Get) {
  render::Material* m = mat(MatNum);
  if (!m) return;
  m->setFloat("_Smoothness", Get);
  SecurePrefs::SetFloat(smoothnessKey(MatNum), Get);
}

void ColorPreview::OnColorChanged(Color c) {
  render::Material* m = mat(MatNum);
  if (!m) return;  // a material number outside the eight paints nothing
  const auto k = static_cast<std::size_t>(MatNum);
  glm::vec4 now;
  if (paintedThroughSpecular(MatNum)) {
    m->setColor("_SpecColor", toVec(c));
    now = m->color("_SpecColor");
  } else {
    m->setMainColor(toVec(c));
    now = m->mainColor();
  }
  if (Red[k].empty()) return;
  SecurePrefs::SetFloat(Red[k], now.r);
  SecurePrefs::SetFloat(Green[k], now.g);
  SecurePrefs::SetFloat(Blue[k], now.b);
}

// [SECTION] the picker

void ColorPreview::unsubscribe() {
  if (colorPicker && subscription_ != 0 && !pickerToken_.expired() && pickerToken_.lock()->alive)
    colorPicker->unsubscribe(subscription_);
  subscription_ = 0;
}

void ColorPreview::listenToPicker() {
  ui::ColorPicker* picker = nullptr;
  Scene& scene = gameObject().scene();
  if (scene.buildIndex() == 1) {
    picker = CustomizePanel::bodyClr();
  } else if (const auto* source = scene.findObjectOfType<PaintPickerSource>(true)) {
    picker = source->paintPicker();
  }
  // One subscription per preview: the workshop binds it again each time it opens.
  unsubscribe();
  colorPicker = picker;
  if (!picker) return;
  pickerToken_ = picker->lifeToken();
  std::weak_ptr<LifeToken> self = lifeToken();
  subscription_ = picker->subscribe([this, self](const Color& c) {
    if (auto t = self.lock(); t && t->alive) OnColorChanged(c);
  });
}

// [SECTION] registration

void registerColorPreview(Registry& r) {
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
      .op("FindCP", &ColorPreview::listenToPicker)
      .op("OnColorChanged", &ColorPreview::OnColorChanged);
}

}  // namespace kb
