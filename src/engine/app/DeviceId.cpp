/*
 * Keeps one random identifier of 32 lowercase hex digits in a file of the given folder.
 * LoadOrCreate returns the stored one if it passes IsValid, and otherwise stores and returns a
 * fresh one from Generate.
 */
#include "engine/app/DeviceId.h"

#include "engine/app/AtomicFile.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <random>

namespace engine
{

bool DeviceId::IsValid(const std::string& id)
{
    return id.size() == 32 &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string DeviceId::Generate()
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::random_device random;
    std::string id;
    id.reserve(32);
    for (int i = 0; i < 4; ++i)
    {
        std::uint32_t word = random();
        // Each 32-bit word gives eight digits, lowest four bits first: 0x1234abcd is appended as
        // "dcba4321".
        for (int j = 0; j < 8; ++j, word >>= 4)
            id.push_back(Hex[word & 0xfu]);
    }
    return id;
}

std::string DeviceId::LoadOrCreate(const std::filesystem::path& folder)
{
    const std::filesystem::path file = folder / FileName;
    std::string error;
    // A missing, unreadable or larger file skips this block, so a new identifier is written in its
    // place.
    if (auto text = AtomicFile::Read(file, 256, error))
    {
        std::string id = *text;
        // The newline added by the write below must go, or the length check for 32 would fail.
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r' || id.back() == ' '))
            id.pop_back();
        if (IsValid(id))
            return id;
        Log::Warning("The stored device identifier is malformed; a new one is made");
    }
    std::string id = Generate();
    if (!AtomicFile::Write(file, id + "\n", error))
        Log::Error("The device identifier cannot be stored, it lasts for this run only: " + error);
    return id;
}

} // namespace engine
