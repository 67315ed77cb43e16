#pragma once
namespace kb {
class Registry;
void registerCore(Registry& r);  // wallet, price display, profile, start-up components with the registry
}
