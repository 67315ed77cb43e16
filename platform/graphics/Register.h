#pragma once
// Registers the graphics components, their fields and operations with the registry.
namespace kb {
class Registry;
void registerGraphics(Registry& r);
}
