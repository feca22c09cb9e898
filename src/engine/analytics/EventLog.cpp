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
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    _file.open(file, std::ios::binary | std::ios::trunc);
    if (!_file) return "cannot write the event log " + file.string();
    return std::nullopt;
}

void EventLog::CloseFile()
{
    if (_file.is_open()) _file.close();
}

void EventLog::Write(std::string_view type, nlohmann::json fields)
{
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

    if (_file.is_open())
    {
        // Invalid UTF-8 in a message is replaced rather than thrown over.
        _file << entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        _file.flush();
    }
    if (_listener) _listener(entry);
    _entries.push_back(std::move(entry));
    while (_entries.size() > MaxKept)
        _entries.pop_front();
}

} // namespace engine
