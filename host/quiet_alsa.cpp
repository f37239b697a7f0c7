#include "host/quiet_alsa.h"

#include <dlfcn.h>

namespace zq::host {

namespace {

using ErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                              const char* format, ...);
using SetErrorHandler = int (*)(ErrorHandler handler);

void say_nothing(const char*, int, const char*, int, const char*, ...) {}

} // namespace

// The library SDL would load itself: loaded here first so that its handler is set before SDL's
// device search begins. Without it there is no ALSA to quiet.
QuietAlsa::QuietAlsa() : library_(dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
    if (!library_) return;
    if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(library_, "snd_lib_error_set_handler")))
        set(&say_nothing);
}

QuietAlsa::~QuietAlsa() {
    if (library_) dlclose(library_);
}

} // namespace zq::host
