#pragma once
// The garage menu controller. On entry it opens the welcome flow for a new player (no car
// selected yet: the roster and the welcome panel) or the main menu; it switches the garage's
// panels so that at most one of them is open, holds the header's name and avatar, sets the city's
// traffic density and starts the load of the city behind its loading panel.
#include <string>
#include <string_view>
#include <vector>

#include "core/Hooks.h"
#include "platform/runtime/Component.h"
#include "platform/sound/AudioSource.h"
#include "platform/ui/Widgets.h"

namespace kb {

class AfterMarket;
class ChangeProfile;

class UiManager : public Component, public GarageMenu {
 public:
  // [SECTION] panels (the nine that KillAll hides, then the header and the overlays)
  GameObject* MainMenu = nullptr;
  GameObject* CarBuy = nullptr;       // roster
  GameObject* CustomShop = nullptr;   // workshop
  GameObject* TuningShop = nullptr;
  GameObject* AfterMarket = nullptr;
  GameObject* ScreenShot = nullptr;   // photo mode
  GameObject* StartGame = nullptr;    // drive start panel with the scene buttons
  GameObject* Header = nullptr;
  GameObject* Welcome = nullptr;
  GameObject* MostBuyCar = nullptr;   // notice: a car must be bought and selected first
  GameObject* StartPanel = nullptr;   // start overlay, removed 3 s after StartAd
  GameObject* CustomStart = nullptr;  // carries the workshop's component
  GameObject* _customCamera = nullptr;  // workshop camera rig, on in the workshop and photo mode
  kb::AfterMarket* aftermarket = nullptr;
  ChangeProfile* changeProfile = nullptr;

  // [SECTION] profile
  ui::InputField* UsernameB = nullptr;  // the name typed in the welcome panel
  ui::Text* Errortxt = nullptr;         // shown when that name is empty
  ui::Text* UserName = nullptr;         // header name
  ui::Image* Avatar = nullptr;          // header avatar
  std::vector<std::string> Avatars;     // sprites, the same list and order as the profile panel's

  // [SECTION] sounds
  AudioSource* Player = nullptr;
  AudioClip BackSound, OpenSound;

  // [SECTION] loading of the scene load
  GameObject* Loading = nullptr;
  GameObject* LoadingG = nullptr;
  ui::Slider* LoadingBar = nullptr;

  // [SECTION] panels
  void KillAll();
  void FirstStart();
  void StartG();
  void Btn_CarBuy();
  void Btn_CarCustom();
  void OpenTuningShop();
  void OpenAfterMarket();
  void OpenScreenShot();
  void Btn_Back();
  void CloseFS();
  void StartAd();
  void RemoveStartPanel();  // the second step of StartAd, 3 s later
  void Loadin();            // the saved suspension onto the turntable car

  // [SECTION] drive and quit
  void LoadScene(int sceneIndex);  // asynchronous, behind Loading and LoadingBar
  void SetTrafficNum(float value); // stored rounded down under "TrafficCarsNum"
  void ExitGame();

  // [SECTION] profile
  void setNameAvt();    // the welcome panel's confirm
  void ChangeAvatar();  // header avatar from "ProfilePic"
  void avatarChanged() override { ChangeAvatar(); }
  void showCarForSale(const std::string& carName) override;  // the roster, on that car
  void openWorkshop() override { Btn_CarCustom(); }

  void start() override;

 private:
  void open(GameObject* panel);
  WorkshopPanel* workshop() const;  // the workshop's panel, when there is one
};

}  // namespace kb
