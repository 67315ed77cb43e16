#pragma once
// The plate-text editor of the workshop: shows the car's plate text, and sells a new one for
// PlatePrice gems. The car's look hub stores the text and puts it on both plates.
//
// A plate holds at most kMaxPlateLength characters, each a Persian or Latin letter, a digit or a
// space; other text is refused before anything is charged.
#include <string>
#include <string_view>

#include "platform/runtime/Component.h"
#include "platform/ui/Widgets.h"

namespace kb {

class Registry;

class CustomizePanel;
class TCoin;

class PlateChanger : public Component {
 public:
  static constexpr int kMaxPlateLength = 10;  // characters (code points)

  CustomizePanel* customizePanel = nullptr;
  ui::InputField* InputTxt = nullptr;
  std::string PlateTxt;          // the last text applied (shaped for display)
  int PlatePrice = 5;            // gems
  GameObject* Shop = nullptr;    // carries the wallet and the price display
  TCoin* PriceTXT = nullptr;

  void showCarPlate();   // the input field shows the car's plate text
  void ChangeText();   // buy the typed text

  // Whether a typed plate text can go on a plate: 1..kMaxPlateLength characters, each allowed.
  static bool validPlateText(std::string_view utf8);
};

void registerPlateChanger(Registry& r);  // the registered names of the types above

}  // namespace kb
