/*
 * Supplies each level's par from a JSON resource and turns a best score into stars. Par answers
 * from one process-wide cache, which Load refills when the application or the pack length differs
 * from the one it was read for. Load hands the text to Parse and keeps the table only if every
 * entry was accepted. The cache has no lock, so Par and Forget must be called from the same
 * thread.
 */
#include "view/play/LevelPars.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/store/Levels.h"
#include "engine/log/Log.h"
#include "engine/runtime/Application.h"

namespace View::Game
{

namespace
{

// The pars as read for one game (its assets) and one pack length; another game in the same
// process (a test) or another pack reads the file again.
struct Loaded
{
    bool Tried = false;
    const engine::Application* App = nullptr;
    std::int32_t Count = -1;
    LevelPars::Table Pars;
};

Loaded& Cache()
{
    static Loaded loaded;
    return loaded;
}

void Load(Loaded& loaded, engine::Application* app, std::int32_t count)
{
    // Tried is set before anything can fail, so a missing or rejected file is remembered as an
    // empty table and is not read and warned about again on every Par call.
    loaded = Loaded{true, app, count, {}};
    if (app == nullptr) return;
    const std::optional<std::string> text = app->GetResources().LoadText(LevelPars::Resource);
    if (!text)
    {
        engine::Log::Warning(std::string("No par file (") + LevelPars::Resource +
                             ".json): the win shows no par and the list no stars");
        return;
    }
    auto parsed = LevelPars::Parse(*text, static_cast<std::size_t>(std::max(0, count)));
    if (auto* why = std::get_if<std::string>(&parsed))
    {
        engine::Log::Warning(std::string("The par file ") + LevelPars::Resource +
                             ".json is not used: " + *why);
        return;
    }
    loaded.Pars = std::move(std::get<LevelPars::Table>(parsed));
}

} // namespace

std::variant<LevelPars::Table, std::string> LevelPars::Parse(const std::string& text, std::size_t count)
{
    const nlohmann::json doc =
        nlohmann::json::parse(std::string_view(text), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return std::string("it is not JSON");
    if (!doc.is_object() || !doc.contains("pars") || !doc["pars"].is_array())
        return std::string("it has no \"pars\" list");
    const nlohmann::json& list = doc["pars"];
    if (list.size() > MaxLevels) return "it lists " + std::to_string(list.size()) + " levels";
    if (list.size() != count)
        return "it lists " + std::to_string(list.size()) + " levels, the pack has " + std::to_string(count);
    Table pars;
    pars.reserve(list.size());
    for (std::size_t n = 0; n < list.size(); ++n)
    {
        const nlohmann::json& v = list[n];
        // A null still takes a slot, so an entry's index remains its level number.
        if (v.is_null())
            pars.emplace_back();
        else if (v.is_number_integer() && v.get<std::int64_t>() > 0)
            pars.emplace_back(v.get<std::int64_t>());
        else
            return "the par of level " + std::to_string(n) + " is not a positive whole number";
    }
    return pars;
}

std::optional<std::int64_t> LevelPars::Par(int level)
{
    Loaded& loaded = Cache();
    engine::Application* app = engine::Application::TryCurrent();
    const std::int32_t count = Core::Game::Levels::LevelCount();
    if (!loaded.Tried || loaded.App != app || loaded.Count != count) Load(loaded, app, count);
    if (level < 0 || static_cast<std::size_t>(level) >= loaded.Pars.size()) return std::nullopt;
    return loaded.Pars[static_cast<std::size_t>(level)];
}

int LevelPars::Stars(std::int64_t best, std::optional<std::int64_t> par)
{
    if (best <= 0 || !par || *par <= 0) return 0;
    if (best <= *par) return 3;
    // Half the par, rounded up. For par 7 the slack is (7 + 1) / 2 = 4, so a best of 8 to 11 earns
    // 2 stars and 12 earns 1.
    const std::int64_t slack = std::max<std::int64_t>(1, (*par + 1) / 2);
    return best <= *par + slack ? 2 : 1;
}

void LevelPars::Forget()
{
    // Resets Tried too, so the next Par call reads the file again even for the same application
    // and pack length.
    Cache() = Loaded{};
}

} // namespace View::Game
