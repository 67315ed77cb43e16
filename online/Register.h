#pragma once

namespace kb {

// Registers the online components (gift codes, server message, social page) with the registry.
class Registry;
void registerOnline(Registry& r);

}  // namespace kb
