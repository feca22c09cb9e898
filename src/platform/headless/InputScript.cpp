/*
 * Turns the text of an input script into a list of timed steps that a headless run can play back.
 * Load reads a file and hands its text to Parse, which splits each line into words, checks them
 * and appends steps stamped with a running clock. That clock never moves backwards, and its final
 * value becomes the script's duration. The first bad line ends parsing with an error naming that
 * line, and the steps gathered so far are dropped. Commands that depend on the state of the game
 * are stored as single steps with their parameters, because nothing here knows where a node or
 * object is.
 */
#include "platform/headless/InputScript.h"

#include "base/SafeFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace platform::headless
{

namespace
{

// The cast to unsigned char matters: tolower is undefined for negative values, which a plain char
// holds for non-ASCII bytes on many platforms.
std::string Lower(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The words of a line, split at white space (space, tab, line and page breaks, carriage return).
std::vector<std::string> Words(std::string_view line)
{
    // The range from tab to carriage return covers codes 9 to 13, so the carriage return left at
    // the end of a line with Windows line endings counts as space and does not stick to the last
    // word.
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size())
    {
        while (at < line.size() && space(line[at]))
            ++at;
        const std::size_t start = at;
        while (at < line.size() && !space(line[at]))
            ++at;
        // Trailing space leaves start at the end of the line, and this test keeps that from adding
        // an empty word. A blank line therefore gives an empty list, which Parse skips.
        if (at > start) words.emplace_back(line.substr(start, at - start));
    }
    return words;
}

// Accepts a word only if the whole of it is one finite number. stod stops at the first character
// it cannot use, so "12px" would read as 12 without the length check. It throws on words that are
// no number or are out of range, which becomes false here. "nan" and "inf" do parse, and are
// turned away because comparisons with NaN are false and would slip past the range checks in
// Parse. On false, out may already have been changed.
bool Number(const std::string& word, double& out)
{
    try
    {
        std::size_t used = 0;
        out = std::stod(word, &used);
        return used == word.size() && std::isfinite(out);
    }
    catch (...)
    {
        return false;
    }
}

} // namespace

// Looks a key up without regard to case: first the named keys, then single letters and digits,
// then F1 to F12. The last three are computed as offsets, so KeyCode must keep A to Z, Alpha0 to
// Alpha9 and F1 to F12 in unbroken order: "c" becomes A + 2. A name that fits none of these gives
// nullopt, which Parse reports as an unknown key.
std::optional<engine::KeyCode> InputScript::KeyFromName(std::string_view name)
{
    using engine::KeyCode;
    const std::string n = Lower(name);
    static const std::pair<const char*, KeyCode> Named[] = {
        {"escape", KeyCode::Escape},       {"esc", KeyCode::Escape},  {"back", KeyCode::Escape},
        {"space", KeyCode::Space},         {"enter", KeyCode::Enter}, {"return", KeyCode::Enter},
        {"backspace", KeyCode::Backspace}, {"tab", KeyCode::Tab},     {"left", KeyCode::Left},
        {"right", KeyCode::Right},         {"up", KeyCode::Up},       {"down", KeyCode::Down},
        {"shift", KeyCode::Shift},
    };
    for (const auto& [text, code] : Named)
        if (n == text) return code;
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (n[0] - 'a'));
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[0] - '0'));
    // A lone "f" has already matched as a letter, so at least one character follows here. "f12"
    // reads 12 and gives F1 + 11, while "f13" fails the range and falls through to nullopt.
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f')
    {
        double f = 0;
        if (Number(n.substr(1), f) && f >= 1 && f <= 12 && f == std::floor(f))
            return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + static_cast<int>(f) - 1);
    }
    return std::nullopt;
}

