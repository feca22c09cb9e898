/*
 * Turns raw compiler type names into readable ones. Demangle first tries DemanglePlainName, a
 * small parser for one-letter built-in codes and plain or nested class names, which gives up
 * unless it consumes the whole input. What it rejects goes to abi::__cxa_demangle where the build
 * has it, and otherwise comes back unchanged.
 */
#include "base/Demangle.h"

#include <cstdlib>
#include <memory>
#include <string_view>

#if defined(__GNUG__) && !defined(__EMSCRIPTEN__)
#include <cxxabi.h>
#endif

namespace Base
{

namespace
{

// Reads a <length><identifier> at `at` and appends it as the demangler prints it.
bool SourceName(std::string_view raw, std::size_t& at, std::string& out)
{
    // For 6Camera the digits give 6 and the next six characters are the name. The length is
    // checked after each digit, so a long run of digits stops before it can overflow.
    std::size_t length = 0;
    const std::size_t start = at;
    while (at < raw.size() && raw[at] >= '0' && raw[at] <= '9')
    {
        length = length * 10 + static_cast<std::size_t>(raw[at] - '0');
        if (length > raw.size()) return false;
        ++at;
    }
    // Refuses a missing, zero or zero-led length, and a name that would run past the end.
    if (at == start || length == 0 || raw[start] == '0' || at + length > raw.size()) return false;
    const std::string_view name = raw.substr(at, length);
    at += length;
    // Compilers name an anonymous namespace with this prefix plus a suffix, so only the first 10
    // characters are compared.
    if (name.substr(0, 10) == "_GLOBAL__N")
        out += "(anonymous namespace)";
    else
        out += name;
    return true;
}

// An empty view means the letter is not a code known here.
std::string_view Builtin(char code)
{
    switch (code)
    {
    case 'v':
        return "void";
    case 'b':
        return "bool";
    case 'c':
        return "char";
    case 'a':
        return "signed char";
    case 'h':
        return "unsigned char";
    case 's':
        return "short";
    case 't':
        return "unsigned short";
    case 'i':
        return "int";
    case 'j':
        return "unsigned int";
    case 'l':
        return "long";
    case 'm':
        return "unsigned long";
    case 'x':
        return "long long";
    case 'y':
        return "unsigned long long";
    case 'f':
        return "float";
    case 'd':
        return "double";
    default:
        return {};
    }
}

} // namespace

// N6engine6CameraE is read as N (nested), engine, then ::Camera, and E closes it, giving
// engine::Camera.
std::optional<std::string> DemanglePlainName(const char* rawName)
{
    if (rawName == nullptr) return std::nullopt;
    const std::string_view raw(rawName);
    if (raw.size() == 1 && !Builtin(raw[0]).empty()) return std::string(Builtin(raw[0]));
    std::string out;
    std::size_t at = 0;
    const bool nested = !raw.empty() && raw[0] == 'N';
    if (nested) ++at;
    // St abbreviates the std namespace. Other abbreviations do not start with a digit, so
    // SourceName refuses them.
    if (raw.substr(at, 2) == "St")
    {
        out = "std::";
        at += 2;
    }
    if (!SourceName(raw, at, out)) return std::nullopt;
    if (nested)
    {
        while (at < raw.size() && raw[at] != 'E')
        {
            out += "::";
            if (!SourceName(raw, at, out)) return std::nullopt;
        }
        if (at >= raw.size()) return std::nullopt;
        ++at; // the closing E
    }
    // Anything left (template arguments, a local name, ...) is beyond this reader.
    if (at != raw.size()) return std::nullopt;
    return out;
}

std::string Demangle(const char* rawName)
{
    if (rawName == nullptr) return {};
    if (auto plain = DemanglePlainName(rawName)) return *std::move(plain);
#if defined(__GNUG__) && !defined(__EMSCRIPTEN__)
    int status = 0;
    // The demangler returns a malloc'd buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(rawName, nullptr, nullptr, &status),
                                                     std::free);
    if (status == 0 && demangled) return demangled.get();
#endif
    return rawName;
}

} // namespace Base
