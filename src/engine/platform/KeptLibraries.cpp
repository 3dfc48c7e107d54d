#include "engine/platform/KeptLibraries.h"

#include <dlfcn.h>
#include <link.h>

namespace Engine {

std::set<std::string> LoadedLibraries() {
    std::set<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            if (*info->dlpi_name) static_cast<std::set<std::string>*>(found)->insert(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
}

KeptLibraries::KeptLibraries() : before_(LoadedLibraries()) {}

KeptLibraries::~KeptLibraries() {
    // Opening a loaded library again only marks it never to be unloaded; the handle is never closed.
    for (const std::string& name : LoadedLibraries())
        if (!before_.contains(name)) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace Engine
