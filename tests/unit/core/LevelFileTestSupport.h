/*
 * Reads and writes whole files byte for byte, and stands in for the host with an in-memory map. A
 * test fills Resources before the code under test asks for them, then inspects what was recorded;
 * the warning list alone is guarded by a mutex.
 */
#pragma once

// Helpers shared by the level file and level store tests: the shared temporary folder, file
// reading, and a host that serves resources from memory and records what the
// store reports.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/format/ILevelsHost.h"
#include "support/TempFolder.h"

namespace QuorletTest
{

using TempFolder = TestSupport::TempFolder;

inline std::optional<std::string> ReadFile(const std::string& path)
{
    // Binary mode keeps line endings as stored. A file that cannot be opened gives nullopt, an
    // empty one an empty string.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

class RecordingHost : public Core::Game::ILevelsHost
{
public:
    std::map<std::string, std::string> Resources;
    std::vector<int> Finished;
    std::vector<std::string> Events;
    int ResourceReads = 0;

    std::optional<std::string> ReadTextResource(const std::string& path) override
    {
        // Counted before the lookup, so a request for a missing path counts too.
        ++ResourceReads;
        const auto it = Resources.find(path);
        if (it == Resources.end()) return std::nullopt;
        return it->second;
    }
    void FinishLevel(int levelNumber) override { Finished.push_back(levelNumber); }
    void CustomEvent(const std::string& name) override { Events.push_back(name); }
    void LogWarning(const std::string& message) override
    {
        std::lock_guard lock(_mutex);
        _warnings.push_back(message);
    }
    std::vector<std::string> Warnings()
    {
        // Returns a copy made under the lock, so the caller can walk it while another thread logs.
        std::lock_guard lock(_mutex);
        return _warnings;
    }

private:
    std::mutex _mutex;
    std::vector<std::string> _warnings;
};

} // namespace QuorletTest
