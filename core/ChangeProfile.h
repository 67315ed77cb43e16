#pragma once
// The profile panel: the player's display name and avatar. Browsing the avatars changes nothing
// stored; ChangeAvatar stores the index under "ProfilePic". The name is stored under "User_Name"
// and never enters a key.
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/ui/Widgets.h"

namespace kb {

class ChangeProfile : public Component {
 public:
  ui::InputField* UserName = nullptr;  // the name being typed
  ui::Text* Username = nullptr;        // the name shown in the panel
  ui::Image* Avatar = nullptr;         // two places that show the chosen avatar
  ui::Image* AvatarF = nullptr;
  std::vector<std::string> Avatars;    // sprites, the same list and order as the garage menu's
  int AvatarNum = 0;                   // avatar shown, not yet stored
  Component* selectplayer = nullptr;   // the roster, for its click sound

  void NxtAvatar();
  void PrvAvatar();
  void ChangeAvatar();    // stores the avatar and updates the garage header
  void ChangeUserName();  // stores the typed name (any text, the empty one too)
  // Shows the stored name and avatar again: the welcome panel may have stored them since the
  // garage started, so the panel refreshes every time it opens.
  void Refresh();

  void start() override;

 private:
  void showAvatar(int index);
  void click();
};

void registerChangeProfile(Registry& r);

}  // namespace kb
