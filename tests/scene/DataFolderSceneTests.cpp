// The game on a data folder that another game holds: it plays on, shows the tip once and leaves
// the other game's progress as it found it.

#include "engine/runtime/Application.h"
#include "engine/storage/DataFolderLock.h"
#include "game/GameScene.h"
#include "platform/headless/HeadlessRunner.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using nlohmann::json;
using platform::headless::HeadlessRunner;
using platform::headless::InputScript;
using TestSupport::TempFolder;

TEST(DataFolderScene, ASecondGameOnAHeldFolderPlaysOnWithoutSavingAndSaysSo)
{
    TempFolder dir;
    engine::RunOptions options;
    options.RunMode = engine::RunOptions::Mode::Headless;
    options.DataDir = dir.Path() / "data";
    options.AssetsDir = fs::path(QUORLET_TEST_ASSETS_DIR);
    const auto script = InputScript::Parse("wait-idle\nswipe-node 2 0 Right\nwait-idle\n");
    ASSERT_TRUE(script) << script.Error();
    const auto readSaved = [&]
    {
        std::ifstream in(dir.Path() / "data" / "SavedLevels.yaml", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // The first game played a move and left its progress.
    {
        HeadlessRunner runner(options);
        ASSERT_TRUE(runner.Start([](engine::Engine& e) { app::game::BuildGameScene(e, {}); }, *script));
        runner.Run();
        runner.Finish();
    }
    const std::string saved = readSaved();
    ASSERT_NE(saved.find("startPull: Right"), std::string::npos);

    // Now it runs again and holds the folder; a second game starts on it and plays the move.
    const engine::DataFolderLock firstGame(dir.Path() / "data");
    HeadlessRunner runner(options);
    ASSERT_TRUE(runner.Start([](engine::Engine& e) { app::game::BuildGameScene(e, {}); }, *script));
    runner.Run();
    std::vector<std::string> tips;
    int moves = 0;
    int saves = 0;
    for (const json& e : runner.GetRuntime().App().Events().Entries())
    {
        if (e["type"] == "tip") tips.push_back(e["text"]);
        moves += e["type"] == "move" && e["accepted"] == true;
        saves += e["type"] == "save";
    }
    runner.Finish();
    EXPECT_EQ(tips, std::vector<std::string>{"游戏已经开启：本次游戏的进度不会被保留"});
    EXPECT_EQ(moves, 1) << "the second game plays on";
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(readSaved(), saved) << "the first game's progress is untouched";
}

} // namespace
