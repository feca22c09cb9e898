// The game's executable: reads the command line, picks the platform and runs the scene.
//
//   quorlet                      the desktop window (when the build has it), else headless
//   quorlet --headless [--input FILE] [--frames N] [--events FILE]
//   quorlet --screenshot FILE [--frames N]
// Every mode honours --data DIR (or QUORLET_DATA_DIR) for the persistent data folder.
// Until the game's own scene exists, every platform runs the demo scene.

#include "GameIdentity.h"
#include "demo/DemoScene.h"
#include "engine/runtime/RunOptions.h"
#include "platform/headless/HeadlessRunner.h"

#if defined(QUORLET_HAS_DESKTOP)
#include "platform/desktop/DesktopPlatform.h"
#endif
#if defined(QUORLET_HAS_WEB)
#include "platform/web/RunWeb.h"
#endif

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    engine::RunOptions options;
    options.Game = app::QuorletIdentity();
    bool help = false;
    const std::string program = argc > 0 && argv[0] ? argv[0] : "quorlet";
    const std::string problem = engine::ParseRunOptions(argc, argv, options, help);
    if (help)
    {
        std::fputs(engine::RunOptionsUsage(program).c_str(), stdout);
        return 0;
    }
    if (!problem.empty())
    {
        std::fprintf(stderr, "quorlet: %s\n", problem.c_str());
        return 2;
    }

    const engine::SceneFactory scene = demo::BuildDemoScene;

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
