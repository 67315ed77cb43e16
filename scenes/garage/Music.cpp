// The garage's music: the loops made for it, in random order while the garage is open.
#include "media/Build.h"
#include "scenes/garage/Garage.h"

namespace kb::build::garage {

void garageMusic(Garage& g) { buildGarageMusic(g.s, g.s.create("Music")); }

}  // namespace kb::build::garage
