#pragma once
// The time of day of the city: day, night, noon or a rainy afternoon, from the stored
// "DayNight" (0..3; other values leave the look as it is). Each look sets the sky, the sun's
// visibility and colour, the ambient colour, the reflections, the asphalt's shine, the glow of
// the night materials (windows, street lamps) and the rain. The night turns the asphalt's
// specular highlights off for its wet-black look; every other look turns them back on.
// It also shows or hides the traffic ("TSetting" 1: off) once the traffic has made its holder.
// The rain hangs under the object that carries it (the camera): each frame it is put level
// with the world, above the camera's way ahead and where the camera will be when its drops
// land, so the shower falls straight down round the player at any speed.
#include <memory>
#include <vector>

#include "platform/graphics/Components.h"
#include "platform/runtime/Component.h"

namespace kb {

class DayNight : public Component {
 public:
  Light* ZoneLigth = nullptr;                             // the sun
  std::vector<std::shared_ptr<render::CubeMap>> Reflects;  // 0 day, 1 night, 2 noon, 3 afternoon
  std::vector<MaterialPtr> Asphalt;                       // road surfaces: "_Smoothness"
  std::vector<MaterialPtr> Nightmats;                     // glow at night: "_EMISSION", "_EmissionColor"
  MaterialPtr DaySky, SkyNight, SkyNoon, SkyAfterNoon;
  MaterialPtr DayLight, NightLight, NoonLight, AfterNoonLight;  // main colour: the light and ambient colour
  GameObject* Rain = nullptr;
  GameObject* Traffic = nullptr;                          // found by the name "TrafficHolder"
  GameObject* _trafficObj = nullptr;
  RenderSettingsHolder* environment = nullptr;            // the scene's sky, ambient and reflection (found at start)

  void Time();    // applies the stored time of day
  void Find();    // finds the traffic holder, then the traffic switch half a second later
  void Trafic();  // shows or hides the traffic by the stored setting

  float rainHeight = 9.0f;  // m above the camera the drops start
  float rainAhead = 8.0f;   // m ahead of the camera, on the level
  float rainLead = 0.5f;    // s of the camera's motion the shower is put ahead by

  void start() override;
  void lateUpdate() override;

 private:
  void glow(bool on);
  void asphalt(float smoothness, bool highlights);
  void look(const MaterialPtr& sky, const MaterialPtr& light, size_t reflection);
  Vec3 lastCarrier_{0.0f};
  bool carrierSeen_ = false;
};

}  // namespace kb
