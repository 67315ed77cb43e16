#pragma once
namespace kb {
class Registry;
void registerCarCustomTypes(Registry& r);  // the look hub, the plates and the plate hider
}  // namespace kb
