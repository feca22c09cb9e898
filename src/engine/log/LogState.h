#pragma once
// The log's shared state (sinks and their lock), used by Log and LogCapture only.

#include <cstddef>
#include <fstream>
#include <mutex>
#include <vector>

namespace engine {

class LogCapture;

struct LogState {
  std::mutex mutex;
  bool stderrEnabled = true;
  std::ofstream file;
  std::size_t fileBytes = 0;
  bool fileFull = false;
  std::vector<LogCapture*> captures;

  static LogState& Get();
};

}  // namespace engine
