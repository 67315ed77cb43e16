// The city's photo mode: the settings panel opens it (its OpenScreenShot remembers the framing
// through ScreenShot.Save and shows "ScreenShot"); the close button puts the framing back and
// hands the closing to the settings (CloseScreenShot: the minimap, the controls and the sound
// come back). A city without the settings panel closes the photo panel itself.
#include "media/ScreenShot.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Registry.h"
#include "scenes/PhotoPanel.h"
#include "scenes/cityhud/Photo.h"

namespace kb::build::cityhud {

namespace {

bool callOnFirst(Scene& s, const char* type, const char* op) {
  const Registry& reg = s.engine().registry();
  for (const auto& o : s.objects())
    for (const auto& c : o->components())
      if (const TypeInfo* t = reg.of(*c); t && t->name == type)
        if (const OperationInfo* info = t->operation(op); info && info->arity == 0) {
          info->call(*c, {});
          return true;
        }
  return false;
}

}  // namespace

void photoMode(Scene& s, GameObject& canvas, ChaseCamera* camera) {
  const PhotoPanel p = photoPanel(s, canvas, camera);
  p.close->onClick.bind(*p.photo, "Back");
  GameObject* panel = p.panel;
  Scene* scene = &s;
  p.close->onClick.addListener([scene, panel](const Value&) {
    if (!callOnFirst(*scene, "Setting", "CloseScreenShot")) panel->SetActive(false);
  });
}

}  // namespace kb::build::cityhud
