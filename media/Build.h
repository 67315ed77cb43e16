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
// The first garage of a run waits for the loops to be rendered (about half a second, once);
// audio::prepareGarageLoops() at start-up hides that.
GarageMusicPlayer& buildGarageMusic(Scene& s, GameObject& parent);

}  // namespace kb
