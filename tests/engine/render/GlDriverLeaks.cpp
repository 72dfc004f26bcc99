// Leak checking with the GL driver in the process.
//
// Mesa's driver and the GL dispatch library keep allocations (per-thread state, compiled
// shader caches) until the process ends, and unload themselves before the leak check runs,
// which then cannot even name them. RenderTest and WindowedRunTest keep the driver's modules
// loaded (KeepGlDriverLoaded), and these suppressions pass over what they still hold.

#include <dlfcn.h>

#include "engine/render/RenderFixture.h"

extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n"
         "leak:libEGL_mesa.so\n"
         "leak:libGLdispatch.so\n"
         "leak:libLLVM\n"
         "leak:libglapi.so\n";
}

namespace ct::test {

void KeepGlDriverLoaded() {
  // RTLD_NOLOAD only marks modules already loaded (by the window's GL context) as never to be
  // unloaded.
  for (const char* module : {"libEGL_mesa.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
    dlopen(module, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  }
}

}  // namespace ct::test
