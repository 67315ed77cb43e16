// The server's latest message and the notice of a new build, over the garage's menus and under the
// first start's welcome (a new player names themselves first); each shows once and closes with its
// button. Both may come on the same start: the notice is a
// strip under the header and the message a card below it, so neither hides the other.
#include "online/Panels.h"
#include "scenes/garage/Garage.h"

namespace kb::build::garage {
namespace {

void place(GameObject* o, const Rect& r) {
  if (o) rect(*o, r);
}

}  // namespace

// The notice key of this build: a new build shows its notice once, whatever earlier ones showed.
const char* const kBuildNotice = "khiaban-1.0.0";

void serverMessage(Garage& g) {
  SystemMessage& m = online::buildSystemMessage(g.canvas, kBuildNotice);
  if (GameObject* notice = m._updatePnl) {
    place(notice, {{0.5f, 0}, {0, 116}, {720, 96}, {0.5f, 0}});
    place(notice->findChild("Text"), {{0.5f, 0.5f}, {-80, 0}, {520, 80}});
    if (GameObject* text = notice->findChild("Text"))
      if (auto* t = text->GetComponent<ui::Text>()) t->fontSize = 24;
    place(notice->findChild("Btn_Close"), {{1, 0.5f}, {-90, 0}, {140, 60}});
  }
  if (GameObject* card = m._systemMessagepnl) {
    place(card, {{0.5f, 0}, {0, 228}, {720, 330}, {0.5f, 0}});
    if (m._systemMessage) place(&m._systemMessage->gameObject(), {{0.5f, 0.4f}, {0, 0}, {660, 200}});
    place(card->findChild("Btn_Close"), {{0.5f, 1}, {0, -52}, {200, 64}});
  }
}

}  // namespace kb::build::garage
