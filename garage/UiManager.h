#pragma once
// The garage menu controller. This holds the scene loading of the garage (the drive start
// panel's scene buttons call LoadScene) and the panels it switches.
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/sound/AudioSource.h"
#include "platform/ui/Widgets.h"

namespace kb {

class UiManager : public Component {
 public:
  // panels
  GameObject* MainMenu = nullptr;
  GameObject* CarBuy = nullptr;
  GameObject* CustomShop = nullptr;
  GameObject* TuningShop = nullptr;
  GameObject* AfterMarket = nullptr;
  GameObject* ScreenShot = nullptr;
  GameObject* StartGame = nullptr;
  GameObject* Header = nullptr;
  GameObject* Welcome = nullptr;
  GameObject* MostBuyCar = nullptr;
  GameObject* StartPanel = nullptr;
  // sounds
  AudioSource* Player = nullptr;
  AudioClip BackSound, OpenSound;
  // loading of the scene load
  GameObject* Loading = nullptr;
  GameObject* LoadingG = nullptr;
  ui::Slider* LoadingBar = nullptr;

  void LoadScene(int sceneIndex);  // asynchronous, behind Loading and LoadingBar
  void ExitGame();
};

}  // namespace kb
