#pragma once

// One headless run of the game scene on a data folder that outlives it: the scene tests' common
// harness. `Run` parses the script, starts the game with the scene options given, runs it to the
// script's end and finishes it (saves flushed); the event log is then read with `Events`. A test
// file derives from it for the questions of its own (sounds, tips, the list). `EveryFrame` sets
// a step of the test's own that runs at the end of every frame of the next Run, after the
// game's components and tweens (what the frame draws).
//
// Only for test programs that link the headless platform and the game scene.

#include "engine/Engine.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/RunOptions.h"
#include "game/GameScene.h"
#include "platform/headless/HeadlessRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport
{

class GameSceneRun
{
public:
    explicit GameSceneRun(std::filesystem::path data, std::filesystem::path assets = QUORLET_TEST_ASSETS_DIR)
        : _data(std::move(data)), _assets(std::move(assets))
    {
    }

    // `options` may change the run's options (after the data and assets folders are set);
    // `atEnd` sees the runner after the last frame, before the game finishes.
    void Run(const std::string& script, const app::game::GameSceneOptions& scene = {},
             const std::function<void(engine::RunOptions&)>& options = {},
             const std::function<void(platform::headless::HeadlessRunner&)>& atEnd = {})
    {
        engine::RunOptions run;
        run.RunMode = engine::RunOptions::Mode::Headless;
        run.DataDir = _data;
        run.AssetsDir = _assets;
        if (options) options(run);
        const auto parsed = platform::headless::InputScript::Parse(script);
        ASSERT_TRUE(parsed) << parsed.Error();
        _runner = std::make_unique<platform::headless::HeadlessRunner>(run);
        ASSERT_TRUE(_runner->Start(
            [this, scene](engine::Engine& e)
            {
                app::game::BuildGameScene(e, scene);
                if (_everyFrame) e.AddHook(engine::FramePhase::EndOfFrame, [this, &e] { _everyFrame(e); });
            },
            *parsed))
            << _runner->Error();
        _runner->Run();
        if (atEnd) atEnd(*_runner);
        _runner->Finish();
    }

    std::vector<nlohmann::json> Events(const std::string& type) const
    {
        std::vector<nlohmann::json> out;
        for (const nlohmann::json& e : _runner->GetRuntime().App().Events().Entries())
            if (e["type"] == type) out.push_back(e);
        return out;
    }

    const std::filesystem::path& Data() const { return _data; }

    void EveryFrame(std::function<void(engine::Engine&)> step) { _everyFrame = std::move(step); }

protected:
    platform::headless::HeadlessRunner& Runner() { return *_runner; }
    const platform::headless::HeadlessRunner& Runner() const { return *_runner; }

    std::filesystem::path _data;
    std::filesystem::path _assets;
    std::unique_ptr<platform::headless::HeadlessRunner> _runner;
    std::function<void(engine::Engine&)> _everyFrame;
};

} // namespace TestSupport
