#pragma once
// Interstitial advertisements at points the scenes choose. InterstitialAd configures the service
// with its own application id when it starts; InterstititalScene does not (the start scene has).
// Each asks for its placement at start, keeps one listener (removed when it is destroyed) whose
// error notification writes "placement: P error: R", and Show() shows its placement when one has
// loaded, otherwise nothing.
#include <string>

#include "platform/runtime/Component.h"

namespace kb {

class InterstitialAd : public Component {
 public:
  std::string appId;       // the configuration's interstitial application id when empty
  std::string placement;   // the configuration's interstitial placement when empty
  int listener = 0;

  void Show();
  void start() override;
  void onDestroy() override;

 protected:
  void prepare(bool configure);
};

class InterstititalScene : public InterstitialAd {
 public:
  void start() override;   // the scene-change placement, no configuration step
};

}  // namespace kb
