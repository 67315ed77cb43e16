#pragma once
// Called once a GL context exists. A sanitizer build keeps the GL driver's libraries loaded to
// the end of the process: the driver keeps a few allocations for the life of the process through
// its own globals, and the leak checker counts them as leaks once the library is unloaded at exit.
// Any other build does nothing.
namespace kb::gl {
void keepDriverLoaded();
}  // namespace kb::gl
