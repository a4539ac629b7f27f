#pragma once

// A shared library opened when the app first needs it rather than linked, so that a start which
// does not use it does not pay for it and the libraries under it. A library or function that is
// missing ends the app with its name, as a missing linked library would.
namespace LoadedLibrary {
// Opens the library by its file name (with the major version the app was built for).
void* open(const char* name);
// The function `name` of an opened library.
void* function(void* library, const char* name);
} // namespace LoadedLibrary

// Defines the C function `name` (its result, parameters and the arguments handed on) in place of a
// linked library's: on its first call `lookup`, an expression that may use `name`, gives the
// loaded library's own function, which every call is then handed to. The compiler checks the
// definition against the library's own declaration.
#define TUNEVALE_FORWARDED(lookup, result, name, parameters, arguments)                                                \
    extern "C" result name parameters                                                                                  \
    {                                                                                                                  \
        static const auto forwarded = reinterpret_cast<decltype(&name)>(lookup);                                       \
        return forwarded arguments;                                                                                    \
    }
