#pragma once

#include <filesystem>
#include <string>

namespace engine
{

// The device's unique identifier: 32 lower-case hexadecimal characters, made once from the
// system's random source and kept in "device-id" in the persistent data folder, so it stays the
// same from run to run. A missing or malformed file is replaced by a fresh identifier.
class DeviceId
{
public:
    static constexpr const char* FileName = "device-id";

    // The identifier stored in `folder`, made and stored first when needed. When it cannot be
    // stored (or `mayStore` is false: another game holds the folder), the fresh identifier is
    // still returned: it then lasts for this run only.
    static std::string LoadOrCreate(const std::filesystem::path& folder, bool mayStore = true);

    static std::string Generate();
    static bool IsValid(const std::string& id);
};

} // namespace engine
