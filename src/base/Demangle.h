#pragma once

// The readable name of a C++ type, for log lines and error messages ("engine::Camera" rather
// than "N6engine6CameraE"). Compilers without a demangler give the raw name.

#include <string>
#include <typeinfo>

namespace Base
{

std::string Demangle(const char* rawName);
inline std::string TypeName(const std::type_info& type)
{
    return Demangle(type.name());
}

} // namespace Base
