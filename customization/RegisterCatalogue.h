#pragma once
namespace kb {
class Registry;
// The part catalogue: the slots, the entries' price and ownership, the workshop's catalogue
// buttons, the fittings that keep fitted parts in place, and random parts.
void registerCatalogue(Registry& r);
}  // namespace kb
