#pragma once

// The readable name of a C++ type, for log lines and error messages ("engine::Camera" rather
// than "N6engine6CameraE"). Compilers without a demangler give the raw name.
//
// The names of plain classes (in namespaces, anonymous ones included) and of the built-in
// arithmetic types are read here, the same as the compiler's demangler prints them; other names
// (templates, local classes) go to that demangler. The browser build leaves the demangler out
// (it is a large part of the download) and gives those raw.

#include <optional>
#include <string>
#include <typeinfo>

namespace Base
{

std::string Demangle(const char* rawName);
// The readable name when `rawName` is a plain class or a built-in type, else none.
std::optional<std::string> DemanglePlainName(const char* rawName);
inline std::string TypeName(const std::type_info& type)
{
    return Demangle(type.name());
}

} // namespace Base
