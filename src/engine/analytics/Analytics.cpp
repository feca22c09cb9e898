/*
 * Hands each event to the listener, then appends it as one JSON line to a file that is rotated by
 * size. The listener hears of an event even when no file is set or the write fails; the returned
 * bool speaks only for the file. A full file is renamed over its predecessor before the append.
 */
#include "engine/analytics/Analytics.h"

#include "base/SafeFile.h"
#include "engine/log/Log.h"

#include <chrono>
#include <ctime>

#include <nlohmann/json.hpp>

namespace engine
{

namespace
{
std::string UtcNow()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
#if defined(_WIN32)
    gmtime_s(&tm, &now);
#else
    gmtime_r(&now, &tm);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}
} // namespace

Analytics::Analytics(std::filesystem::path file, std::uintmax_t maxFileBytes)
    : _file(std::move(file)), _maxFileBytes(maxFileBytes)
{
}

std::filesystem::path Analytics::PreviousFile() const
{
    std::filesystem::path previous = _file;
    // Extends the name itself, so log.json gives log.json.1 in the same folder.
    previous += ".1";
    return previous;
}

std::string Analytics::Line(std::string_view name, const Values& values, std::string_view time)
{
    nlohmann::json j = nlohmann::json::object();
    j["event"] = name;
    j["time"] = time;
    nlohmann::json v = nlohmann::json::object();
    for (const auto& [key, value] : values)
        std::visit([&, &k = key](const auto& x) { v[k] = x; }, value);
    j["values"] = std::move(v);
    // Without an indent the dump holds no line breaks, and invalid UTF-8 is replaced where the
    // default handler would throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool Analytics::CustomEvent(std::string_view name, const Values& values)
{
    if (_listener) _listener(name, values);
    if (_file.empty()) return true;
    std::error_code ec;
    // The file itself, not what a link in its place points to (AppendLine refuses a link).
    const auto status = std::filesystem::symlink_status(_file, ec);
    const auto size = std::filesystem::is_regular_file(status) ? std::filesystem::file_size(_file, ec) : 0;
    // The size is tested before the append, so the last line may pass the limit: at a limit of
    // 1000, a file of 999 bytes still takes one more. A failed size query yields the largest
    // value, which is why ec is tested too.
    if (!ec && size >= _maxFileBytes)
    {
        // A rename within one folder is atomic: a crash leaves either the full file or the pair.
        std::filesystem::rename(_file, PreviousFile(), ec);
        if (ec)
        {
            Log::Error("Analytics event " + std::string(name) + " not recorded: the full file " +
                       _file.string() + " cannot be moved aside: " + ec.message());
            return false;
        }
    }
    if (const auto failure = Base::SafeFile::AppendLine(_file.string(), Line(name, values, UtcNow())))
    {
        Log::Error("Analytics event " + std::string(name) + " not recorded: " + *failure);
        return false;
    }
    return true;
}

} // namespace engine
