#pragma once
// What the runner needs from the game beyond the registry: the player vehicle to drive and to
// name as `Vehicle`, and the collider that stands for the "Player" tag.
#include "app/runner/Runner.h"

namespace kb {
RunnerHooks gameRunnerHooks(Engine& engine);
}
