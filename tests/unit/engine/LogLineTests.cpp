// What a log line may hold: messages carry keys, names and paths read from files, so every
// sink (the terminal, the log file, the captures) gets one escaped line of bounded length; and
// the services' progress lines reach the terminal only when verbose output is on.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/Utf8.h"
#include "engine/log/Log.h"
#include "engine/log/LogCapture.h"
#include "engine/log/LogFile.h"
#include "support/TempFolder.h"

namespace
{

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Writes one warning with stderr on and returns what stderr, the log file and a capture got.
struct Sinks
{
    std::string Terminal;
    std::string File;
    std::vector<engine::LogEntry> Captured;
};

Sinks WriteThrough(const std::string& message, bool quiet = false)
{
    TestSupport::TempFolder dir;
    const auto path = dir.Path() / "quorlet.log";
    Sinks sinks;
    {
        const engine::LogCapture capture(/*quiet=*/false);
        const engine::LogFile file(path);
        testing::internal::CaptureStderr();
        if (quiet)
            engine::QuietLog::Warning(message);
        else
            engine::Log::Warning(message);
        sinks.Terminal = testing::internal::GetCapturedStderr();
        sinks.Captured = capture.Entries();
    }
    sinks.File = ReadFile(path);
    return sinks;
}

TEST(LogLine, HostileTextFromFilesIsWrittenAsOneEscapedLineOfBoundedLength)
{
    struct Case
    {
        const char* What;
        std::string Message;
        std::string Expected; // the line as written, or a prefix of it for the cut ones
        bool Cut;
    };
    const std::string huge(16u << 20, 'k');
    const std::string longEscapes(3000, '\x1b'); // 3 000 bytes that escape to 12 000
    const std::vector<Case> cases = {
        {"a plain Chinese message", "广告初始化成功", "广告初始化成功", false},
        {"a key that sets the terminal's title", "Preference \"\x1b]0;owned\x07\" ignored",
         "Preference \"\\x1B]0;owned\\x07\" ignored", false},
        {"a table name that forges a second line", "NoSuch\n[error] forged 初始化失败！",
         "NoSuch\\n[error] forged 初始化失败！", false},
        {"a NUL and a carriage return", std::string("id\0\r", 4), "id\\x00\\r", false},
        {"invalid UTF-8 and a C1 control", "client \xff\xfe \xc2\x9b", "client \\xFF\\xFE \\u009B", false},
        {"a 16 MB name", huge, std::string(1000, 'k'), true},
        {"escapes that grow past the limit", longEscapes, "\\x1B\\x1B\\x1B", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.What);
        const Sinks sinks = WriteThrough(c.Message);
        const auto terminal = Lines(sinks.Terminal);
        const auto file = Lines(sinks.File);
        ASSERT_EQ(terminal.size(), 1u);
        ASSERT_EQ(file.size(), 1u);
        ASSERT_EQ(sinks.Captured.size(), 1u);
        const std::string& line = sinks.Captured[0].Message;
        EXPECT_EQ(terminal[0], "[warning] " + line);
        EXPECT_EQ(file[0], "[warning] " + line);
        EXPECT_TRUE(Base::Utf8::IsPrintable(line));
        EXPECT_LE(line.size(), engine::Log::MaxLineBytes);
        if (!c.Cut)
        {
            EXPECT_EQ(line, c.Expected);
            continue;
        }
        EXPECT_EQ(line.rfind(c.Expected, 0), 0u) << line.substr(0, 80);
        const std::string note =
            " [cut: the message was " + std::to_string(c.Message.size()) + " bytes long]";
        ASSERT_GE(line.size(), note.size());
        EXPECT_EQ(line.substr(line.size() - note.size()), note);
        // Cut between escapes, never inside one.
        const std::string kept = line.substr(0, line.size() - note.size());
        if (c.Message[0] == '\x1b')
        {
            EXPECT_EQ(kept.size() % 4, 0u) << kept.substr(kept.size() - 8);
        }
    }
}

TEST(LogLine, TheServicesProgressLinesReachTheTerminalOnlyWhenVerbose)
{
    ASSERT_FALSE(engine::Log::Verbose()) << "verbose output is off by default";
    const Sinks quiet = WriteThrough("----广告初始化------", /*quiet=*/true);
    EXPECT_EQ(quiet.Terminal, "");
    EXPECT_EQ(quiet.File, "[warning] ----广告初始化------\n");
    ASSERT_EQ(quiet.Captured.size(), 1u);
    EXPECT_EQ(quiet.Captured[0].Level, engine::LogLevel::Warning);

    engine::Log::SetVerbose(true);
    const Sinks verbose = WriteThrough("code:500\x1b[2J", /*quiet=*/true);
    engine::Log::SetVerbose(false);
    EXPECT_EQ(verbose.Terminal, "[warning] code:500\\x1B[2J\n");
    EXPECT_EQ(verbose.File, verbose.Terminal);

    // Other lines are on the terminal either way.
    EXPECT_EQ(WriteThrough("the log file limit").Terminal, "[warning] the log file limit\n");
}

} // namespace
