#include "engine/libpin.h"

#ifdef KRO_SANITIZE
#include <dlfcn.h>
#include <link.h>
#include <cstring>

// Only the DRI driver: keeping every library crashes the leak checker's
// thread scan now and then, and keeping GLX's vendor library stops later
// windows in the same process from opening.
static int pinOne(struct dl_phdr_info* info, size_t, void*)
{
    const char* name = info->dlpi_name;
    if (name && std::strstr(name, "_dri.so"))
        dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

void pinGraphicsLibraries()
{
    dl_iterate_phdr(pinOne, nullptr);
}
#else
void pinGraphicsLibraries() {}
#endif
