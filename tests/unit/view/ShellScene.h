#pragma once
// A headless scene for the shell's components: an engine with its application services (the
// recording audio backend, preferences in a data folder of the test's own), run over game time.
// Restart() ends the run and starts another on the same data folder, as a player restarting the
// game would.

#include "engine/Engine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace shell_test
{

class ShellScene : public ::testing::Test
{
protected:
    static constexpr float Dt = 1.0f / 60.0f;

    void SetUp() override
    {
        static std::atomic<int> serial{0};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        DataDir = std::filesystem::temp_directory_path() /
                  ("quorlet-shell-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                   std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::remove_all(DataDir);
        Begin();
    }

    void TearDown() override
    {
        End();
        std::error_code ec;
        std::filesystem::remove_all(DataDir, ec);
    }

    void Begin()
    {
        Engine = std::make_unique<engine::Engine>();
        Engine->MakeCurrent();
        engine::Application::Settings settings;
        settings.DataDir = DataDir;
        App = std::make_unique<engine::Application>(*Engine, std::move(settings));
    }

    void End()
    {
        if (!App) return;
        App->Flush();
        Engine->GetScene().DestroyAll();
        App.reset();
        Engine.reset();
    }

    void Restart()
    {
        End();
        Begin();
    }

    engine::Scene& Scene() { return Engine->GetScene(); }
    engine::GameObject& Create(const std::string& name, engine::GameObject* parent = nullptr)
    {
        return Scene().CreateGameObject(name, parent ? &parent->GetTransform() : nullptr);
    }

    void Frame() { Engine->Frame(Dt); }
    // Runs `seconds` of game time, frame by frame.
    void Run(double seconds)
    {
        const auto frames = static_cast<int>(seconds / Dt + 0.5);
        for (int i = 0; i < frames; ++i)
            Frame();
    }
    // Runs until `done` holds, at most `limit` seconds of game time; false when it never did.
    bool RunUntil(const std::function<bool()>& done, double limit = 30.0)
    {
        for (double t = 0.0; t < limit; t += Dt)
        {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    double Now() const { return Engine->GetTime().Elapsed(); }

    engine::RecordingAudioBackend& Recorder()
    {
        return dynamic_cast<engine::RecordingAudioBackend&>(App->Audio().Backend());
    }
    // The voices started for `clip`, oldest first.
    std::vector<engine::RecordingAudioBackend::Voice> Voices(const std::string& clip)
    {
        std::vector<engine::RecordingAudioBackend::Voice> out;
        for (const auto& v : Recorder().Voices())
            if (v.Clip == clip) out.push_back(v);
        return out;
    }

    std::vector<nlohmann::json> Events(const std::string& type) const
    {
        std::vector<nlohmann::json> out;
        for (const auto& e : App->Events().Entries())
            if (e["type"] == type) out.push_back(e);
        return out;
    }

    std::filesystem::path DataDir;
    std::unique_ptr<engine::Engine> Engine;
    std::unique_ptr<engine::Application> App;
};

} // namespace shell_test
