/*
 * Each entry point packs its arguments into a JSON object and hands it to one local helper, which
 * passes it to the running application's event log.
 */
#include "services/ServiceEvents.h"

#include <nlohmann/json.hpp>

#include "engine/runtime/Application.h"

namespace
{
void Write(std::string_view type, nlohmann::json fields)
{
    if (engine::Application* app = engine::Application::TryCurrent())
        app->Events().Write(type, std::move(fields));
}
} // namespace

void ServiceEvents::Ad(std::string_view stage, std::optional<int> slot,
                       std::optional<std::string_view> reason, std::optional<bool> value)
{
    nlohmann::json fields{{"stage", stage}};
    // An absent optional leaves its key out altogether, so slot 0 and value false are still
    // written.
    if (slot) fields["slot"] = *slot;
    if (reason) fields["reason"] = *reason;
    if (value) fields["value"] = *value;
    Write("ad", std::move(fields));
}

void ServiceEvents::Restart(int level, std::int32_t left)
{
    Write("restart", {{"level", level}, {"left", left}});
}

void ServiceEvents::Compliance(int code)
{
    Write("compliance", {{"code", code}});
}
