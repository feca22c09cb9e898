// The game's executable: reads the command line, picks the platform and runs the scene.
//
//   quorlet                      the desktop window (when the build has it), else headless
//   quorlet --headless [--input FILE] [--frames N] [--events FILE]
//   quorlet --screenshot FILE [--frames N]
// Every mode honours --data DIR (or QUORLET_DATA_DIR) for the persistent data folder.
// Every platform runs the game scene (`--level N` opens level N, counted from 0; the player's
// current level without it). The engine's demo scene is gone: `--demo` runs the game too.
// `--ads MODE` and `--compliance LIST` (or QUORLET_ADS, QUORLET_COMPLIANCE) tell the stand-in
// advertising and compliance services how to behave in this run; their progress lines reach
// the terminal only with `--verbose` (the log file in the data folder always has them).
// `--lang zh|en` picks the language for this run (the settings switch's stored choice
// otherwise; Chinese by default).

#include "GameIdentity.h"
#include "LanguageOptions.h"
#include "engine/log/Log.h"
#include "engine/runtime/RunOptions.h"
#include "game/GameScene.h"
#include "level/LevelScene.h"
#include "platform/headless/HeadlessRunner.h"
#include "services/sdk/standin/StandInSettings.h"

#if defined(QUORLET_HAS_DESKTOP)
#include "platform/desktop/DesktopPlatform.h"
#endif
#if defined(QUORLET_HAS_WEB)
#include "platform/web/RunWeb.h"
#endif

#include <cstdio>
#include <optional>
#include <string>

int main(int argc, char** argv)
{
    engine::RunOptions options;
    options.Game = app::QuorletIdentity();
    bool help = false;
    const std::string program = argc > 0 && argv[0] ? argv[0] : "quorlet";

    // The stand-in services' settings: the environment's, then the options, which win.
    if (const Base::Failure environment = sdk::StandInSettings::EnvironmentProblem())
        std::fprintf(stderr, "quorlet: %s\n", environment->c_str());
    sdk::StandInSettings stand = sdk::StandInSettings::FromEnvironment();
    if (const Base::Failure bad = sdk::StandInSettings::TakeOptions(argc, argv, stand))
    {
        std::fprintf(stderr, "quorlet: %s\n", bad->c_str());
        return 2;
    }
    sdk::StandInSettings::SetCurrent(stand);
    std::optional<GameLanguage> language;
    if (const std::string bad = app::TakeLanguageOption(argc, argv, language); !bad.empty())
    {
        std::fprintf(stderr, "quorlet: %s\n", bad.c_str());
        return 2;
    }

    const std::string problem = engine::ParseRunOptions(argc, argv, options, help);
    if (help)
    {
        // The stand-in services' options join the engine's, before the last line (--help).
        std::string usage = engine::RunOptionsUsage(program);
        const std::string services =
            "  --ads MODE          the stand-in ads: fill, no-fill, init-fail, load-error,\n"
            "                      reward-refused, never-answer (also QUORLET_ADS; default fill)\n"
            "  --compliance LIST   the stand-in compliance kit's messages, e.g. 500,stop@30\n"
            "                      (also QUORLET_COMPLIANCE; default 500)\n"
            "  --lang CODE         the game's language for this run: zh (the default) or en\n";
        const std::size_t helpLine = usage.find("  --help");
        usage.insert(helpLine == std::string::npos ? usage.size() : helpLine, services);
        std::fputs(usage.c_str(), stdout);
        return 0;
    }
    if (!problem.empty())
    {
        std::fprintf(stderr, "quorlet: %s\n", problem.c_str());
        return 2;
    }

    engine::Log::SetVerbose(options.Verbose);
    if (options.Demo) std::fputs("quorlet: --demo: the demo scene is gone; running the game\n", stderr);
    // The device's language, for the one-time offer of the switch: the browser's, or the
    // desktop's locale when a window opens (a headless run belongs to no one's device).
    const std::string deviceLocale = app::DeviceLocale(options.RunMode != engine::RunOptions::Mode::Headless);
    app::game::GameSceneOptions sceneOptions{.Level = options.Level,
                                             .ReducedMotion = options.ReducedMotion,
                                             .Language = language,
                                             .DeviceLocale = deviceLocale};
#if defined(QUORLET_HAS_WEB)
    sceneOptions.SystemReducedMotion = platform::web::PrefersReducedMotion();
#endif
    const engine::SceneFactory scene = [sceneOptions](engine::Engine& engine)
    {
        app::game::BuildGameScene(engine, sceneOptions);
        app::FollowPageLanguage();
    };

#if defined(QUORLET_HAS_WEB)
    return platform::web::RunWeb(options, scene);
#else
    switch (options.RunMode)
    {
    case engine::RunOptions::Mode::Headless:
        return platform::headless::RunHeadless(options, scene);
    case engine::RunOptions::Mode::Screenshot:
#if defined(QUORLET_HAS_DESKTOP)
        return platform::desktop::RunScreenshot(options, scene);
#else
        std::fputs("quorlet: this build has no desktop platform, so it cannot take screenshots "
                   "(configure with -DQUORLET_DESKTOP=ON)\n",
                   stderr);
        return 1;
#endif
    case engine::RunOptions::Mode::Default:
        break;
    }
#if defined(QUORLET_HAS_DESKTOP)
    return platform::desktop::RunDesktop(options, scene);
#else
    std::fputs("quorlet: this build has no desktop platform; running headless instead (as with --headless)\n",
               stderr);
    return platform::headless::RunHeadless(options, scene);
#endif
#endif
}
