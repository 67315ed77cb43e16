#pragma once
namespace kb {
void registerCore();  // wallet, price display, start-up components with the registry
}
