#pragma once
// Builders of the media objects, for the scene files: each creates its objects under a parent,
// wires the controls to the component and returns the component.
#include "media/GarageMusicPlayer.h"
#include "media/Music_Player.h"
#include "platform/runtime/Scene.h"

namespace kb {

// The car radio panel ("Radio", 560×120 reference pixels, anchored at the parent's top centre):
// the track name, the on/off toggle, the pause toggle with the play button under it, the
// "Buttons" panel (previous, next, volume) and the folder button (asks for the storage
// permission, then opens the file picker). Starts off, on the configured folder.
Music_Player& buildRadioPanel(Scene& s, GameObject& parent);

// The garage music ("GarageMusic": an audio source and the player over the made-here loops).
// The garage never waits for the loops: they render on workers (about half a second, once,
// started early by audio::prepareGarageLoops()) and the player starts on the first one ready.
GarageMusicPlayer& buildGarageMusic(Scene& s, GameObject& parent);

}  // namespace kb
