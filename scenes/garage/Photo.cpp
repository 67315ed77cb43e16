// Photo mode in the garage ("ScreenShot"): a chase camera of its own frames the car on the
// turntable while the panel is open. The menu's photo button opens the panel (the menu) and
// remembers the framing (Save); the close button goes back to the menu and, once the panel has
// closed, puts the framing back (Back).
#include "garage/UiManager.h"
#include "media/ScreenShot.h"
#include "platform/graphics/Components.h"
#include "platform/simulation/ChaseCamera.h"
#include "scenes/PhotoPanel.h"
#include "scenes/garage/Garage.h"

namespace kb::build::garage {

GameObject& photoMode(Garage& g) {
  Scene& s = g.s;
  GameObject& cam = s.create("PhotoCamera");
  cam.transform.localPosition = {0, 2.0f, 7.0f};
  cam.transform.lookAt({0, 0.7f, 0});
  auto* lens = cam.AddComponent<Camera>();
  lens->depth = 5;  // over the showroom's and the workshop's cameras while shown
  lens->setFieldOfView(42);
  lens->lens.clear = render::ClearMode::Color;
  lens->lens.clearColor = {0.05f, 0.06f, 0.09f, 1};
  auto* chase = cam.AddComponent<ChaseCamera>();
  chase->fieldOfView = 42;
  chase->speedFov = 0;
  chase->distance = 6.5f;
  chase->height = 1.6f;
  chase->targetHeight = 0.7f;
  show(cam, false);

  const PhotoPanel p = photoPanel(s, g.canvas, chase);
  ScreenShot* photo = p.photo;
  photo->cameraObject = &cam;
  for (ui::Button* b : g.menuButtons)
    if (b->gameObject().name == "Btn_ScreenShot") b->onClick.addListener([photo](const Value&) { photo->Save(); });
  GameObject* panel = p.panel;
  p.close->onClick.bind(*g.ui, "Btn_Back");
  p.close->onClick.addListener([photo, panel](const Value&) {
    if (!panel->activeSelf()) photo->Back();  // the menu may keep it open (no car chosen yet)
  });
  return *p.panel;
}

}  // namespace kb::build::garage
