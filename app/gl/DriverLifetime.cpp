/*
 * In an AddressSanitizer build, walks the shared libraries loaded in the process and pins the ones
 * whose path looks like a GL driver's; elsewhere the body compiles to nothing.
 */
#include "app/gl/DriverLifetime.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

namespace kb::gl {

void keepDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__)
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        // NOLOAD stops dlopen from bringing in anything new; NODELETE makes the library already
        // there stay.
        if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium") || std::strstr(name, "libLLVM") ||
                     std::strstr(name, "libGL") || std::strstr(name, "libEGL") || std::strstr(name, "libglapi")))
          dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        // Zero tells the walk to go on to the next library.
        return 0;
      },
      nullptr);
#endif
}

}  // namespace kb::gl
