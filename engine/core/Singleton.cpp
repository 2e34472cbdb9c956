// The run-time type names that one-instance errors report as their source.
#include "engine/core/Singleton.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

#include "platform/system/Text.h"

std::u16string TypeNameOf(const char* mangled) {
    if (!mangled) return std::u16string();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                          &std::free);
    if (status != 0 || !demangled) return platform::FromUtf8(mangled);
    return platform::FromUtf8(demangled.get());
}
