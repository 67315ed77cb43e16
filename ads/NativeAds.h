#pragma once
// A native advertisement in a panel of the game's own: 0.3 s after it starts the component asks
// the service for one; when it has loaded, the panel shows its headline, description and button
// text (shaped for display) and its picture, and "Native ad headline: ..." is logged. ClickAd()
// reports a press on it and opens what the page shows (a car in the roster, the workshop). Until then, or when none loads, the panel stays hidden.
#include <string>

#include "platform/runtime/Component.h"
#include "platform/ui/Widgets.h"

namespace kb {

class NativeAds : public Component {
 public:
  GameObject* AdPanel = nullptr;
  ui::Text* HeadLineTxt = nullptr;
  ui::Text* DescriptionTxt = nullptr;
  ui::Text* CallToActionTxt = nullptr;
  std::string IconTexture2D;        // the picture's sprite name, once loaded
  std::string mySprite;
  ui::Image* myImage = nullptr;
  int native = 0;                   // the service's id of the advertisement; 0 none
  std::string placement;            // the configuration's native placement when empty

  void RequestNative();
  void ClickAd();
  void onLoaded();

  void start() override;
  void onDestroy() override;
};

}  // namespace kb
