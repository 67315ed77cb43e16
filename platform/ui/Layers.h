#pragma once
// The interface's layers, in the one order every screen is drawn and touched in: world-space
// texts (drawn by the client under everything), the HUD, panels, modal dialogs, notices and
// toasts, the advertisement. An object takes its layer from its RectTransform, or its parent's;
// the top of a canvas is a panel. Within a layer the canvases keep their sort order and the
// objects their place in the tree, so no screen decides which of two layers is on top by the
// order it was built in.
//
// While a full panel (an object set to the Panel layer itself) shows, the HUD is left out: the
// player looks at the panel. A modal dims and blocks what lies below it: a dialog smaller than the
// screen gets a backdrop over the whole screen, just under it. One dialog shows at a time: the
// one on top (with those it was opened from); another opened meanwhile waits, unseen, until it closes.
#include <vector>

#include "platform/ui/Layout.h"
#include "platform/ui/Widgets.h"

namespace kb {
class GameObject;
class Scene;
}  // namespace kb

namespace kb::ui {

struct Drawn {
  GameObject* object = nullptr;
  ScreenRect rect;           // screen pixels
  int parent = -1;           // index of the parent in the list, -1 for a canvas
  Layer layer = Layer::Panel;
  bool layerRoot = false;    // the object sets its layer itself (a modal's root, a full panel)
  float scale = 1;           // screen pixels per reference pixel of its canvas
  bool backdrop = false;     // the dimming the layers lay under a modal dialog smaller than the screen
};

// Every object shown on the scene's canvases, back to front.
std::vector<Drawn> drawList(Scene& scene, Vec2 screenPixels);

// The index of the modal on top (its root), or -1 when none shows.
int topModal(const std::vector<Drawn>& list);

// True when item i lies under the item at index root (or is it).
bool within(const std::vector<Drawn>& list, int i, int root);

// A button that takes the player back: named for it (starting with Back, Close, Return or Cancel,
// or with the word after an underscore, as Btn_Back; a notice's _Ok) or showing the
// back or close icon. The back key presses the one on top.
bool isBackButton(const GameObject& o);

}  // namespace kb::ui
