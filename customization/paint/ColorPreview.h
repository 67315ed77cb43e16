#pragma once
// The car's paint: up to eight of its shared materials painted from the workshop's colour picker,
// with their reflectivity and transparency, stored per material name (so per car model) and put
// back whenever the car object is made, in the garage and in the city.
//
// Material indices (the car model's paintable order): 0 tyres, 1 body, 2 glass, 3 dashboard,
// 4 rims, 5 lit wire, 6 front lights, 7 rear lights. 0, 1 and 5 take a reflectivity slider; 2, 6
// and 7 a transparency slider and are painted through their specular colour; 3 is painted from
// the interior camera and its material name keys the first-start flag.
//
// Timeline of a new car object: wake writes the first-start defaults (once per car model); start
// sets the rims' shine; 0.2 s FindCP; 0.3 s LoadClr and FirstStart; 0.4 s FirstStart.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/runtime/Component.h"
#include "platform/ui/ColorPicker.h"

namespace kb {

class Registry;

namespace cars {
class CarModel;
}

class ColorPreview : public Component {
 public:
  static constexpr int kMaterials = 8;

  // [SECTION] per car model
  std::vector<std::shared_ptr<render::Material>> previewGraphic;  // the paintable materials, 0..7
  std::vector<std::string> Red, Green, Blue;                      // per index, the keys of its colour components

  // [SECTION] state of this car object
  int MatNum = 0;                          // the material the picker paints now; outside 0..7 the picker is ignored
  ui::ColorPicker* colorPicker = nullptr;  // the picker this preview listens to

  // [SECTION] operations
  void FirstStart();                    // the defaults, once per car model
  void LoadClr();                       // the stored paint onto the materials
  void SetMaterialNum(int Get);
  void SetMaterialTransparent(float Get);  // alpha of the chosen material's main colour, stored
  void SetMaterialReflect(float Get);      // its "_Smoothness", stored
  void listenToPicker();                        // listen to the scene's paint picker (one subscription at a time)
  void OnColorChanged(Color c);

  // [SECTION] what material MatNum shows now: its painted colour (the specular one for 2, 6, 7),
  // the alpha of its main colour and its shine; 0 outside the eight (scripts and checks read them)
  float MatRed() const { return shown(0); }
  float MatGreen() const { return shown(1); }
  float MatBlue() const { return shown(2); }
  float MatAlpha() const { return shown(3); }
  float MatSmoothness() const { return shown(4); }

  // Fills the materials and keys from the car model it sits on (called by attachPaint).
  void setUp(const cars::CarModel& model);

  // [SECTION] keys
  std::string smoothnessKey(int i) const;   // material name + "_Smoothness"
  std::string transparencyKey(int i) const; // material name + "CuttOff"
  std::string firstStartKey() const;        // material 3's name

  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  render::Material* mat(int i) const;  // nullptr outside 0..7 or when the model lacks it
  float shown(int what) const;
  bool computerDriven() const;         // traffic and race cars keep their own colours
  void unsubscribe();
  int subscription_ = 0;
  std::weak_ptr<LifeToken> pickerToken_;
};

// Puts a ColorPreview on a car's root, set up from its CarModel (nothing without one).
ColorPreview* attachPaint(GameObject& carRoot);

// Which storage keys a material's colour components use: name + "_Red", "_Green", "_Blue".
std::string paintKey(const std::string& materialName, int channel);  // channel 0 red, 1 green, 2 blue

// The default smoothness written at first start, per index (negative: none).
float defaultSmoothness(int index);

void registerColorPreview(Registry& r);  // the registered names of the types above

}  // namespace kb
