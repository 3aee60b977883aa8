#include "tests/support/GLDriverPin.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace kite::test {
namespace {

bool isGLDriver(const char* path)
{
    return std::strstr(path, "_dri.so") || std::strstr(path, "libgallium");
}

int pinIfDriver(dl_phdr_info* info, size_t, void*)
{
    // RTLD_NOLOAD only finds what is already loaded; RTLD_NODELETE keeps it past every dlclose.
    if (info->dlpi_name && isGLDriver(info->dlpi_name))
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

}  // namespace

void keepGLDriverLoaded()
{
    dl_iterate_phdr(pinIfDriver, nullptr);
}

}  // namespace kite::test
