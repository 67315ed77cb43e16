#pragma once
// Pieces that several scenes share: the wallet in a header, the loading panel.
#include "core/TCoin.h"
#include "platform/ui/Build.h"

namespace kb::build {

struct LoadingPanel {
  GameObject* panel = nullptr;
  ui::Slider* bar = nullptr;
};
// A full-screen loading panel with a title and a bar, hidden until a load begins.
LoadingPanel loadingPanel(Scene& s, GameObject& canvas);
// The wallet: coin and gem figures with their icons at the top right of parent. Tagged "PriceShow".
TCoin& wallet(Scene& s, GameObject& parent);

}  // namespace kb::build
