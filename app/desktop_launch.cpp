#include "app/desktop_launch.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "platform/paths.h"

namespace pixalto {

int launchDesktop(const DesktopRequest& request) {
    const std::string path = programFolder() + kDesktopModuleFile;
    // The module stays loaded until the process ends: Qt's own exit handlers
    // run after main returns.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        std::fprintf(stderr, "Cannot load the desktop module: %s\n", why ? why : path.c_str());
        return 0;
    }
    const auto entry = reinterpret_cast<DesktopEntry>(::dlsym(handle, kDesktopEntry));
    if (!entry) {
        std::fprintf(stderr, "Cannot load the desktop module: %s has no entry point\n", path.c_str());
        return 0;
    }
    return entry(request);
}

}  // namespace pixalto
