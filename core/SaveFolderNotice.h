#pragma once
// Whether this game's progress reaches the disk. The game opens its two stores in the data folder;
// when that folder cannot be written (read-only, or a path that cannot be made) the game plays on
// with both stores in memory, and the garage says so plainly the first time it opens: the player
// would otherwise take the fresh stores for a new game, and lose what they earn without a word.
#include "platform/runtime/Component.h"

namespace kb {

struct SaveFolderState {
  bool persistent = true;  // both stores write to the data folder
  bool noticeShown = false;  // the garage has told the player once this run
};
SaveFolderState& saveFolder(Engine& engine);

// On the garage's notice panel: shows it at start when the saves stay in memory (once per run),
// hides it otherwise.
class SaveFolderNotice : public Component {
 public:
  GameObject* Panel = nullptr;  // the notice with its Ok button (a child of the scene's canvas)

  void start() override;
};

}  // namespace kb
