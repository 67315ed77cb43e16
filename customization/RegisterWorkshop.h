#pragma once
namespace kb {
class Registry;
void registerWorkshop(Registry& r);  // the workshop screen, its cameras, the paint and the catalogue's look effects
}  // namespace kb
