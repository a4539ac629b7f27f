/*
 * Wraps dlopen and dlsym, ending the process through qFatal with the loader's message when either
 * fails, so callers never receive null.
 */
#include "platform/core/LoadedLibrary.h"

#include <QtGlobal>

#include <dlfcn.h>

void* LoadedLibrary::open(const char* name)
{
    void* library = dlopen(name, RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        qFatal("Cannot load %s: %s", name, dlerror());
    return library;
}

void* LoadedLibrary::function(void* library, const char* name)
{
    void* function = dlsym(library, name);
    if (!function)
        qFatal("No function %s: %s", name, dlerror());
    return function;
}
