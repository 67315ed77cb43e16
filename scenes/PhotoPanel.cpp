/*
 * Builds photo mode's hidden screen and hands the ScreenShot component on its root the objects it
 * works with: the camera, controls, logo, sliders and saved notice. A single table lays out the
 * slider rows, names the ScreenShot method each slider calls and fixes the order of
 * photo->sliders. The camera's starting values are listed in that same order, so table and values
 * have to change together. The close button is left for the scene to bind.
 */
#include "scenes/PhotoPanel.h"

#include <algorithm>

#include "media/ScreenShot.h"
#include "platform/simulation/ChaseCamera.h"
#include "scenes/Texts.h"
#include "platform/ui/Build.h"

namespace kb::build {

namespace {

struct Row {
  const char* text;   // photo.<text>
  // Serves as the slider's name, part of the row's object name and the name bound on ScreenShot,
  // so renaming it here alone breaks the link to the component.
  const char* op;
  float min, max;     // the slider's range
};
// Field of view in degrees; distance and offsets in metres.
constexpr Row kRows[] = {
    {"photo.Fov", "SetFov", 20, 90},         {"photo.Distance", "SetDistance", 2, 14},
    {"photo.OffsetX", "SetOffsetX", -3, 3},  {"photo.OffsetY", "SetOffsetY", -1.5f, 3},
    {"photo.RotX", "SetRotX", -3, 3},        {"photo.RotY", "SetRotY", -1.5f, 3},
    {"photo.RotZ", "SetRotZ", -4, 4},
};

// The game's mark over every photo: the title on a dark plate with an orange bar.
GameObject& logo(Scene& s, GameObject& parent) {
  GameObject& plate = panel(s, parent, "Logo", {{0, 1}, {24, -24}, {250, 86}, {0, 1}}, Color{0.05f, 0.06f, 0.10f, 0.72f}, 20);
  panel(s, plate, "Bar", {{0, 0.5f}, {14, 0}, {10, 58}, {0, 0.5f}}, colors::accent, 5);
  text(s, plate, "Title", tx("common.GameTitle"), {{0.5f, 0.5f}, {10, -2}, {200, 70}}, 46, colors::text);
  return plate;
}

}  // namespace

PhotoPanel photoPanel(Scene& s, GameObject& canvas, ChaseCamera* camera) {
  return photoPanel(s, canvas, camera, {{1, 0.5f}, {-20, 20}, {380, 640}, {1, 0.5f}});
}

PhotoPanel photoPanel(Scene& s, GameObject& canvas, ChaseCamera* camera, const Rect& at) {
  PhotoPanel p;
  GameObject& root = s.create("ScreenShot", &canvas);
  rect(root, stretch());
  p.panel = &root;
  auto* photo = root.AddComponent<ScreenShot>();
  photo->camera = camera;
  p.photo = photo;

  GameObject& controls = panel(s, root, "Ui", at, colors::panel, 24);
  text(s, controls, "Title", tx("photo.Title"), {{0.5f, 0}, {20, 56}, {240, 56}}, 36, colors::accent);
  ui::Button& close = button(s, controls, "Btn_Back", "", {{0, 0}, {20, 20}, {64, 64}, {0, 0}}, colors::panelLight);
  image(s, close.gameObject(), "Icon", "back", {{0.5f, 0.5f}, {0, 0}, {40, 40}});
  p.close = &close;

  float y = 110;
  // The 7 is the number of rows in kRows, and 220 covers the 110 above the first row plus as much
  // again for the button below. A height of 640 gives 420 / 7 = 60, the cap; 500 gives 40 and the
  // rows close up.
  const float step = std::min(60.0f, (at.size.y - 220) / 7);  // the capture button keeps its room
  for (const Row& r : kRows) {
    GameObject& row = s.create(std::string("Row_") + r.op, &controls);
    rect(row, {{0.5f, 0}, {0, y}, {340, 56}, {0.5f, 0}});
    text(s, row, "Label", tx(r.text), {{1, 0}, {-4, 0}, {150, 30}, {1, 0}}, 22, colors::text, ui::TextAlign::Right);
    ui::Slider& sl = slider(s, row, r.op, {{0.5f, 0}, {0, 34}, {320, 22}, {0.5f, 0}}, r.min, r.max, r.min);
    sl.onValueChanged.bind(*photo, r.op);
    photo->sliders.push_back(&sl);
    y += step;
  }
  ui::Button& take = button(s, controls, "Btn_Take", tx("photo.Take"), {{0.5f, 1}, {0, -24}, {300, 64}, {0.5f, 1}}, colors::accent, 28);
  take.onClick.bind(*photo, "TakeScreenShot");

  GameObject& mark = logo(s, root);
  mark.SetActive(false);
  photo->Ui = &controls;
  photo->Logo = &mark;
  // the notice that says where the photo went, over everything but the advertisement
  GameObject& saved = panel(s, root, "SavedNotice", {{0.5f, 1}, {0, -120}, {560, 64}}, colors::panel, 16);
  onLayer(saved, ui::Layer::Notice);
  saved.AddComponent<ui::Toast>()->seconds = 2.5f;
  photo->SavedTxt = &text(s, saved, "Text", "", stretch(8), 24, colors::text);
  photo->SavedNotice = &saved;
  saved.SetActive(false);
  if (camera) {  // the sliders start at the camera's own framing; Save moves them when photo mode opens
    // One value per row of kRows, in its order, because the loop below indexes by slider. The rows
    // named RotX to RotZ show the camera's offset vector. Without a camera the sliders stay as
    // built, at r.min.
    const float values[] = {camera->fieldOfView, camera->distance, camera->offsetX, camera->offsetY,
                            camera->offset.x, camera->offset.y, camera->offset.z};
    for (std::size_t i = 0; i < photo->sliders.size(); ++i) photo->sliders[i]->setValueWithoutNotify(values[i]);
  }
  root.SetActive(false);
  return p;
}

}  // namespace kb::build
