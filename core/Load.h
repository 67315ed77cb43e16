#pragma once
// The start scene's loader: snapshots the balances as text and, in the start scene only, loads
// the garage behind the loading panel.
#include "platform/runtime/Component.h"
#include "platform/ui/Widgets.h"

namespace kb {

class Load : public Component {
 public:
  GameObject* Loading = nullptr;      // loading panel, shown when a load begins
  GameObject* LoadingG = nullptr;     // not used by any operation
  ui::Slider* LoadingBar = nullptr;   // load progress 0..1

  void LoadScene(int sceneIndex);
  void LoadSce();                     // loads the garage
  void start() override;
};

}  // namespace kb
