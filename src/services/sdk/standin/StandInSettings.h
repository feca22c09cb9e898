#pragma once
// How the stand-in SDKs behave in a run.
//
//   ads         fill (default), no-fill, init-fail, load-error, reward-refused, never-answer
//               --ads MODE or QUORLET_ADS
//   compliance  the kit's messages after the player is identified, in order: codes or names
//               (login 500, logout 1000, limit 1030, alert 1095, stop 9002), each optionally
//               "@SECONDS" (game time after the identification; otherwise a frame after the
//               message before it); "none" for no message. Default "500".
//               --compliance LIST or QUORLET_COMPLIANCE, e.g. "500,stop@3"
// The command-line options win over the environment.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"

namespace sdk
{

enum class AdsMode
{
    Fill,          // every load fills, every video can be watched to the end
    NoFill,        // loads succeed, but showing finds no advertisement to play
    InitFail,      // the SDK does not start
    LoadError,     // every load fails
    RewardRefused, // videos play to the end, but the reward is not granted
    NeverAnswer,   // showing a video is accepted and never heard of again
};

struct ComplianceMessage
{
    int Code = 0;
    std::optional<double> At; // seconds after the identification
};

struct StandInSettings
{
    AdsMode Ads = AdsMode::Fill;
    std::vector<ComplianceMessage> Compliance{ComplianceMessage{500, std::nullopt}};

    static std::optional<AdsMode> ParseAdsMode(std::string_view text);
    static std::string_view AdsModeName(AdsMode mode);
    static std::optional<std::vector<ComplianceMessage>> ParseCompliance(std::string_view text);

    // The environment's settings over the defaults; a bad value keeps its default.
    static StandInSettings FromEnvironment();
    // What is wrong with the environment's values, for the caller to log; none when nothing is.
    static Base::Failure EnvironmentProblem();

    // Takes "--ads MODE" / "--ads=MODE" and "--compliance LIST" out of the command line into
    // `settings`, leaving the other arguments in order for the engine's options. Fails with a
    // message for the user on a bad or missing value.
    static Base::Failure TakeOptions(int& argc, char** argv, StandInSettings& settings);

    // The settings the game's stand-ins use: set by the executable, else from the environment.
    static StandInSettings Current();
    static void SetCurrent(const StandInSettings& settings);
    static void ClearCurrent();
};

} // namespace sdk
