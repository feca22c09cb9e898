/*
 * Produces one 32-digit identifier per data folder: LoadOrCreate returns the stored text if it
 * passes IsValid, otherwise a new one from Generate, which it tries to write back. A failed write
 * is logged and the caller still gets an identifier.
 */
#include "engine/storage/DeviceId.h"

#include "base/SafeFile.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <random>

namespace engine
{

bool DeviceId::IsValid(const std::string& id)
{
    return id.size() == 32 &&
           std::all_of(id.begin(), id.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string DeviceId::Generate()
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::random_device random;
    std::string id;
    id.reserve(32);
    for (int i = 0; i < 4; ++i)
    {
        // Each word gives eight digits, lowest four bits first: 0x1234abcd becomes "dcba4321".
        std::uint32_t word = random();
        for (int j = 0; j < 8; ++j, word >>= 4)
            id.push_back(Hex[word & 0xfu]);
    }
    return id;
}

std::string DeviceId::LoadOrCreate(const std::filesystem::path& folder, bool mayStore)
{
    const std::filesystem::path file = folder / FileName;
    if (mayStore) Base::SafeFile::RemoveTemporaries(file.string());
    auto read = Base::SafeFile::Read(file.string(), 256);
    if (read)
    {
        std::string id = std::move(*read);
        // The write below ends the file with a newline; left on, it would make 33 characters and
        // fail IsValid.
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r' || id.back() == ' '))
            id.pop_back();
        if (IsValid(id)) return id;
        Log::Warning("The stored device identifier is malformed; a new one is made");
    }
    std::string id = Generate();
    if (!mayStore) return id;
    if (const auto failure = Base::SafeFile::Write(file.string(), id + "\n"))
        Log::Error("The device identifier cannot be stored, it lasts for this run only: " + *failure);
    return id;
}

} // namespace engine
