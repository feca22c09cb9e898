// The multicast event and the log.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/audio/AudioBackend.h"
#include "engine/log/Log.h"
#include "engine/log/LogCapture.h"
#include "engine/log/LogFile.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/RunOptions.h"
#include "engine/runtime/Runtime.h"
#include "support/NewRuntime.h"
#include "support/TempFolder.h"

namespace
{

TEST(Event, SubscribersRunInOrderAndTokensRemoveThem)
{
    engine::Event<int> win;
    std::vector<std::string> calls;
    const auto a = win.Subscribe([&](int level) { calls.push_back("a" + std::to_string(level)); });
    const auto b = win.Subscribe([&](int level) { calls.push_back("b" + std::to_string(level)); });
    // Token 0 is kept for "not subscribed", which is what the empty handler at the end of this
    // test gets, so a real subscription must never return it.
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    win.Invoke(3);
    EXPECT_TRUE(win.Unsubscribe(a));
    EXPECT_FALSE(win.Unsubscribe(a));
    // The call operator raises the event just as Invoke does. Only b is left by now, so level 4
    // adds "b4" and no "a4".
    win(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"a3", "b3", "b4"}));
    EXPECT_EQ(win.SubscriberCount(), 1u);
    EXPECT_EQ(win.Subscribe({}), 0u);
}

TEST(Event, ChangesMadeWhileRaisingAreSafe)
{
    engine::Event<> viewUpdated;
    std::vector<std::string> calls;
    // The tokens are declared ahead of the handlers because the first handler captures them by
    // reference. It reads them during the raise, when both have been assigned.
    engine::EventToken second = 0;
    engine::EventToken self = 0;
    self = viewUpdated.Subscribe(
        [&]
        {
            calls.push_back("first");
            // The handler goes on using its captures after removing itself, so the event has to
            // keep a running handler alive until it returns.
            viewUpdated.Unsubscribe(self);                            // itself
            viewUpdated.Unsubscribe(second);                          // one not yet called: it is skipped
            viewUpdated.Subscribe([&] { calls.push_back("added"); }); // called from the next raise
        });
    second = viewUpdated.Subscribe([&] { calls.push_back("second"); });
    viewUpdated.Subscribe([&] { calls.push_back("third"); });
    // First raise: "first" runs, drops itself and "second", and adds a new handler that has to
    // wait; then "third" runs. The second raise therefore calls "third" and then "added".
    viewUpdated.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    calls.clear();
    viewUpdated.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"third", "added"}));
}

TEST(Event, ForEachSubscriberLetsTheCallerGuardEachOne)
{
    engine::Event<const std::string&> changed;
    int reached = 0;
    changed.Subscribe([&](const std::string&) { ++reached; });
    changed.Subscribe([&](const std::string&) { throw std::runtime_error("bad subscriber"); });
    changed.Subscribe([&](const std::string&) { ++reached; });
    int failures = 0;
    // The event hands over each handler and the caller makes the call, so the try block surrounds
    // one subscriber at a time. The second one throws and counts as a failure, and the third is
    // still reached: 2 reached, 1 failure.
    changed.ForEachSubscriber(
        [&](const auto& handler)
        {
            try
            {
                handler("x");
            }
            catch (const std::exception&)
            {
                ++failures;
            }
        });
    EXPECT_EQ(reached, 2);
    EXPECT_EQ(failures, 1);
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Log, CapturesLevelsAndWritesTheFile)
{
    TestSupport::TempFolder dir;
    const auto path = dir.Path() / "quorlet.log";
    engine::LogCapture log;
    {
        // The block sets the file's lifetime. The line logged after it must reach the capture,
        // which lives on, but not the file, and the exact comparison below would show it there.
        const engine::LogFile file(path);
        ASSERT_TRUE(file.IsOpen());
        engine::Log::Info("Pull");
        engine::Log::Warning("Requested level is outside of bounds, ignoring request");
        // Text outside ASCII has to reach the file byte for byte, without escaping or conversion.
        engine::Log::Error("没有找到该任务，暂停失败");
    }
    engine::Log::Info("after the file is let go");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Pull"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "outside of bounds"));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "outside of bounds"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(ReadFile(path),
              "[info] Pull\n[warning] Requested level is outside of bounds, ignoring request\n"
              "[error] 没有找到该任务，暂停失败\n");
    // The parent folder does not exist, so opening fails. The constructor reports this through
    // IsOpen and an error in the log, which the capture hears.
    const engine::LogFile unwritable(std::filesystem::path("/nonexistent-dir/x/y.log"));
    EXPECT_FALSE(unwritable.IsOpen());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Cannot open the log file"));
}

