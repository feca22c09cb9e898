/*
 * Turns text from the environment or the command line into StandInSettings and keeps one
 * process-wide copy behind a mutex. Both sources go through ParseAdsMode and ParseCompliance,
 * which answer nullopt for bad text; the environment path then keeps the default and describes the
 * problem, while TakeOptions stops with a message. TakeOptions fills only the caller's settings,
 * so Current sees them only after SetCurrent. Without that call, the first Current reads the
 * environment.
 */
#include "services/sdk/standin/StandInSettings.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "engine/log/Log.h"

namespace sdk
{

namespace
{

struct ModeName
{
    AdsMode Mode;
    std::string_view Name;
};
constexpr ModeName ModeNames[] = {
    {AdsMode::Fill, "fill"},
    {AdsMode::NoFill, "no-fill"},
    {AdsMode::InitFail, "init-fail"},
    {AdsMode::LoadError, "load-error"},
    {AdsMode::RewardRefused, "reward-refused"},
    {AdsMode::NeverAnswer, "never-answer"},
};

struct CodeName
{
    std::string_view Name;
    int Code;
};
constexpr CodeName CodeNames[] = {
    {"login", 500}, {"logout", 1000}, {"limit", 1030}, {"alert", 1095}, {"stop", 9002},
};

// Scripts longer than this are refused: a setting, not a data file.
constexpr std::size_t MaxMessages = 64;

// Returns a view into the caller's characters, so it lives no longer than they do. Only spaces and
// tabs go; a trailing newline stays and makes the value fail to parse.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::mutex g_lock;
// Empty until SetCurrent or the first Current; read and written only under g_lock.
std::optional<StandInSettings> g_current;

} // namespace

std::optional<AdsMode> StandInSettings::ParseAdsMode(std::string_view text)
{
    for (const ModeName& m : ModeNames)
        if (m.Name == Trim(text)) return m.Mode;
    return std::nullopt;
}

std::string_view StandInSettings::AdsModeName(AdsMode mode)
{
    for (const ModeName& m : ModeNames)
        if (m.Mode == mode) return m.Name;
    return "fill";
}

// An empty list ("none") is a valid answer, distinct from nullopt for bad text. "500,stop@3" gives
// code 500 without a time, then code 9002 with At = 3.0.
std::optional<std::vector<ComplianceMessage>> StandInSettings::ParseCompliance(std::string_view text)
{
    std::vector<ComplianceMessage> messages;
    text = Trim(text);
    if (text == "none") return messages;
    while (true)
    {
        const auto comma = text.find(',');
        std::string_view item = Trim(text.substr(0, comma));
        // An empty item refuses the whole list, so "", "500," and "500,,stop" all fail. The size
        // is tested before the push: 64 messages pass, a 65th does not.
        if (item.empty() || messages.size() >= MaxMessages) return std::nullopt;
        ComplianceMessage message;
        if (const auto at = item.find('@'); at != std::string_view::npos)
        {
            // strtod needs a terminated string, which a view into the list does not give.
            const std::string seconds(Trim(item.substr(at + 1)));
            char* end = nullptr;
            const double value = std::strtod(seconds.c_str(), &end);
            // With no text strtod stops at the start, which is also the end, hence the separate
            // empty test. The end test refuses "3s", and isfinite catches NaN, which would slip
            // through both range comparisons.
            if (seconds.empty() || end != seconds.c_str() + seconds.size() || !std::isfinite(value) ||
                value < 0.0 || value > 86400.0)
                return std::nullopt;
            message.At = value;
            item = Trim(item.substr(0, at));
        }
        bool named = false;
        for (const CodeName& c : CodeNames)
        {
            if (c.Name == item)
            {
                message.Code = c.Code;
                named = true;
            }
        }
        if (!named)
        {
            // Numbers outside the name table are accepted too. The whole item must be digits:
            // "50x", an overflowing number, or nothing before the "@" is refused, and a parsed
            // minus sign is caught by the range test.
            const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), message.Code);
            if (ec != std::errc() || end != item.data() + item.size() || message.Code < 0)
                return std::nullopt;
        }
        messages.push_back(message);
        if (comma == std::string_view::npos) break;
        text = text.substr(comma + 1);
    }
    return messages;
}