Base::Result<InputScript> InputScript::Parse(std::string_view text)
{
    InputScript script;
    double clock = 0.0;
    int lineNumber = 0;
    std::size_t next = 0;

    // Captures lineNumber by reference, so the message names the line being parsed at the time of
    // the call.
    const auto fail = [&](const std::string& what)
    { return Base::Result<InputScript>::Fail("line " + std::to_string(lineNumber) + ": " + what); };

    // Line by line; a last line without a line break counts, an empty text has none.
    while (next < text.size())
    {
        // Without a further line break, find returns npos and min turns that into the end of the
        // text. next then lands one past the end, which stops the loop.
        const std::size_t end = std::min(text.find('\n', next), text.size());
        std::string_view line = text.substr(next, end - next);
        next = end + 1;
        ++lineNumber;
        // The cut is made at the first '#' wherever it stands, even inside a word, so an object
        // name in a script cannot contain one.
        if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::vector<std::string> w = Words(line);
        if (w.empty()) continue;
        const std::string command = Lower(w[0]);

        std::vector<double> n;
        // Reads count words starting at index from into n, and fails if a word is missing or is
        // not a number. Each call clears n first, so a command that calls it twice must save its
        // earlier values before the second call.
        const auto numbers = [&](std::size_t from, std::size_t count)
        {
            n.clear();
            for (std::size_t i = from; i < from + count && i < w.size(); ++i)
            {
                double v = 0;
                if (!Number(w[i], v)) return false;
                n.push_back(v);
            }
            return n.size() == count;
        };
        const auto pointerId = [&](const std::string& word, int& id)
        {
            if (Lower(word) == "mouse")
            {
                id = engine::PointerEvent::MouseId;
                return true;
            }
            double v = 0;
            // The upper bound also keeps the value within int's range for the cast below.
            if (!Number(word, v) || v != std::floor(v) || v < 0 || v > 1000000) return false;
            id = static_cast<int>(v);
            return true;
        };
        // False means the step limit is reached. The commands pass that on as tooMany, which ends
        // parsing, so a half-written gesture never gets out in a result.
        const auto add = [&](double time, Action action)
        {
            if (script._steps.size() >= MaxSteps) return false;
            script._steps.push_back({time, std::move(action), lineNumber});
            return true;
        };
        const auto pointer = [&](double time, int id, engine::PointerPhase phase, float x, float y)
        {
            engine::PointerEvent e;
            e.Id = id;
            e.Phase = phase;
            e.Position = {x, y};
            return add(time, Pointer{e});
        };
        const auto tooMany = [&]
        { return fail("the script is too long (at most " + std::to_string(MaxSteps) + " events)"); };

        if (command == "wait" || command == "at")
        {
            if (w.size() != 2 || !numbers(1, 1) || n[0] < 0)
                return fail(command + " needs one number of seconds, 0 or more");
            // wait is relative and at is absolute. With the clock at 2, "wait 3" and "at 5" both
            // lead to 5, while "at 1" is refused because it would put later commands before
            // earlier ones.
            const double t = command == "wait" ? clock + n[0] : n[0];
            if (t < clock)
                return fail("at " + w[1] + " is earlier than the script's clock (" + std::to_string(clock) +
                            " s)");
            clock = t;
        }
        else if (command == "down" || command == "move" || command == "up")
        {
            int id = 0;
            if (w.size() != 4 || !pointerId(w[1], id) || !numbers(2, 2))
                return fail(command + " needs an id (a number or \"mouse\") and X Y in pixels");
            const auto phase = command == "down"   ? engine::PointerPhase::Down
                               : command == "move" ? engine::PointerPhase::Move
                                                   : engine::PointerPhase::Up;
            if (!pointer(clock, id, phase, static_cast<float>(n[0]), static_cast<float>(n[1])))
                return tooMany();
        }
        else if (command == "cancel")
        {
            int id = 0;
            if (w.size() != 2 || !pointerId(w[1], id))
                return fail("cancel needs an id (a number or \"mouse\")");
            // The command gives no position, so the event carries (0, 0).
            if (!pointer(clock, id, engine::PointerPhase::Cancel, 0.0f, 0.0f)) return tooMany();
        }
        else if (command == "tap")
        {
            if (w.size() != 3 || !numbers(1, 2)) return fail("tap needs X Y in pixels");
            const auto x = static_cast<float>(n[0]);
            const auto y = static_cast<float>(n[1]);
            if (!pointer(clock, 1, engine::PointerPhase::Down, x, y) ||
                !pointer(clock + 0.05, 1, engine::PointerPhase::Up, x, y))
                return tooMany();
            // The clock moves to the moment of the release, so a tap on the next line starts at
            // that same time. The stable sort keeps this release ahead of the next press.
            clock += 0.05;
        }
        else if (command == "swipe")
        {
            if (w.size() < 5 || w.size() > 7 || !numbers(1, 4))
                return fail("swipe needs X1 Y1 X2 Y2 in pixels, then optionally SECONDS and an id");
            // A copy, because reading the optional duration overwrites n.
            const std::vector<double> p = n;
            double duration = 0.2;
            if (w.size() >= 6)
            {
                if (!numbers(5, 1) || n[0] <= 0 || n[0] > 600)
                    return fail("a swipe's duration must be above 0 and at most 600 seconds");
                duration = n[0];
            }
            int id = 1;
            if (w.size() == 7 && !pointerId(w[6], id)) return fail("a swipe's id is a number or \"mouse\"");
            // Rounding up keeps the moves at most 1/60 s apart: 0.2 s gives 12 moves, and 0.11 s
            // (6.6 frames) gives 7. The limit of 600 s bounds one swipe to 36000 moves.
            const int steps = std::max(1, static_cast<int>(std::ceil(duration * 60.0)));
            const auto at = [&](double f)
            {
                return std::pair{static_cast<float>(p[0] + (p[2] - p[0]) * f),
                                 static_cast<float>(p[1] + (p[3] - p[1]) * f)};
            };
            if (!pointer(clock, id, engine::PointerPhase::Down, static_cast<float>(p[0]),
                         static_cast<float>(p[1])))
                return tooMany();
            for (int s = 1; s <= steps; ++s)
            {
                // f runs from 1/steps to exactly 1, so the last move is already at the end point,
                // at the same time as the release that follows it.
                const double f = static_cast<double>(s) / steps;
                const auto [x, y] = at(f);
                if (!pointer(clock + duration * f, id, engine::PointerPhase::Move, x, y)) return tooMany();
            }
            if (!pointer(clock + duration, id, engine::PointerPhase::Up, static_cast<float>(p[2]),
                         static_cast<float>(p[3])))
                return tooMany();
            clock += duration;
        }
        else if (command == "key")
        {
            if (w.size() < 2 || w.size() > 3) return fail("key needs a key name, then optionally down or up");
            const auto code = KeyFromName(w[1]);
            if (!code) return fail("unknown key \"" + w[1] + "\"");
            const std::string how = w.size() == 3 ? Lower(w[2]) : "press";
            if (how != "press" && how != "down" && how != "up")
                return fail("key takes down or up after the name, not \"" + w[2] + "\"");
            // A plain press adds both events at one clock time, down first, and relies on the
            // stable sort to keep them in that order. The clock does not move.
            if ((how != "up" && !add(clock, Key{*code, true})) ||
                (how != "down" && !add(clock, Key{*code, false})))
                return tooMany();
        }
        else if (command == "screen")
        {
            // The word count is tested first, so w.size() - 1 is 2 or 3 here, and n[2] is read
            // only when a DPI was given. Fractions of a pixel pass the check and are cut off by
            // the casts below.
            if ((w.size() != 3 && w.size() != 4) || !numbers(1, w.size() - 1) || n[0] < 1 || n[1] < 1 ||
                n[0] > 16384 || n[1] > 16384 || (n.size() == 3 && (n[2] <= 0 || n[2] > 2000)))
                return fail("screen needs WIDTH HEIGHT in pixels (1 to 16384), then optionally a DPI");
            if (!add(clock, ScreenSize{static_cast<int>(n[0]), static_cast<int>(n[1]),
                                       n.size() == 3 ? static_cast<float>(n[2]) : 0.0f}))
                return tooMany();
        }
        else if (command == "quit")
        {
            if (w.size() != 1) return fail("quit takes nothing after it");
            if (!add(clock, Quit{})) return tooMany();
        }
        else if (command == "swipe-node")
        {
            // Node coordinates may be negative. The bound of 1e9 keeps them within int's range.
            const auto integer = [](double v) { return v == std::floor(v) && std::abs(v) <= 1e9; };
            if (w.size() < 4 || w.size() > 6 || !numbers(1, 2) || !integer(n[0]) || !integer(n[1]))
                return fail(
                    "swipe-node needs the node's X Y (whole numbers) and a direction, then optionally "
                    "SECONDS and CM");
            // Saved now because the optional SECONDS and CM are read into the same n.
            const int x = static_cast<int>(n[0]);
            const int y = static_cast<int>(n[1]);
            static const std::pair<const char*, Vector2> Directions[] = {{"up", {0.0f, 1.0f}},
                                                                         {"down", {0.0f, -1.0f}},
                                                                         {"left", {-1.0f, 0.0f}},
                                                                         {"right", {1.0f, 0.0f}}};
            const std::string dir = Lower(w[3]);
            const auto found = std::find_if(std::begin(Directions), std::end(Directions),
                                            [&](const auto& d) { return dir == d.first; });
            if (found == std::end(Directions))
                return fail("swipe-node's direction is Up, Down, Left or Right, not \"" + w[3] + "\"");
            double seconds = DefaultSwipeSeconds;
            if (w.size() >= 5)
            {
                if (!numbers(4, 1) || n[0] <= 0 || n[0] > MaxSwipeSeconds)
                    return fail(
                        "a node swipe lasts more than 0 and at most 0.9 seconds (slower is no swipe)");
                seconds = n[0];
            }
            double cm = 1.0;
            if (w.size() == 6)
            {
                if (!numbers(5, 1) || n[0] <= 0 || n[0] > 100)
                    return fail("a node swipe is more than 0 and at most 100 centimetres long");
                cm = n[0];
            }
            std::string name = found->first;
            // The table holds lower-case words for matching, while the step carries the
            // capitalised form: "LEFT" and "left" both end up as "Left".
            name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
            if (!add(clock, SwipeNode{x, y, name, found->second, seconds, cm})) return tooMany();
            // Only one step is stored, but the clock still moves past the whole swipe so that the
            // next command comes after it.
            clock += seconds;
        }
        else if (command == "wait-idle")
        {
            double timeout = DefaultWaitIdleTimeout;
            if (w.size() > 2 || (w.size() == 2 && (!numbers(1, 1) || n[0] <= 0 || n[0] > MaxTime)))
                return fail("wait-idle takes nothing or a timeout in seconds (above 0)");
            if (w.size() == 2) timeout = n[0];
            // The clock stays put, since the length of the wait is unknown while parsing. Neither
            // later step times nor the script's duration include it.
            if (!add(clock, WaitIdle{timeout})) return tooMany();
        }
        else if (command == "tap-object")
        {
            if (w.size() != 2)
                return fail("tap-object needs the name (or tag) of one object, without spaces");
            // The name keeps its letter case, unlike commands, key names and directions.
            if (!add(clock, TapObject{w[1]})) return tooMany();
            clock += TapSeconds;
        }
        else if (command == "drag-list")
        {
            if (w.size() < 2 || w.size() > 3 || !numbers(1, w.size() - 1) || std::abs(n[0]) > 100000 ||
                (n.size() == 2 && (n[1] <= 0 || n[1] > 600)))
                return fail("drag-list needs DY in pixels (up is positive), then optionally SECONDS "
                            "(above 0, at most 600)");
            const double seconds = n.size() == 2 ? n[1] : DefaultDragSeconds;
            if (!add(clock, DragList{n[0], seconds})) return tooMany();
            clock += seconds;
        }
        else
        {
            return fail("unknown command \"" + w[0] + "\"");
        }
        // Checked after every command against the clock it leaves behind, so long gestures count
        // as well as waits. A wait-idle timeout is not part of this sum and has its own check
        // against MaxTime.
        if (clock > MaxTime)
            return fail("the script runs past " + std::to_string(static_cast<int>(MaxTime)) + " seconds");
    }
    // Events at one moment keep their written order.
    std::stable_sort(script._steps.begin(), script._steps.end(),
                     [](const Step& a, const Step& b) { return a.Time < b.Time; });
    // The clock rather than the last step's time, so a closing wait counts: a tap followed by
    // "wait 2" has its last step at 0.05 but lasts 2.05 s.
    script._duration = clock;
    return Base::Result<InputScript>::Ok(std::move(script));
}

Base::Result<InputScript> InputScript::Load(const std::string& path)
{
    const auto read = Base::SafeFile::ReadIfExists(path, 8u << 20);
    if (!read) return Base::Result<InputScript>::Fail(path + ": " + read.Error());
    if (!*read) return Base::Result<InputScript>::Fail("the input script " + path + " does not exist");
    auto script = Parse(**read);
    if (!script) return Base::Result<InputScript>::Fail(path + ", " + script.Error());
    return script;
}

} // namespace platform::headless
