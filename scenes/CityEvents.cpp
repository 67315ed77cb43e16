// The speed cameras of the city. Each named spot "SpeedCamera<N>" stands on the pavement at the
// road's edge, the road to its left (its local -X): the spot holds the camera's volume across
// the whole carriageway, both directions, and the camera on its pole with a limit sign that turns
// to face the driver. The shared reward panel and the wallet are the city interface's; a flash also
// calls the patrolling police car.
#include <string>

#include "core/TCoin.h"
#include "platform/ai/Traffic.h"
#include "platform/audio/Generated.h"
#include "platform/graphics/Components.h"
#include "platform/render/MeshBuilders.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/Resources.h"
#include "platform/simulation/Colliders.h"
#include "platform/sound/AudioSource.h"
#include "platform/ui/WorldText.h"
#include "scenes/CityEvents.h"
#include "world/events/RewardPanel.h"
#include "world/events/SpeedCamera.h"

namespace kb::build {
namespace {

struct CameraSpot {
  const char* name;
  int32_t limit;  // km/h
};
// the two inner avenues are streets of the town, the coastal road is faster
const CameraSpot kCameras[] = {{"SpeedCamera1", 80}, {"SpeedCamera2", 80}, {"SpeedCamera3", 100}};

constexpr float kToRoadCentre = 7.0f;  // m from the spot to the middle of the avenue
constexpr float kRoadWidth = 12.0f;    // m, kerb to kerb
constexpr float kPoleHeight = 4.6f;    // m

std::shared_ptr<render::Material> material(Resources& res, const std::string& name, glm::vec4 colour, float smooth,
                                           glm::vec4 emission = glm::vec4(0.0f)) {
  return res.getOrMake<render::Material>(name, [&] {
    auto m = render::litMaterial(name, colour, smooth, 0.3f);
    if (emission.a > 0) {
      m->enableKeyword("_EMISSION");
      m->setColor("_EmissionColor", emission);
    }
    return m;
  });
}

GameObject& piece(Scene& s, GameObject& parent, const std::string& name, const std::string& meshName,
                  const std::function<render::MeshData()>& make, std::shared_ptr<render::Material> m, Vec3 at) {
  GameObject& o = s.create(name, &parent);
  o.transform.localPosition = at;
  auto* r = o.AddComponent<MeshRenderer>();
  r->mesh = s.engine().resources().getOrMake<render::Mesh>(meshName, [&] { return std::make_shared<render::Mesh>(make(), meshName); });
  r->sharedMaterials = {std::move(m)};
  return o;
}

void camera(Scene& s, GameObject& spot, int32_t limit, rewardpnlManager* panel, TCoin* wallet) {
  Resources& res = s.engine().resources();
  const auto grey = material(res, "SpeedCam_Metal", {0.55f, 0.58f, 0.62f, 1}, 0.5f);
  const auto housing = material(res, "SpeedCam_Housing", {0.93f, 0.80f, 0.18f, 1}, 0.4f);
  const auto lens = material(res, "SpeedCam_Lens", {0.05f, 0.06f, 0.08f, 1}, 0.9f);
  const auto red = material(res, "SpeedCam_SignRim", {0.85f, 0.10f, 0.10f, 1}, 0.3f);
  const auto white = material(res, "SpeedCam_SignFace", {0.97f, 0.97f, 0.97f, 1}, 0.2f);
  const auto flash = material(res, "SpeedCam_Flash", {1, 1, 1, 1}, 0.0f, {4.0f, 4.0f, 3.6f, 1});

  // the pole, an arm over the kerb lane and the camera looking along the road
  piece(s, spot, "Pole", "SpeedCam_Pole", [] { return render::cylinder(0.09f, kPoleHeight, 10); }, grey, {0, kPoleHeight * 0.5f, 0});
  piece(s, spot, "Arm", "SpeedCam_Arm", [] { return render::box({1.6f, 0.12f, 0.12f}); }, grey, {-0.8f, kPoleHeight - 0.1f, 0});
  GameObject& head = piece(s, spot, "Camera", "SpeedCam_Head", [] { return render::roundedBox({0.45f, 0.4f, 0.8f}, 0.06f); },
                           housing, {-1.5f, kPoleHeight - 0.35f, 0});
  piece(s, head, "Lens", "SpeedCam_LensMesh", [] { return render::cylinder(0.12f, 0.06f, 14, render::Axis::Z); }, lens, {0, 0, 0.42f});
  piece(s, head, "LensBack", "SpeedCam_LensMesh", [] { return render::cylinder(0.12f, 0.06f, 14, render::Axis::Z); }, lens, {0, 0, -0.42f});

  // the flash, shown for a moment by the camera
  GameObject& snap = piece(s, head, "Snap", "SpeedCam_FlashMesh", [] { return render::sphere(0.22f, 4, 8); }, flash, {0, 0.32f, 0});
  auto* light = snap.AddComponent<Light>();
  light->light.type = render::LightType::Point;
  light->light.color = {1, 1, 0.95f, 1};
  light->light.intensity = 6;
  light->light.range = 18;
  snap.SetActive(false);

  // the limit sign, turning to face the driver
  GameObject& sign = s.create("SpeedCamIcon", &spot);
  sign.transform.localPosition = {0, 2.9f, 0};
  piece(s, sign, "Rim", "SpeedCam_Rim", [] { return render::cylinder(0.5f, 0.05f, 24, render::Axis::Z); }, red, {0, 0, 0});
  piece(s, sign, "Face", "SpeedCam_Face", [] { return render::cylinder(0.4f, 0.07f, 24, render::Axis::Z); }, white, {0, 0, 0});
  GameObject& number = s.create("Limit", &sign);
  number.transform.localPosition = {0, 0, 0.05f};
  auto* label = number.AddComponent<ui::WorldText>();
  label->text = std::to_string(limit);
  label->color = {0.05f, 0.05f, 0.05f, 1};
  label->characterSize = 0.42f;
  sign.AddComponent<SpeedCamIcon>();

  // the volume across both carriageways, deep enough that a fast car spends a physics step in it
  auto* volume = spot.AddComponent<BoxCollider>();
  volume->isTrigger = true;
  volume->center = {-kToRoadCentre, 1.5f, 0};
  volume->size = {kRoadWidth + 1.0f, 3.0f, 4.0f};

  auto* sound = spot.AddComponent<AudioSource>();
  auto* cam = spot.AddComponent<SpeedCamera>();
  cam->_speed = limit;
  cam->_snap = &snap;
  cam->_audioPlayer = sound;
  cam->_snapShot = audio::makeShutter();
  cam->_coin = wallet;
  cam->_nmImage = "speed_camera";
  if (panel) {
    cam->_rewardPnl = panel->_rewardPnl;
    cam->_rewardTxt = panel->_rewardTxt;
    cam->_lable = panel->_lable;
    cam->_image = panel->_image;
  }
}

}  // namespace

void cityEvents(Scene& s) {
  rewardpnlManager* panel = findRewardPanel(s);
  TCoin* wallet = s.findObjectOfType<TCoin>(true);
  // a flash calls the patrolling police car
  Ref<ai::TrafficManager> traffic(s.findObjectOfType<ai::TrafficManager>(true));
  for (const CameraSpot& c : kCameras)
    if (GameObject* spot = s.find(c.name)) {
      camera(s, *spot, c.limit, panel, wallet);
      spot->GetComponent<SpeedCamera>()->onFlash = [traffic](const Vec3& where) {
        if (traffic) traffic->policeForce().alert(where);
      };
    }
}

}  // namespace kb::build
