#include "engine/log/Log.h"

#include <cstdio>

#include "engine/log/LogCapture.h"
#include "engine/log/LogState.h"

namespace engine {

LogState& LogState::Get() {
  static LogState state;
  return state;
}

namespace {
LogState& State() { return LogState::Get(); }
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

}  // namespace engine
