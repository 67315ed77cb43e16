/*
 * Applies one of four stored looks and, separately, moves the rain each frame. Start applies the
 * look at once, then a chain of delayed calls finds the traffic and sets its visibility. The look
 * helpers skip missing pieces, so whatever a look does not set stays as the previous one left it.
 */
#include "world/DayNight.h"

#include "core/StoredKeys.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/store/Prefs.h"

namespace kb {
namespace {
Color mainColour(const MaterialPtr& m) { return m ? toColor(m->color("_BaseColor")) : Color{1, 1, 1, 1}; }
}  // namespace

void DayNight::start() {
  if (!environment) environment = gameObject().scene().findObjectOfType<RenderSettingsHolder>();
  Time();
  Invoke("Find", 3.0f);
}

void DayNight::lateUpdate() {
  if (!Rain || !Rain->activeInHierarchy() || !Rain->parent()) {
    // Forgetting the carrier here keeps a stale position from being read as speed when the rain
    // comes back.
    carrierSeen_ = false;
    return;
  }
  const Transform& carrier = Rain->parent()->transform;
  const Vec3 at = carrier.position();
  const float dt = engine().time().deltaTime;
  Vec3 velocity(0.0f);
  // The first frame has no earlier position and a zero dt cannot be divided by, so both count as
  // standing still.
  if (carrierSeen_ && dt > 0.0f) velocity = (at - lastCarrier_) / dt;
  if (glm::length(velocity) > 80.0f) velocity = Vec3(0.0f);  // a jump (a teleport), not motion
  velocity.y = 0.0f;
  lastCarrier_ = at;
  carrierSeen_ = true;
  Vec3 ahead = carrier.forward();
  ahead.y = 0.0f;
  // A carrier looking straight up or down has almost no level direction to normalise, so the
  // offset is dropped.
  ahead = glm::length(ahead) > 1e-3f ? glm::normalize(ahead) * rainAhead : Vec3(0.0f);
  // With the default values, a carrier moving forward at 20 m/s gets the rain 9 m up and 18 m
  // ahead: 8 fixed plus 20 * 0.5.
  Rain->transform.setPosition(at + Vec3(0, rainHeight, 0) + ahead + velocity * rainLead);
  Rain->transform.setRotation(glm::angleAxis(glm::pi<float>(), Vec3(1, 0, 0)));  // emits downwards
}

// A null material, an index beyond Reflects or an empty entry leaves that part unchanged.
void DayNight::look(const MaterialPtr& sky, const MaterialPtr& light, size_t reflection) {
  if (environment && sky) {
    environment->settings.skybox = sky;
    // the haze in the distance takes the sky's colour at the horizon
    environment->settings.fogColor = sky->color(render::kSkyHorizon, environment->settings.fogColor);
  }
  if (ZoneLigth && light) ZoneLigth->setColor(mainColour(light));
  if (environment && light) environment->setAmbientLight(mainColour(light));
  if (environment && reflection < Reflects.size() && Reflects[reflection]) environment->settings.customReflection = Reflects[reflection];
}

void DayNight::glow(bool on) {
  for (const MaterialPtr& m : Nightmats) {
    if (!m) continue;
    if (on) {
      m->enableKeyword("_EMISSION");
      m->setColor("_EmissionColor", {1, 1, 1, 1});
    } else {
      m->disableKeyword("_EMISSION");
      m->setColor("_EmissionColor", {0, 0, 0, 1});
    }
  }
}

void DayNight::asphalt(float smoothness, bool highlights) {
  for (const MaterialPtr& m : Asphalt) {
    if (!m) continue;
    m->setFloat("_Smoothness", smoothness);
    m->setFloat("_SpecularHighlights", highlights ? 1.0f : 0.0f);
  }
}

void DayNight::Time() {
  GameObject* sun = ZoneLigth ? &ZoneLigth->gameObject() : nullptr;
  switch (SecurePrefs::GetInt(keys::TimeOfDay)) {
    case 0:
      look(DaySky, DayLight, 0);
      glow(false);
      asphalt(0.2f, true);
      show(Rain, false);
      show(sun, true);
      break;
    case 1:
      // the sun goes before the asphalt and the glow change
      look(SkyNight, nullptr, 1);
      // look() got no light material, so the sun keeps its colour; the ambient colour is therefore
      // set here.
      if (environment && NightLight) environment->setAmbientLight(mainColour(NightLight));
      show(sun, false);
      asphalt(0.8f, false);
      glow(true);
      show(Rain, false);
      break;
    case 2:
      look(SkyNoon, NoonLight, 2);
      glow(false);
      asphalt(0.0f, true);
      show(Rain, false);
      show(sun, true);
      break;
    case 3:
      // the sun keeps the visibility it had: after the night it stays down
      look(SkyAfterNoon, AfterNoonLight, 3);
      glow(true);
      asphalt(0.91f, true);
      show(Rain, true);
      break;
    default:
      break;
  }
}

void DayNight::Find() {
  // A failed search keeps the Traffic already assigned.
  if (GameObject* t = gameObject().scene().find("TrafficHolder")) Traffic = t;
  Invoke("Trafic", 0.5f);
}

void DayNight::Trafic() {
  const bool on = SecurePrefs::GetInt(keys::TrafficSetting) != 1;
  show(_trafficObj, on);
  show(Traffic, on);
}

}  // namespace kb
