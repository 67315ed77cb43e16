#pragma once
namespace kb {
// The car radio and the garage music in the registry (safe to call more than once).
void registerMedia();
}  // namespace kb
