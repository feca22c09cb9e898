/*
 * Builds each entry as a JSON object, then passes it to the open file, the listener and the
 * in-memory list, in that order. Without an open file the other two still get it.
 */
#include "engine/analytics/EventLog.h"

namespace engine
{

EventLog::~EventLog()
{
    CloseFile();
}

Base::Failure EventLog::OpenFile(const std::filesystem::path& file)
{
    CloseFile();
    if (file.has_parent_path())
    {
        // A failure here is not reported by itself; it shows when fopen fails below.
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    _file = std::fopen(file.string().c_str(), "wb");
    if (_file == nullptr) return "cannot write the event log " + file.string();
    return std::nullopt;
}

void EventLog::CloseFile()
{
    if (_file != nullptr) std::fclose(_file);
    _file = nullptr;
}

void EventLog::Write(std::string_view type, nlohmann::json fields)
{
    // The hook may call Write itself; the flag lets those nested entries through, ahead of this
    // one, without running the hook again.
    if (_beforeWrite && !_writing)
    {
        _writing = true;
        _beforeWrite();
        _writing = false;
    }
    nlohmann::json entry = nlohmann::json::object();
    entry["frame"] = _frame;
    entry["time"] = _time;
    entry["type"] = type;
    if (fields.is_object())
        for (auto& [key, value] : fields.items())
            entry[key] = std::move(value);

    if (_file != nullptr)
    {
        // Invalid UTF-8 in a message is replaced rather than thrown over.
        std::string line = entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), _file);
        std::fflush(_file);
    }
    // Must come before the push, which moves the entry away.
    if (_listener) _listener(entry);
    _entries.push_back(std::move(entry));
    while (_entries.size() > MaxKept)
        _entries.pop_front();
}

} // namespace engine
