#pragma once
// The services' entries in the run's event log (README: "ad", "restart", "compliance"):
//   ad          stage (request, init, load, show, complete, reward, close, fail, result),
//               slot (the slot's index in the pool, when one is concerned), reason (fail),
//               value (result)
//   restart     level, left (free restarts left)
//   compliance  code
// Main loop only. Nothing is written when no application runs.
#include <cstdint>
#include <optional>
#include <string_view>

class ServiceEvents
{
public:
    static void Ad(std::string_view stage, std::optional<int> slot = std::nullopt,
                   std::optional<std::string_view> reason = std::nullopt,
                   std::optional<bool> value = std::nullopt);
    static void Restart(int level, std::int32_t left);
    static void Compliance(int code);
};
