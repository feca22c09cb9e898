#include "engine/log/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <vector>

#include "engine/log/LogCapture.h"

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  bool stderrEnabled = true;
  std::ofstream file;
  std::size_t fileBytes = 0;
  bool fileFull = false;
  std::vector<LogCapture*> captures;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

std::string_view ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.stderrEnabled) {
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(ToString(level).size()),
                 ToString(level).data(), static_cast<int>(message.size()), message.data());
  }
  if (s.file.is_open() && !s.fileFull) {
    const std::size_t size = message.size() + ToString(level).size() + 4;
    if (s.fileBytes + size > MaxFileBytes) {
      s.file << "[warning] log file limit reached; further messages are not written\n";
      s.fileFull = true;
    } else {
      s.file << '[' << ToString(level) << "] " << message << '\n';
      s.fileBytes += size;
    }
    s.file.flush();
  }
  for (LogCapture* capture : s.captures) capture->Add(level, message);
}

bool Log::OpenFile(const std::filesystem::path& path) {
  {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    s.file.clear();
    s.file.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    s.fileBytes = 0;
    s.fileFull = false;
    if (s.file.is_open()) return true;
  }
  Error("Cannot open the log file " + path.string());
  return false;
}

void Log::CloseFile() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
}

void Log::SetStderrEnabled(bool enabled) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.stderrEnabled = enabled;
}

bool Log::StderrEnabled() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.stderrEnabled;
}

LogCapture::LogCapture(bool quiet) : _quiet(quiet), _previousStderr(true) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  _previousStderr = s.stderrEnabled;
  if (_quiet) s.stderrEnabled = false;
  s.captures.push_back(this);
}

LogCapture::~LogCapture() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase(s.captures, this);
  if (_quiet) s.stderrEnabled = _previousStderr;
}

void LogCapture::Add(LogLevel level, std::string_view message) {
  // Called with the log's mutex held.
  if (_entries.size() >= MaxEntries) _entries.erase(_entries.begin());
  _entries.push_back({level, std::string(message)});
}

std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard lock(State().mutex);
  return _entries;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  std::lock_guard lock(State().mutex);
  return std::any_of(_entries.begin(), _entries.end(), [&](const LogEntry& e) {
    return e.Level == level && e.Message.find(text) != std::string::npos;
  });
}

bool LogCapture::Contains(std::string_view text) const {
  std::lock_guard lock(State().mutex);
  return std::any_of(_entries.begin(), _entries.end(),
                     [&](const LogEntry& e) { return e.Message.find(text) != std::string::npos; });
}

std::size_t LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(State().mutex);
  return static_cast<std::size_t>(std::count_if(
      _entries.begin(), _entries.end(), [&](const LogEntry& e) { return e.Level == level; }));
}

void LogCapture::Clear() {
  std::lock_guard lock(State().mutex);
  _entries.clear();
}

}  // namespace engine
