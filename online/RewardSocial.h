#pragma once
// The social page: buttons that open the game's Telegram channel and Instagram page, with the
// links downloaded from the server each time the page is created, and tab buttons that switch
// between the page's panels. Pressing a social button records the visit once and redraws the
// wallet; it grants nothing. Only a trimmed https:// link is ever handed to the system, and a
// press before any link arrived opens nothing.
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/sound/AudioSource.h"

namespace kb {

class RewardSocial : public Component {
 public:
  std::vector<GameObject*> Panels;  // the page's tab panels
  std::vector<std::string> Items;   // the downloaded links: 0 Telegram, 1 Instagram
  AudioSource* Player = nullptr;    // plays the click sound
  AudioClip clickSound;

  void awake() override;  // starts getDataPr
  void Btn_Tel();         // records the visit, opens Items[0], redraws the wallet
  void Btn_insta();       // the same with Items[1]
  void Tel();             // downloads again and opens Items[0] from the last download at once
  void Insta();
  void MoneyFix();        // the scene's wallet redraws
  void Tab(int index);    // click sound, every panel hidden, Panels[index] shown

  static constexpr const char* LinksPath = "/velkaro/mornex-social-Club/rz-sc.php";

 private:
  Routine getDataPr();
  bool openItem(std::size_t index);
};

}  // namespace kb
