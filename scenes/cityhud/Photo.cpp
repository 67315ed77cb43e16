// The city's photo mode: the settings panel opens it (its OpenScreenShot remembers the framing
// through ScreenShot.Save and shows "ScreenShot") and closes it (CloseScreenShot puts the framing
// back; the minimap, the controls and the sound come back). A city without the settings panel
// closes the photo panel itself.
#include "media/ScreenShot.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Registry.h"
#include "scenes/PhotoPanel.h"
#include "scenes/cityhud/Photo.h"

namespace kb::build::cityhud {

void photoMode(Scene& s, GameObject& canvas, ChaseCamera* camera) {
  // at the left under the header: the wallet and the settings button keep the top right
  const PhotoPanel p = photoPanel(s, canvas, camera, {{0, 0}, {20, 112}, {380, 596}, {0, 0}});
  ScreenShot* photo = p.photo;
  onLayer(*p.panel, ui::Layer::Panel);  // a full panel: the HUD goes while the player frames a photo
  Scene* scene = &s;
  p.close->onClick.addListener([scene, photo](const Value&) {
    if (Component* st = scene->findComponentByTypeName("Setting", true)) {
      scene->engine().registry().call(*st, "CloseScreenShot", {});
      return;
    }
    photo->Back();
    photo->gameObject().SetActive(false);
  });
}

}  // namespace kb::build::cityhud
