#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/Result.h"

namespace engine
{

// A record of what a run did, one JSON object per line, for tests and tools: log lines, sounds
// started, analytics events, stored-preference writes and saves, quitting, and whatever the
// scene adds (the demo scene records the gestures it hears).
//
// Every entry carries "frame" (the frame number), "time" (the start of that frame in seconds, a
// double written with the digits that read back to the same value; in a headless run frame n
// starts at (n - 1) x the frame time) and "type", then the fields of its type:
//   start      data (the data folder), audio (the backend's name), width, height, dpi
//   ready      the first frame has run (input sent after it reaches the running scene)
//   log        level ("info", "warning", "error"), message
//   sound      clip, volume, delay, loop, startTime
//   analytics  event, values (an object of the event's named values)
//   pref       key, value (integer or string; null when the key was deleted)
//   prefs.save ok (false when the file could not be written)
//   quit       the game asked to quit
//   end        frames (the number run); the last entry of a run
// Entries go to a file (when one is given), to an in-memory list that keeps the latest
// MaxKept, and to a listener (the web test hook).
class EventLog
{
public:
    static constexpr std::size_t MaxKept = 20000;
    using Listener = std::function<void(const nlohmann::json& entry)>;

    EventLog() = default;
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Starts writing to `file` (truncated); the reason when it cannot be opened.
    Base::Failure OpenFile(const std::filesystem::path& file);
    void CloseFile();

    // The clock stamped on entries from now on.
    void SetClock(std::int64_t frame, double time)
    {
        _frame = frame;
        _time = time;
    }

    // Adds an entry of `type` with the fields of `fields` (an object; may be empty).
    void Write(std::string_view type, nlohmann::json fields = nlohmann::json::object());

    const std::deque<nlohmann::json>& Entries() const { return _entries; }
    void SetListener(Listener listener) { _listener = std::move(listener); }
    // Runs before each entry is added (the application moves pending log lines in first, so
    // entries keep the order in which things happened).
    void SetBeforeWrite(std::function<void()> before) { _beforeWrite = std::move(before); }

private:
    std::FILE* _file = nullptr;
    std::deque<nlohmann::json> _entries;
    Listener _listener;
    std::function<void()> _beforeWrite;
    bool _writing = false;
    std::int64_t _frame = 0;
    double _time = 0.0;
};

} // namespace engine
