#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine
{

// Custom analytics events with named values. Each event is appended as one JSON line to
// "analytics.jsonl" in the persistent data folder:
//   {"event":"quorlet.level.complete","time":"2026-05-01T12:00:00Z","values":{"level.moves":12,...}}
// A real analytics service would take the same calls; this one keeps them on the device.
class Analytics
{
public:
    using Value = std::variant<std::int64_t, double, std::string, bool>;
    using Values = std::vector<std::pair<std::string, Value>>;
    using Listener = std::function<void(std::string_view name, const Values& values)>;

    static constexpr std::string_view FileName = "analytics.jsonl";
    // When the file reaches this size it becomes the previous file ("analytics.jsonl.1", replacing
    // an older one) and a new file is started, so the newest events are always kept and the two
    // files together stay below twice this size. The browser build copies a changed file whole
    // into its storage, which is another reason to keep it small.
    static constexpr std::uintmax_t DefaultMaxFileBytes = 4u << 20;

    // An empty path sends events to the listener only.
    explicit Analytics(std::filesystem::path file, std::uintmax_t maxFileBytes = DefaultMaxFileBytes);

    // Records the event; false when it could not be written (logged).
    bool CustomEvent(std::string_view name, const Values& values = {});

    void SetListener(Listener listener) { _listener = std::move(listener); }
    const std::filesystem::path& File() const { return _file; }
    // Where the file goes when it is full.
    std::filesystem::path PreviousFile() const;

    // The JSON line for an event (without the newline), stamped with `time` (ISO 8601, UTC).
    static std::string Line(std::string_view name, const Values& values, std::string_view time);

private:
    std::filesystem::path _file;
    Listener _listener;
    std::uintmax_t _maxFileBytes;
};

} // namespace engine
