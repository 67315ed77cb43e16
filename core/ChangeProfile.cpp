/*
 * Keeps the profile panel in step with the stored name and avatar. Browsing moves AvatarNum
 * through the list and redraws the pictures, and the index reaches the store only through
 * ChangeAvatar. Refresh goes the other way and reloads from the store, so an avatar browsed to but
 * not confirmed is dropped.
 */
#include "core/ChangeProfile.h"

#include "core/Hooks.h"
#include "core/StoredKeys.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "platform/store/Prefs.h"

namespace kb {

void ChangeProfile::start() { Refresh(); }

void ChangeProfile::Refresh() {
  AvatarNum = SecurePrefs::GetInt(keys::ProfilePicture);
  showAvatar(AvatarNum);
  // The stored flag decides, not the text, so a player who saved an empty name sees it empty
  // instead of the guest name.
  if (Username) Username->text = SecurePrefs::GetInt(keys::ProfileNamed) != 0 ? SecurePrefs::GetString(keys::ProfileName) : "Guest Player";
}

void ChangeProfile::showAvatar(int index) {
  // A stored index beyond the list (a shorter list in a newer build) shows nothing new.
  if (index < 0 || index >= static_cast<int>(Avatars.size())) return;
  if (Avatar) Avatar->sprite = Avatars[index];
  if (AvatarF) AvatarF->sprite = Avatars[index];
}

// The cast goes sideways from Component to an interface it doesn't derive from; an unset
// selectplayer, or one without ClickSound, makes no sound.
void ChangeProfile::click() {
  // The roster and the menu live in the garage module; they are reached through what they implement.
  if (auto* sound = dynamic_cast<ClickSound*>(selectplayer)) sound->playClick();
}

void ChangeProfile::NxtAvatar() {
  const int n = static_cast<int>(Avatars.size());
  // Without this an empty list would still move the index; PrvAvatar would set it to -1.
  if (n == 0) return;
  // Testing with >= also recovers from an index past the end: with 5 avatars, 4 goes to 0 and so
  // does 7.
  AvatarNum = AvatarNum + 1 >= n ? 0 : AvatarNum + 1;
  showAvatar(AvatarNum);
  click();
}

void ChangeProfile::PrvAvatar() {
  const int n = static_cast<int>(Avatars.size());
  if (n == 0) return;
  // Wraps backwards: with 5 avatars, 0 goes to 4.
  AvatarNum = AvatarNum - 1 < 0 ? n - 1 : AvatarNum - 1;
  showAvatar(AvatarNum);
  click();
}

void ChangeProfile::ChangeAvatar() {
  showAvatar(AvatarNum);
  // Stored before the menu is told, since avatarChanged carries no index and a menu that reads the
  // store must find the new one.
  SecurePrefs::SetInt(keys::ProfilePicture, AvatarNum);
  if (Scene* s = engine().activeScene())
    if (GarageMenu* menu = s->findObjectOfType<GarageMenu>(true)) menu->avatarChanged();
  click();
}

void ChangeProfile::ChangeUserName() {
  SecurePrefs::SetString(keys::ProfileName, UserName ? UserName->text() : std::string());
  SecurePrefs::SetInt(keys::ProfileNamed, 1);
  if (Username) Username->text = SecurePrefs::GetString(keys::ProfileName);
}

void registerChangeProfile(Registry& r) {
  r
      .add<ChangeProfile>("ChangeProfile")
      .field("UserName", &ChangeProfile::UserName)
      .field("Username", &ChangeProfile::Username)
      .field("Avatar", &ChangeProfile::Avatar)
      .field("AvatarF", &ChangeProfile::AvatarF)
      .field("Avatars", &ChangeProfile::Avatars)
      .field("AvatarNum", &ChangeProfile::AvatarNum)
      .field("selectplayer", &ChangeProfile::selectplayer)
      .op("NxtAvatar", &ChangeProfile::NxtAvatar)
      .op("PrvAvatar", &ChangeProfile::PrvAvatar)
      .op("ChangeAvatar", &ChangeProfile::ChangeAvatar)
      .op("ChangeUserName", &ChangeProfile::ChangeUserName)
      .op("Refresh", &ChangeProfile::Refresh);
}

}  // namespace kb