TEST(Log, EachHolderKeepsItsFileUntilItGoes)
{
    TestSupport::TempFolder dir;
    const engine::LogCapture quiet;
    const auto first = dir.Path() / "a.log";
    const auto second = dir.Path() / "b.log";
    // Held by pointer so that the test can end this holder by hand, between two log lines.
    auto a = std::make_unique<engine::LogFile>(first);
    {
        const engine::LogFile b(second);
        // A second holder of the same file, by another spelling of its path: it joins, it does
        // not start the file again.
        const engine::LogFile sameAsA(dir.Path() / "." / "a.log");
        engine::Log::Info("both");
    }
    engine::Log::Info("only a");
    a.reset();
    engine::Log::Info("neither");
    // "both" stands once in a.log although two holders shared the file, so joining does not double
    // the lines.
    EXPECT_EQ(ReadFile(first), "[info] both\n[info] only a\n");
    EXPECT_EQ(ReadFile(second), "[info] both\n");
}

TEST(Log, ARuntimeThatEndsLeavesTheOtherRuntimesLogFileOpen)
{
    TestSupport::TempFolder dir;
    const engine::LogCapture quiet;
    engine::RunOptions options;
    options.Game.FolderName = "quorlet";
    options.DataDir = dir.Path() / "first";
    const auto first = TestSupport::NewRuntime(options, nullptr);
    {
        // The same options are changed and used again after the first runtime was built. That one
        // must keep logging to its own folder.
        options.DataDir = dir.Path() / "second";
        const auto second = TestSupport::NewRuntime(options, nullptr);
        engine::Log::Info("while both run");
    }
    engine::Log::Warning("after the second runtime ended");
    // The logs are searched rather than compared whole, so other lines a runtime may log do not
    // matter.
    const std::string firstLog = ReadFile(dir.Path() / "first" / "quorlet.log");
    EXPECT_NE(firstLog.find("while both run"), std::string::npos);
    EXPECT_NE(firstLog.find("[warning] after the second runtime ended"), std::string::npos);
    const std::string secondLog = ReadFile(dir.Path() / "second" / "quorlet.log");
    EXPECT_NE(secondLog.find("while both run"), std::string::npos);
    EXPECT_EQ(secondLog.find("after the second runtime ended"), std::string::npos);
}