namespace
{

// The environment's settings over the defaults, and what was wrong with its values ("" when
// nothing was).
std::pair<StandInSettings, std::string> ReadEnvironment()
{
    StandInSettings settings;
    std::string problem;
    // A variable set to nothing counts as unset and reports no problem.
    if (const char* ads = std::getenv("QUORLET_ADS"); ads != nullptr && *ads != '\0')
    {
        if (auto mode = StandInSettings::ParseAdsMode(ads))
            settings.Ads = *mode;
        else
            problem = "QUORLET_ADS=\"" + std::string(ads) +
                      "\" is not an ads mode (fill, no-fill, init-fail, load-error, reward-refused, "
                      "never-answer); using fill";
    }
    if (const char* script = std::getenv("QUORLET_COMPLIANCE"); script != nullptr && *script != '\0')
    {
        if (auto messages = StandInSettings::ParseCompliance(script))
        {
            settings.Compliance = std::move(*messages);
        }
        else
        {
            if (!problem.empty()) problem += "; ";
            problem += "QUORLET_COMPLIANCE=\"" + std::string(script) +
                       "\" is not a list of kit messages (codes or login, logout, limit, alert, stop, "
                       "each with an optional @SECONDS); using 500";
        }
    }
    return {std::move(settings), std::move(problem)};
}

} // namespace

StandInSettings StandInSettings::FromEnvironment()
{
    return ReadEnvironment().first;
}

Base::Failure StandInSettings::EnvironmentProblem()
{
    std::string problem = ReadEnvironment().second;
    if (problem.empty()) return std::nullopt;
    return problem;
}

// Compacts argv in place: `kept` is the next free slot and never passes `i`. {game, --ads, fill,
// -x} becomes {game, -x} with argc 2. On failure argc is unchanged, but argv and `settings` may
// already hold earlier changes.
Base::Failure StandInSettings::TakeOptions(int& argc, char** argv, StandInSettings& settings)
{
    if (argc < 1) return std::nullopt;
    int kept = 1;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view arg = argv[i] != nullptr ? argv[i] : "";
        std::string_view name = arg;
        std::optional<std::string_view> value;
        // Splits at the first "=". "--ads=" carries an empty value, which the parser refuses,
        // rather than taking the next argument.
        if (const auto eq = arg.find('='); eq != std::string_view::npos)
        {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        if (name != "--ads" && name != "--compliance")
        {
            argv[kept++] = argv[i];
            continue;
        }
        if (!value)
        {
            if (i + 1 >= argc || argv[i + 1] == nullptr)
                return "option " + std::string(name) + " needs a value";
            value = argv[++i];
        }
        if (name == "--ads")
        {
            const auto mode = ParseAdsMode(*value);
            if (!mode)
                return "--ads needs fill, no-fill, init-fail, load-error, reward-refused or never-answer "
                       "(got \"" +
                       std::string(*value) + "\")";
            settings.Ads = *mode;
        }
        else
        {
            auto messages = ParseCompliance(*value);
            if (!messages)
                return "--compliance needs a list of kit messages such as 500,stop@3 (got \"" +
                       std::string(*value) + "\")";
            settings.Compliance = std::move(*messages);
        }
    }
    argc = kept;
    // Keeps the null terminator that main's argv has, so the array needs a slot at argc.
    argv[argc] = nullptr;
    return std::nullopt;
}

// Returns a copy, so settings a caller already holds do not follow a later SetCurrent.
StandInSettings StandInSettings::Current()
{
    std::lock_guard lock(g_lock);
    if (!g_current)
    {
        auto [settings, problem] = ReadEnvironment();
        g_current = std::move(settings);
        // Logged only when the environment is read here, not on every call. g_lock is still held
        // and is not recursive.
        if (!problem.empty()) engine::Log::Warning(problem);
    }
    return *g_current;
}

void StandInSettings::SetCurrent(const StandInSettings& settings)
{
    std::lock_guard lock(g_lock);
    g_current = settings;
}

// The next Current reads the environment afresh and may warn again.
void StandInSettings::ClearCurrent()
{
    std::lock_guard lock(g_lock);
    g_current.reset();
}

} // namespace sdk
