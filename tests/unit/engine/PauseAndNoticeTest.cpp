// The game paused by its platform (a hidden page, a window that lost the focus), the flush
// hooks that run when it may be stopped without warning, and the notices a platform posts for
// the player.

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/log/LogCapture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Runtime.h"
#include "support/NewRuntime.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using TestSupport::TempFolder;

// Runs a real runtime over a recording audio backend and checks what a pause does to game time,
// delayed sounds, flush hooks and posted notices. The fixture builds a fresh data folder and
// runtime for each test; the test then drives the application and reads the results from the
// clock, the backend's voices, the captured log or the runtime's event entries. The clip helper
// makes mono clips of zero samples at 8000 Hz, so one second is 8000 samples.
std::shared_ptr<const engine::AudioClip> Silence(double seconds)
{
    const int rate = 8000;
    return std::make_shared<engine::AudioClip>(
        "tick", rate, 1, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * rate)));
}

struct PausedGame : ::testing::Test
{
    PausedGame()
    {
        engine::RunOptions options;
        options.DataDir = dir.Path();
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        // Read before the move below, which leaves backend empty. The fixture keeps only this
        // plain pointer, so it is usable only while the backend lives.
        audio = backend.get();
        runtime = TestSupport::NewRuntime(options, std::move(backend));
    }

    int Count(const std::string& type) const
    {
        int n = 0;
        // The comparison gives a bool, which adds 1 for a match and 0 otherwise.
        for (const auto& e : runtime->App().Events().Entries())
            n += e["type"] == type;
        return n;
    }

    // Declared before the runtime, so it is destroyed after it: the folder still exists while the
    // runtime shuts down.
    TempFolder dir;
    engine::RecordingAudioBackend* audio = nullptr;
    std::unique_ptr<engine::Runtime> runtime;
};

TEST_F(PausedGame, TheClockAndTheSoundsStandStillAndGoOnWhereTheyWere)
{
    engine::Application& app = runtime->App();
    const engine::Time& time = runtime->GetEngine().GetTime();
    // Moves the clock off zero, so that a clock that stands still can be told from one that was
    // reset.
    runtime->Frame(0.5);
    ASSERT_DOUBLE_EQ(time.Elapsed(), 0.5);

    std::vector<bool> heard;
    app.PauseChanged().Subscribe([&](bool paused) { heard.push_back(paused); });
    app.SetPaused(true);
    // A repeated request must change nothing, or heard would get a second true.
    app.SetPaused(true);
    EXPECT_TRUE(app.Paused());
    EXPECT_TRUE(app.Audio().Paused());

    // A sound asked for during the pause waits for it to end, delay included.
    auto source = app.Audio().PlayClip(Silence(1.0), 1.0f, 0.25, false, 0.0);
    // 30 frames of 1/60 s make 0.5 s, twice the 0.25 s delay, so a delay that went on counting
    // would have started the voice.
    for (int i = 0; i < 30; ++i)
        runtime->Frame(1.0 / 60.0);
    EXPECT_DOUBLE_EQ(time.Elapsed(), 0.5) << "game time stands still";
    EXPECT_DOUBLE_EQ(time.DeltaTime(), 0.0) << "components see a frame time of 0";
    EXPECT_TRUE(audio->Voices().empty()) << "the delay did not run out";

    app.SetPaused(false);
    for (int i = 0; i < 20; ++i)
        runtime->Frame(1.0 / 60.0);
    EXPECT_NEAR(time.Elapsed(), 0.5 + 20.0 / 60.0, 1e-4);
    ASSERT_EQ(audio->Voices().size(), 1u) << "the delay ran out after the pause";
    // The voice is due at 0.75 s of game time but can start only as a frame is run, hence the
    // tolerance of one frame.
    EXPECT_NEAR(audio->Voices()[0].StartTime, 0.5 + 0.25, 1.0 / 60.0 + 1e-6);

    EXPECT_EQ(heard, (std::vector<bool>{true, false})) << "one change each way";
    EXPECT_EQ(Count("pause"), 2);
}

TEST_F(PausedGame, PausingFlushesTheHooksInOrderAndOneThatThrowsDoesNotStopTheOthers)
{
    engine::Application& app = runtime->App();
    std::vector<std::string> ran;
    engine::LogCapture log;
    app.AddFlushHook([&] { ran.push_back("save"); });
    // Placed between two working hooks, so the test shows both that the earlier one ran and that
    // the later one is still reached.
    app.AddFlushHook([&] { throw std::runtime_error("disk full"); });
    const auto last = app.AddFlushHook([&] { ran.push_back("last"); });
    // An empty function is not registered and gets 0 in place of a handle.
    EXPECT_EQ(app.AddFlushHook({}), 0u);
    app.Prefs().SetInt("music.status", 1);

    app.SetPaused(true);
    EXPECT_EQ(ran, (std::vector<std::string>{"save", "last"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "prefs.json")) << "the preferences are saved at once";

    // Resuming flushes nothing; a hook that is taken away runs no more.
    app.SetPaused(false);
    EXPECT_EQ(ran.size(), 2u);
    app.RemoveFlushHook(last);
    runtime->Shutdown();
    // Only "save" is added: "last" was removed, and the hook that throws leaves no entry.
    EXPECT_EQ(ran, (std::vector<std::string>{"save", "last", "save"})) << "the platform's stop flushes too";
}

TEST_F(PausedGame, ANoticeIsLoggedAndRaisedOncePerSubject)
{
    engine::Application& app = runtime->App();
    engine::LogCapture log;
    std::vector<std::string> shown;
    app.NoticePosted().Subscribe([&](const engine::Application::Notice& n) { shown.push_back(n.Text); });
    app.PostNotice("storage.unavailable", "Progress will not be kept.");
    app.PostNotice("storage.unavailable", "Progress will not be kept.");
    app.PostNotice("other", "Something else.");
    EXPECT_EQ(shown, (std::vector<std::string>{"Progress will not be kept.", "Something else."}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
    // Stops the test here on a wrong size, so the index below does not read past the end.
    ASSERT_EQ(app.Notices().size(), 2u) << "kept for a component that looks later";
    EXPECT_EQ(app.Notices()[0].Id, "storage.unavailable");
    EXPECT_EQ(Count("notice"), 2);
}

} // namespace
