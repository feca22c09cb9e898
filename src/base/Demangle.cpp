/*
 * Turns a compiler's raw type name into readable text, and returns the raw name unchanged when it
 * cannot be demangled.
 */
#include "base/Demangle.h"

#include <cstdlib>
#include <memory>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

namespace Base
{

std::string Demangle(const char* rawName)
{
    if (rawName == nullptr) return {};
#if defined(__GNUG__)
    int status = 0;
    // The demangler allocates its result with malloc, so free must release it.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(rawName, nullptr, nullptr, &status),
                                                     std::free);
    if (status == 0 && demangled) return demangled.get();
#endif
    return rawName;
}

} // namespace Base
