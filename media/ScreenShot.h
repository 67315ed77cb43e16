#pragma once
// Photo mode: the player frames the car with the chase camera and saves the picture to the
// gallery. Opening photo mode remembers the camera's framing (Save), the panel's sliders change
// it, closing puts it back (Back). A capture hides the controls, shows the logo, and at the end
// of that frame reads the screen back and saves it as a PNG in the album named by the photo name
// (the configuration's), under that name followed by the local date and time; the engine's own
// capture goes to the data folder as "folan". The controls are back in the next frame.
//
// Back only restores what an earlier Save remembered: a Back without one leaves the camera as it
// is rather than writing a zero field of view and distance into it.
#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Math.h"
#include "platform/services/Gallery.h"
#include "platform/ui/Widgets.h"

namespace kb {

class ChaseCamera;

class ScreenShot : public Component {
 public:
  // [SECTION] scene references and the remembered framing
  ChaseCamera* camera = nullptr;   // the camera being framed
  GameObject* Ui = nullptr;        // the photo mode controls, hidden during the capture
  GameObject* Logo = nullptr;      // the logo overlay, shown only during the capture
  float Fov = 0;                   // degrees, the remembered minimum field of view
  float Offsetx = 0;               // m
  float Offsety = 0;               // m
  float Distance = 0;              // m
  Vec3 Offset{0.0f};               // m, the remembered offset vector
  // The panel's sliders, in the order field of view, distance, offset X, offset Y, rotation X,
  // Y, Z; Save sets them to the framing photo mode opens with (without calling their handlers).
  std::vector<ui::Slider*> sliders;
  // A camera of photo mode's own (the garage's, since its showroom camera stands still), shown
  // while the object holding this component is active; nullptr where the driving camera serves.
  GameObject* cameraObject = nullptr;
  // The notice a photo ends with: saved in its album (named), or not saved; it goes by itself
  // (a ui::Toast).
  GameObject* SavedNotice = nullptr;
  ui::Text* SavedTxt = nullptr;

  // [SECTION] operations bound to the panel
  void Save();                     // remember the framing (photo mode opens)
  void Back();                     // restore it (photo mode closes)
  void SetFov(float value);
  void SetDistance(float value);
  void SetOffsetX(float value);
  void SetOffsetY(float value);
  void SetRotX(float value);       // the offset vector's components
  void SetRotY(float value);
  void SetRotZ(float value);
  void TakeScreenShot();

  // [SECTION] checks
  bool saved() const { return saved_; }          // a Save has remembered a framing
  bool capturing() const { return capturing_; }  // a capture waits for the end of its frame
  const std::string& lastFileName() const { return lastFileName_; }
  // "<photo name>YYYY-MM-DD-hh-mm-ss.png", hh on the 12-hour clock (12, 01 .. 11).
  static std::string fileName(const std::string& photoName, const DateTime& t);
  static constexpr const char* kEngineCaptureFile = "folan";

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  Routine capture();
  struct Shot {
    std::optional<services::Picture> picture;
    bool answered = false;         // the capture called back (with a picture or without)
  };
  static constexpr double kLongestWait = 3.0;  // s of real time a capture may take before it counts as failed
  std::shared_ptr<Shot> shot_;     // filled by the screen capture (a few frames later on a GPU), read once answered
  bool saved_ = false;
  bool capturing_ = false;
  std::string lastFileName_;
};

}  // namespace kb
