/*
 * Makes the media components and one script command known to the registry, tying string names to
 * members of the classes. media/Build.cpp binds the radio's controls with the same operation
 * strings, so a rename here has to be carried over there.
 */
#include "media/Register.h"

#include "media/GarageMusicPlayer.h"
#include "media/Music_Player.h"
#include "media/ScreenShot.h"
#include "platform/simulation/ChaseCamera.h"
#include "platform/audio/Music.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/ScriptCommands.h"

namespace kb {

// Fields take data members, properties take getters such as loading() and clipCount(), and ops
// take the methods to run.
void registerMedia(Registry& r) {
  // the garage's loops are made on a worker while the game runs; a script that checks them waits
  r.addCommand({"garage-music-wait", "garage-music-wait", 0, 0, [](ScriptStep&, ScriptArgs) {
                  // Called for its waiting alone, the result is dropped. buildGarageMusic uses
                  // garageLoopsReady() instead, which hands over what is made so far.
                  audio::garageLoops();
                  return ScriptResult::ok();
                }});
  // musicFiles goes with the private failed_, one flag per track, and indexOf's binary search
  // needs it sorted. LoadMusic keeps both rules, so a new track list should come in through that
  // op.
  r.add<Music_Player>("Music_Player")
      .field("audioSource", &Music_Player::audioSource)
      .field("musicFiles", &Music_Player::musicFiles)
      .field("currentTrack", &Music_Player::currentTrack)
      .field("trackNameText", &Music_Player::trackNameText)
      .field("_offBtn", &Music_Player::_offBtn)
      .field("_pause", &Music_Player::_pause)
      .field("_playBtn", &Music_Player::_playBtn)
      .field("_playing", &Music_Player::_playing)
      .field("Buttons", &Music_Player::Buttons)
      .property("loading", &Music_Player::loading)
      .op("Pause", &Music_Player::Pause)
      .op("PauseBtn", &Music_Player::PauseBtn)
      .op("Nxt", &Music_Player::Nxt)
      .op("Prv", &Music_Player::Prv)
      .op("Volume", &Music_Player::Volume)
      .op("LoadPath", &Music_Player::LoadPath)
      .op("Stat", &Music_Player::Stat)
      .op("Play", &Music_Player::Play)
      .op("LoadMusic", &Music_Player::LoadMusic);
  // clipCount is worked out from _musics at each call, so it can grow while update is still
  // collecting loops.
  r.add<GarageMusicPlayer>("GarageMusicPlayer")
      .field("_source", &GarageMusicPlayer::_source)
      .property("clipCount", &GarageMusicPlayer::clipCount)
      .op("PlayTrack", &GarageMusicPlayer::PlayTrack);
  // saved, capturing and lastFileName are registered as properties, the form that loading and
  // clipCount take above.
  r.add<ScreenShot>("ScreenShot")
      .field("camera", &ScreenShot::camera)
      .field("Ui", &ScreenShot::Ui)
      .field("Logo", &ScreenShot::Logo)
      .field("Fov", &ScreenShot::Fov)
      .field("Offsetx", &ScreenShot::Offsetx)
      .field("Offsety", &ScreenShot::Offsety)
      .field("Distance", &ScreenShot::Distance)
      .field("Offset", &ScreenShot::Offset)
      .field("cameraObject", &ScreenShot::cameraObject)
      .field("SavedNotice", &ScreenShot::SavedNotice)
      .field("SavedTxt", &ScreenShot::SavedTxt)
      .property("saved", &ScreenShot::saved)
      .property("capturing", &ScreenShot::capturing)
      .property("lastFileName", &ScreenShot::lastFileName)
      .op("Save", &ScreenShot::Save)
      .op("Back", &ScreenShot::Back)
      .op("SetFov", &ScreenShot::SetFov)
      .op("SetDistance", &ScreenShot::SetDistance)
      .op("SetOffsetX", &ScreenShot::SetOffsetX)
      .op("SetOffsetY", &ScreenShot::SetOffsetY)
      .op("SetRotX", &ScreenShot::SetRotX)
      .op("SetRotY", &ScreenShot::SetRotY)
      .op("SetRotZ", &ScreenShot::SetRotZ)
      .op("TakeScreenShot", &ScreenShot::TakeScreenShot);
}

}  // namespace kb
