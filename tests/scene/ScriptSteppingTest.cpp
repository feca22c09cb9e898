// The headless runner steps the script alongside the game: node swipes are resolved when their
// moment comes, wait-idle holds the later commands until the game is at rest and moves their
// clock, and a command that cannot be carried out is an "error" entry, not the end of the run.

#include "engine/Engine.h"
#include "engine/input/ScriptProbe.h"
#include "engine/input/SwipeRecognizer.h"
#include "engine/runtime/Application.h"
#include "platform/headless/HeadlessRunner.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace
{

using nlohmann::json;
using platform::headless::HeadlessRunner;
using platform::headless::InputScript;
using TestSupport::TempFolder;

InputScript Script(const std::string& text)
{
    auto script = InputScript::Parse(text);
    EXPECT_TRUE(script) << script.Error();
    return script ? *script : InputScript{};
}

// A stand-in game: one node (2,3) at pixel (200,300), busy until `busyUntil` seconds of game
// time, and a swipe recogniser that notes when swipes complete and where they started.
struct FakeGame
{
    double BusyUntil = 0.0;
    std::vector<std::pair<double, engine::SwipeGesture>> Swipes;
    std::uint64_t Locator = 0;
    std::uint64_t Check = 0;
    std::shared_ptr<engine::SwipeRecognizer> Recognizer = std::make_shared<engine::SwipeRecognizer>();

    void Attach(HeadlessRunner& runner)
    {
        Locator = engine::ScriptProbe::AddNodeLocator(
            [](int x, int y) -> std::optional<engine::Vector2>
            {
                if (x == 2 && y == 3) return engine::Vector2{200.0f, 300.0f};
                return std::nullopt;
            });
        engine::Engine* e = &runner.GetRuntime().GetEngine();
        Check = engine::ScriptProbe::AddIdleCheck(
            [this, e]() -> const char*
            { return e->GetTime().Elapsed() < BusyUntil ? "a move animates" : nullptr; });
        Recognizer->MinimumDistanceCm = 0.5f;
        Recognizer->Swiped = [this, e](const engine::SwipeGesture& g) {
            Swipes.push_back({e->GetTime().Elapsed(), g});
        };
        runner.GetRuntime().App().Gestures().Register(Recognizer);
    }
    ~FakeGame()
    {
        engine::ScriptProbe::Remove(Locator);
        engine::ScriptProbe::Remove(Check);
    }
};

std::vector<json> Entries(HeadlessRunner& runner, const std::string& type)
{
    std::vector<json> out;
    for (const json& e : runner.GetRuntime().App().Events().Entries())
        if (e["type"] == type) out.push_back(e);
    return out;
}

engine::RunOptions Options(const TempFolder& dir)
{
    engine::RunOptions options;
    options.RunMode = engine::RunOptions::Mode::Headless;
    options.DataDir = dir.Path() / "data";
    return options;
}

TEST(ScriptStepping, WaitIdleMovesTheLaterCommandsAndNodeSwipesGoThroughTheGestures)
{
    TempFolder dir;
    HeadlessRunner runner(Options(dir));
    ASSERT_TRUE(runner.Start([](engine::Engine&) {}, Script("wait-idle\n"
                                                            "swipe-node 2 3 Up\n"
                                                            "swipe-node 7 7 Left\n"
                                                            "wait-idle 0.5\n"
                                                            "swipe-node 2 3 Right 0.3 2\n")));
    FakeGame game;
    game.BusyUntil = 1.0;
    game.Attach(runner);
    runner.Run();

    // The first swipe waits for the game (busy until 1 s), the second has no node, the third
    // follows the second wait, which finds the game at rest.
    const auto errors = Entries(runner, "error");
    ASSERT_EQ(errors.size(), 1u) << json(errors).dump();
    EXPECT_EQ(errors[0]["line"], 3);
    EXPECT_NE(errors[0]["message"].get<std::string>().find("no node (7,7)"), std::string::npos);

    ASSERT_EQ(game.Swipes.size(), 2u);
    const auto& [upTime, up] = game.Swipes[0];
    EXPECT_GE(upTime, 1.0 + 0.2);
    EXPECT_LT(upTime, 1.0 + 0.2 + 3.0 / 60.0);
    EXPECT_EQ(up.Direction, Core::Data::SwipeDirection::Up);
    EXPECT_EQ(up.StartPoint, engine::Vector2(200.0f, 300.0f));
    EXPECT_NEAR(up.EndPoint.y - up.StartPoint.y, 160.0f / 2.54f, 0.01f);
    const auto& right = game.Swipes[1].second;
    EXPECT_EQ(right.Direction, Core::Data::SwipeDirection::Right);
    EXPECT_NEAR(right.EndPoint.x - right.StartPoint.x, 2.0f * 160.0f / 2.54f, 0.01f);
}

TEST(ScriptStepping, AWaitThatTimesOutIsAnErrorAndTheRunGoesOn)
{
    TempFolder dir;
    HeadlessRunner runner(Options(dir));
    ASSERT_TRUE(runner.Start([](engine::Engine&) {}, Script("wait-idle 0.5\nswipe-node 2 3 Down\n")));
    FakeGame game;
    game.BusyUntil = 100.0;
    game.Attach(runner);
    const std::int64_t frames = runner.Run();

    const auto errors = Entries(runner, "error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]["line"], 1);
    EXPECT_NE(errors[0]["message"].get<std::string>().find("a move animates"), std::string::npos);
    ASSERT_EQ(game.Swipes.size(), 1u);
    EXPECT_GE(game.Swipes[0].first, 0.5 + 0.2);
    // One second after the last command: 0.5 s waited + 0.2 s swipe + 1 s.
    EXPECT_NEAR(static_cast<double>(frames) / 60.0, 1.7, 3.0 / 60.0);
}

} // namespace