TEST(EventLogClock, EntriesCarryTheirFramesStartAsAnExactDouble)
{
    // Frame n of a run of steady frames starts at (n - 1) x the frame time, computed, not summed
    // in single precision (frame 43 used to read 0.716666704...); the text of the entry reads
    // back to the same double. Once a frame of another length comes, the lengths are summed.
    TestSupport::TempFolder dir;
    const engine::LogCapture quiet;
    engine::RunOptions options;
    options.Game.FolderName = "quorlet";
    options.DataDir = dir.Path();
    const auto runtimeOwned = TestSupport::NewRuntime(options, nullptr);
    engine::Runtime& runtime = *runtimeOwned;
    std::vector<nlohmann::json> marks;
    runtime.App().Events().SetListener(
        [&marks](const nlohmann::json& entry)
        {
            // The entry is turned into text and parsed again, so the checks below see what a
            // reader of the written log would get, rounding included.
            if (entry["type"] == "mark") marks.push_back(nlohmann::json::parse(entry.dump()));
        });
    // One mark is written per frame, so frame n is found at marks[n - 1].
    runtime.GetEngine().AddHook(engine::FramePhase::EndOfFrame,
                                [&runtime] { runtime.App().Events().Write("mark"); });
    const double dt = 1.0 / 60.0;
    for (int i = 0; i < 1000; ++i)
        runtime.Frame(dt);
    // These two frames break the steady run, and from here the start times are summed.
    runtime.Frame(0.25);
    runtime.Frame(0.25);
    ASSERT_EQ(marks.size(), 1002u);
    for (const int n : {1, 2, 43, 1000})
    {
        SCOPED_TRACE(n);
        const auto& mark = marks[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(mark["frame"].get<std::int64_t>(), n);
        // Compared for exact equality on purpose: for frame 43 the expected value is 42 * dt,
        // about 0.7 s, and a running sum could miss it in the last digits.
        EXPECT_EQ(mark["time"].get<double>(), static_cast<double>(n - 1) * dt);
        EXPECT_NEAR(mark["time"].get<double>(), (n - 1) / 60.0, 1e-12);
    }
    // An entry carries its frame's start, so the first long frame still reads 1000 / 60, about
    // 16.667 s. Its 0.25 s shows only in the next mark, about 16.917 s. The tolerance allows for
    // summing.
    EXPECT_NEAR(marks[1000]["time"].get<double>(), 1000.0 / 60.0, 1e-9);
    EXPECT_NEAR(marks[1001]["time"].get<double>(), 1000.0 / 60.0 + 0.25, 1e-9);
}

TEST(Log, CapturesAreBoundedAndNest)
{
    engine::LogCapture outer;
    {
        engine::LogCapture inner;
        for (std::size_t i = 0; i < engine::LogCapture::MaxEntries + 5; ++i)
            engine::Log::Info(std::to_string(i));
        // Five lines too many were logged, "0" to "4" being the oldest, so the capture is full and
        // begins with "5".
        EXPECT_EQ(inner.Entries().size(), engine::LogCapture::MaxEntries);
        EXPECT_EQ(inner.Entries().front().Message, "5"); // the oldest were dropped
    }
    engine::Log::Info("after");
    EXPECT_TRUE(outer.Contains("after"));
    // The outer capture is full as well, so it heard the lines logged while the inner one existed;
    // "after" alone would have left it with one entry.
    EXPECT_EQ(outer.Entries().size(), engine::LogCapture::MaxEntries);
}

TEST(Log, TakeLosesNothingWrittenByAnotherThreadMeanwhile)
{
    engine::LogCapture log;
    constexpr int Lines = 5000;
    std::atomic<bool> done{false};
    std::thread writer(
        [&]
        {
            for (int i = 0; i < Lines; ++i)
                engine::Log::Info(std::to_string(i));
            // Set only after the last line is logged, so once the loop below sees it, no more
            // lines will come.
            done = true;
        });
    std::vector<std::string> got;
    const auto drain = [&]
    {
        for (engine::LogEntry& e : log.Take())
            got.push_back(std::move(e.Message));
    };
    while (!done)
        drain();
    writer.join();
    // Lines logged between the last Take in the loop and the setting of the flag are still in the
    // capture. Without this drain they would be missing from the count.
    drain();
    ASSERT_EQ(got.size(), static_cast<std::size_t>(Lines));
    // One thread wrote the numbers in order, so position i must hold i. A line lost, repeated or
    // swapped between two calls of Take would show here.
    for (int i = 0; i < Lines; ++i)
        ASSERT_EQ(got[static_cast<std::size_t>(i)], std::to_string(i));
    EXPECT_TRUE(log.Entries().empty());
}

} // namespace
