#pragma once

namespace kb {

// Registers the online components (gift codes, server message, social page) with the registry.
void registerOnline();

}  // namespace kb
