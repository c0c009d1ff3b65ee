#include "engine/libpin.h"

#ifdef KRO_SANITIZE
#include <dlfcn.h>
#include <link.h>
#include <cstring>

static int pinOne(struct dl_phdr_info* info, size_t, void*)
{
    const char* name = info->dlpi_name;
    if (name && *name && (std::strstr(name, "dri") || std::strstr(name, "GL") ||
                          std::strstr(name, "gallium") || std::strstr(name, "LLVM")))
        dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

void pinGraphicsLibraries()
{
    dl_iterate_phdr(pinOne, nullptr);
}
#else
void pinGraphicsLibraries() {}
#endif
