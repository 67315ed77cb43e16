// The server's latest message and the notice of a new build, over everything else of the garage;
// each shows once and closes with its button.
#include "online/Panels.h"
#include "scenes/garage/Garage.h"

namespace kb::build::garage {

// The notice key of this build: a new build shows its notice once, whatever earlier ones showed.
const char* const kBuildNotice = "khiaban-1.0.0";

void serverMessage(Garage& g) { online::buildSystemMessage(g.canvas, kBuildNotice); }

}  // namespace kb::build::garage
