#pragma once
// The desktop client: the game in a window. Starts the game, opens the window (size from the
// configuration), plays scene 0 onwards with real frame times and closes the stores when the
// window closes. --screenshot SECONDS FILE saves one picture after that many seconds and quits;
// --seconds N quits after N seconds; --stats prints the frame figures once a second. F2 shows the
// widget gallery, F3 the debug overlay, F11 toggles fullscreen.
#include "app/Game.h"

namespace kb {

int runClient(const ParsedArgs& args);  // the process exit status

}  // namespace kb
