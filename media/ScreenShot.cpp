/*
 * Lets the player reframe the chase camera and turns the view into a gallery picture. Save copies
 * the camera's values into the component and onto the sliders, the Set methods write only to the
 * camera, and Back copies the remembered values to it again. A capture has two halves joined by
 * the shared Shot: TakeScreenShot prepares the screen and requests the frame, and the capture
 * routine waits until the callback has filled the Shot, stores the picture and brings the controls
 * back.
 */
#include "media/ScreenShot.h"

#include <cstdio>
#include <iterator>

#include "content/Texts.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Widgets.h"
#include "platform/services/Services.h"
#include "platform/simulation/ChaseCamera.h"

namespace kb {

void ScreenShot::Save() {
  if (!camera) return;
  Fov = camera->fieldOfView;
  Offsetx = camera->offsetX;
  Offsety = camera->offsetY;
  Distance = camera->distance;
  Offset = camera->offset;
  saved_ = true;
  const float values[] = {Fov, Distance, Offsetx, Offsety, Offset.x, Offset.y, Offset.z};
  // Stops at the shorter of the two lists: a panel with four sliders gets field of view, distance
  // and both offsets, and the rotation values are skipped.
  for (std::size_t i = 0; i < sliders.size() && i < std::size(values); ++i)
    if (sliders[i]) sliders[i]->setValueWithoutNotify(values[i]);
}

void ScreenShot::Back() {
  if (!camera || !saved_) return;
  camera->fieldOfView = Fov;
  camera->offsetX = Offsetx;
  camera->offsetY = Offsety;
  camera->distance = Distance;
  camera->offset = Offset;
}

void ScreenShot::SetFov(float v) { if (camera) camera->fieldOfView = v; }
void ScreenShot::SetDistance(float v) { if (camera) camera->distance = v; }
void ScreenShot::SetOffsetX(float v) { if (camera) camera->offsetX = v; }
void ScreenShot::SetOffsetY(float v) { if (camera) camera->offsetY = v; }
void ScreenShot::SetRotX(float v) { if (camera) camera->offset.x = v; }
void ScreenShot::SetRotY(float v) { if (camera) camera->offset.y = v; }
void ScreenShot::SetRotZ(float v) { if (camera) camera->offset.z = v; }

std::string ScreenShot::fileName(const std::string& photoName, const DateTime& t) {
  // Hours 0 and 12 both become 12 and 15 becomes 3, so 15:07:09 is written as 03-07-09.
  const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d-%02d-%02d-%02d", t.year, t.month, t.day, hour12, t.minute, t.second);
  return photoName + stamp + ".png";
}

void ScreenShot::TakeScreenShot() {
  if (capturing_) return;  // one picture a frame: a second press in the same frame adds nothing
  if (!gameObject().activeInHierarchy() || !enabled()) return;  // photo mode is closed: no routine would finish it
  capturing_ = true;
  if (Ui) Ui->SetActive(false);
  if (Logo) Logo->SetActive(true);
  shot_ = std::make_shared<Shot>();
  // The callback holds only a weak reference: once onDestroy or a timed-out capture has dropped
  // the Shot, a late answer finds nothing to fill and is discarded.
  std::weak_ptr<Shot> into = shot_;
  services::ScreenCapture& screen = services::screenCapture(engine());
  screen.captureFrame(Logo, [into](std::optional<services::Picture> picture) {
    if (auto s = into.lock()) {
      s->picture = std::move(picture);
      s->answered = true;
    }
  });
  StartCoroutine("capture", capture());
  screen.captureToFile(kEngineCaptureFile);
}

Routine ScreenShot::capture() {
  co_await EndOfFrame{};
  // the window's capture reads the picture back off the frame: it answers some frames later
  const double asked = engine().time().unscaledTime;
  while (shot_ && !shot_->answered && engine().time().unscaledTime - asked < kLongestWait) co_await NextFrame{};
  // Without a picture, whether refused or later than 3 s, nothing is stored and no notice shows,
  // yet the lines after this block still restore the controls and clear capturing_ for the next
  // press.
  if (shot_ && shot_->picture) {
    const std::string& name = services::config(engine()).photoName;
    lastFileName_ = fileName(name, engine().localNow());
    const bool stored = services::gallery(engine()).saveImage(*shot_->picture, name, lastFileName_);
    if (SavedTxt) {
      const content::TextTable& texts = content::builtinTexts();
      SavedTxt->text = stored ? texts.get("photo.Saved") + " «" + name + "»" : texts.get("photo.NotSaved");
    }
    show(SavedNotice, false);  // shown again: its clock starts over
    show(SavedNotice, true);
  }
  if (Ui) Ui->SetActive(true);
  if (Logo) Logo->SetActive(false);
  shot_.reset();  // the picture goes with it
  capturing_ = false;
}

void ScreenShot::onEnable() {
  if (cameraObject) cameraObject->SetActive(true);
}

void ScreenShot::onDisable() {
  if (cameraObject) cameraObject->SetActive(false);
}

void ScreenShot::onDestroy() { shot_.reset(); }

}  // namespace kb
