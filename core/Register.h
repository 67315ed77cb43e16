#pragma once
namespace kb {
void registerCore();  // wallet, price display, profile, start-up components with the registry
}
