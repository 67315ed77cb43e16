#pragma once
namespace kb {
class Registry;
void registerMedia(Registry& r);  // Music_Player and GarageMusicPlayer
}  // namespace kb
