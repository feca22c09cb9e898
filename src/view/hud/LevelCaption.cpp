/*
 * Fits a level's title and goal into the width the screen leaves. Show stores the texts and calls
 * Layout, which takes its sizes from the static size functions, shrinks the title to one line,
 * wraps the goal and fills the labels. Update calls Layout again when the screen's size changes
 * while the caption is shown. Text widths are estimates from a character table in line heights, so
 * wrapping never asks the font. Wrap cuts greedily; WrapBalanced starts from that result and evens
 * out the lines.
 */
#include "view/hud/LevelCaption.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/Utf8.h"
#include "engine/render/Camera.h"
#include "engine/render/TextLabel.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "view/hud/HudTexts.h"
#include "view/hud/ScreenAnchor.h"

namespace View::Control
{

namespace
{

// A square screen counts as tall.
bool IsWide(const engine::Screen& screen)
{
    return screen.Width > screen.Height;
}

// A character's width in line heights, as the game's font draws it, near enough to wrap by:
// CJK characters and full-width forms are square, Latin letters and digits about half as wide.
float CharWidth(char32_t c)
{
    if (c == U' ') return 0.28f;
    if (c >= 0x2E80 || (c >= 0x2600 && c < 0x2800)) return 1.0f;
    if (c == U'i' || c == U'l' || c == U'.' || c == U',' || c == U'\'' || c == U'!') return 0.28f;
    if (c == U'm' || c == U'w' || c == U'M' || c == U'W') return 0.85f;
    return 0.56f;
}

// Characters from here on may be split without a space between them; Latin words may not.
bool BreaksAnywhere(char32_t c)
{
    return c >= 0x2E80;
}

// Punctuation that stays with the character before it: a line never starts with it.
bool KeepsToItsLeft(char32_t c)
{
    return std::u32string_view(U"。，、；：！？）」』》〉】…,.;:!?)").find(c) != std::u32string_view::npos;
}

std::string Encode(std::u32string_view chars)
{
    std::string out;
    for (char32_t c : chars)
        Base::Utf8::Append(out, c);
    return out;
}

// The main camera's screen comes before the application's; with neither, a default Screen is used.
engine::Screen CurrentScreen(const engine::Scene& scene)
{
    if (const engine::Camera* camera = engine::Camera::Main(scene)) return camera->GetScreen();
    if (engine::Application* app = engine::Application::TryCurrent()) return app->GetScreen();
    return engine::Screen{};
}

} // namespace

// Measured on the shorter side, so turning the screen keeps the same pixel size.
float LevelCaption::ReadablePixels(const engine::Screen& screen)
{
    return ReadableShare * static_cast<float>(std::max(0, std::min(screen.Width, screen.Height)));
}

float LevelCaption::GoalSizeOn(const engine::Screen& screen)
{
    const float unit = ScreenAnchor::PixelsPerUnit(screen);
    // Pixels divided by pixels per unit give units: 30 readable pixels at 60 per unit ask for at
    // least 0.5. A unit of zero would divide by zero, so GoalSize stands.
    return unit > 0.0f ? std::max(GoalSize, ReadablePixels(screen) / unit) : GoalSize;
}

float LevelCaption::TitleSizeOn(const engine::Screen& screen)
{
    return std::max(TitleSize, 1.5f * GoalSizeOn(screen));
}

float LevelCaption::BandHeight(const engine::Screen& screen)
{
    const float top = IsWide(screen) ? WideTop : TallTop;
    // Room for the full GoalLines is counted whatever the goal's length, so the band does not
    // change from level to level.
    const float depth =
        TitleSizeOn(screen) + GoalGap + static_cast<float>(GoalLines) * GoalSizeOn(screen) * 1.15f;
    return ScreenAnchor::SafeMargin(screen) + (top + depth) * ScreenAnchor::PixelsPerUnit(screen);
}

float LevelCaption::LineRoom(const engine::Screen& screen)
{
    const float unit = ScreenAnchor::PixelsPerUnit(screen);
    const float safeWidth = static_cast<float>(screen.Width) - 2.0f * ScreenAnchor::SafeMargin(screen);
    const float across = unit > 0.0f ? safeWidth / unit : 0.0f;
    // 720 safe pixels at 72 per unit are 10 units across, which leaves 9.6 on a tall screen. The
    // floor of 1 keeps the room positive on tiny or empty screens.
    return std::max(1.0f, IsWide(screen) ? across - 2.0f * WideSideRoom : across - 0.4f);
}

float LevelCaption::EstimatedWidth(std::string_view text, float size)
{
    float width = 0.0f;
    for (char32_t c : Base::Utf8::Decode(text))
        width += CharWidth(c);
    // "第3关" is 1 + 0.56 + 1 = 2.56 line heights, so 1.28 units at size 0.5.
    return width * size;
}

std::vector<std::string> LevelCaption::Wrap(std::string_view text, float size, float room, int lines)
{
    std::vector<std::string> out;
    if (lines <= 0 || size <= 0.0f) return out;
    const std::u32string chars = Base::Utf8::Decode(text);
    // The room in line heights, the unit of CharWidth: 10 units at size 0.5 hold 20 square
    // characters.
    const float limit = room / size;
    std::size_t at = 0;
    while (at < chars.size() && static_cast<int>(out.size()) < lines)
    {
        while (at < chars.size() && chars[at] == U' ')
            ++at;
        if (at >= chars.size()) break;
        // The longest run from `at` that fits, cut at the last break that fits.
        float width = 0.0f;
        std::size_t end = at;
        std::size_t lastBreak = at;
        while (end < chars.size() && width + CharWidth(chars[end]) <= limit)
        {
            width += CharWidth(chars[end]);
            ++end;
            // A line may end before a space or next to a CJK character on either side, unless the
            // next character is punctuation that must stay. "关A" can be split, "AB" cannot.
            if (end < chars.size() && !KeepsToItsLeft(chars[end]) &&
                (chars[end] == U' ' || BreaksAnywhere(chars[end]) || BreaksAnywhere(chars[end - 1])))
                lastBreak = end;
        }
        // Back up to the last break only when text remains. A Latin word longer than the line has
        // no break and is cut where the room ends.
        if (end < chars.size() && lastBreak > at) end = lastBreak;
        // This also makes each round consume at least one character, without which the loop would
        // not end.
        if (end == at) end = at + 1; // one character wider than the room: it stands alone
        std::string line;
        for (std::size_t i = at; i < end; ++i)
            Base::Utf8::Append(line, chars[i]);
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out.push_back(std::move(line));
        at = end;
    }
    // Spaces left at the end are not lost text and must not cause an ellipsis.
    while (at < chars.size() && chars[at] == U' ')
        ++at;
    if (at < chars.size() && !out.empty())
    {
        // More than fits: the last line ends in an ellipsis, within the room.
        std::u32string last = Base::Utf8::Decode(out.back());
        const float ellipsis = CharWidth(U'…');
        float width = 0.0f;
        for (char32_t c : last)
            width += CharWidth(c);
        // With a limit of 10, ten square characters plus 0.56 for the ellipsis are too wide;
        // dropping one gives 9.56, which fits.
        while (!last.empty() && (width + ellipsis > limit || last.back() == U' '))
        {
            width -= CharWidth(last.back());
            last.pop_back();
        }
        std::string line;
        for (char32_t c : last)
            Base::Utf8::Append(line, c);
        out.back() = line + "…";
    }
    return out;
}

std::vector<std::string> LevelCaption::WrapBalanced(std::string_view text, float size, float room, int lines)
{
    std::vector<std::string> greedy = Wrap(text, size, room, lines);
    // A single line has nothing to balance, and a cut text already fills its lines.
    if (greedy.size() < 2 || greedy.back().ends_with("…")) return greedy;
    const std::size_t count = greedy.size();
    // The ellipsis test is needed because a room that is too narrow can also give the same number
    // of lines, with text cut off.
    const auto fits = [&](const std::vector<std::string>& cut)
    { return cut.size() == count && !cut.back().ends_with("…"); };
    const float total = EstimatedWidth(text, size);
    // Two lines: a cut after a punctuation mark, when both lines fit and the shorter one holds
    // at least a third of the text.
    if (count == 2)
    {
        const std::u32string chars = Base::Utf8::Decode(text);
        std::vector<std::string> best;
        float bestGap = total;
        float width = 0.0f;
        for (std::size_t i = 0; i + 1 < chars.size(); ++i)
        {
            width += CharWidth(chars[i]) * size;
            if (std::u32string_view(U"，；：、。！？,;:").find(chars[i]) == std::u32string_view::npos)
                continue;
            const float rest = total - width;
            // For a total of 9 the shorter line needs 3: a cut into 5 and 4 passes, 7 and 2 does
            // not.
            if (width > room || rest > room || std::min(width, rest) < total / 3.0f) continue;
            if (const float gap = std::abs(width - rest); gap < bestGap)
            {
                bestGap = gap;
                const std::u32string_view all(chars);
                // The cut falls after the mark, so the punctuation stays on the first line.
                best = {Encode(all.substr(0, i + 1)), Encode(all.substr(i + 1))};
                while (!best[1].empty() && best[1].front() == ' ')
                    best[1].erase(0, 1);
            }
        }
        if (!best.empty()) return best;
    }
    // Else the narrowest room that takes the text in as many lines.
    float low = total / static_cast<float>(count);
    float high = room;
    std::vector<std::string> even = greedy;
    // Bisection: `high` is a room known to fit and `even` holds its lines, while `low` is the
    // bound below. A total of 12 on two lines in a room of 10 starts between 6 and 10 and tries 8
    // first. It stops within a twentieth of the font size.
    for (int step = 0; step < 16 && high - low > size * 0.05f; ++step)
    {
        const float mid = 0.5f * (low + high);
        std::vector<std::string> cut = Wrap(text, size, mid, lines);
        if (fits(cut))
        {
            high = mid;
            even = std::move(cut);
        }
        else
            low = mid;
    }
    return even;
}

LevelCaption* LevelCaption::Find(const engine::Scene& scene)
{
    engine::GameObject* obj = scene.FindWithTag(std::string(Tag));
    return obj ? obj->GetComponent<LevelCaption>() : nullptr;
}

void LevelCaption::Awake()
{
    // The labels are found by child name; a missing child leaves its label null, which the later
    // methods test for.
    engine::Transform& t = GetTransform();
    if (engine::Transform* title = t.Find("LevelTitle"))
        _titleLabel = title->GetGameObject().GetComponent<engine::TextLabel>();
    if (engine::Transform* goal = t.Find("LevelGoal"))
        _goalLabel = goal->GetGameObject().GetComponent<engine::TextLabel>();
    if (_titleLabel) _titleLabel->GetGameObject().SetActive(false);
    if (_goalLabel) _goalLabel->GetGameObject().SetActive(false);
}

void LevelCaption::Update()
{
    // A resize while hidden needs no work here, as Show lays out afresh.
    if (!_shown) return;
    const engine::Screen screen = CurrentScreen(GetScene());
    if (screen.Width != _laidOutWidth || screen.Height != _laidOutHeight) Layout();
}

void LevelCaption::Show(int level, const std::string& name, const std::string& goal)
{
    _level = level;
    // `level` counts from 0 and LevelTitle adds 1, while the event below records the raw value.
    _title = HudTexts::LevelTitle(level);
    if (!name.empty()) _title += "  " + name;
    _goal = goal;
    _shown = true;
    Layout();
    if (engine::Application* app = engine::Application::TryCurrent())
        app->Events().Write("caption",
                            {{"level", level}, {"title", _title}, {"goal", _goal}, {"shown", true}});
}

void LevelCaption::Hide()
{
    // Only a caption that was shown writes the event, so repeated calls to Hide log once.
    const bool was = _shown;
    _shown = false;
    if (_titleLabel) _titleLabel->GetGameObject().SetActive(false);
    if (_goalLabel) _goalLabel->GetGameObject().SetActive(false);
    if (was)
        if (engine::Application* app = engine::Application::TryCurrent())
            app->Events().Write("caption",
                                {{"level", _level}, {"title", _title}, {"goal", _goal}, {"shown", false}});
}

void LevelCaption::Layout()
{
    const engine::Screen screen = CurrentScreen(GetScene());
    // Recorded before the early returns below; otherwise a caption without a goal would be laid
    // out again on every Update.
    _laidOutWidth = screen.Width;
    _laidOutHeight = screen.Height;
    const float room = LineRoom(screen);
    const float titleSize = TitleSizeOn(screen);
    const float goalSize = GoalSizeOn(screen);
    if (_titleLabel != nullptr)
    {
        const float width = EstimatedWidth(_title, titleSize);
        // The size shrinks in proportion: a width of 12 in a room of 9.6 turns size 1.0 into 0.8.
        _titleLabel->FontSize = width > room ? titleSize * room / width : titleSize;
        _titleLabel->Text = _title;
        _titleLabel->GetGameObject().SetActive(true);
    }
    if (_goalLabel == nullptr) return;
    // Hidden, so that the previous level's goal does not stay on screen.
    if (_goal.empty())
    {
        _goalLabel->GetGameObject().SetActive(false);
        return;
    }
    // The largest size from the goal's own down at which the whole goal fits its lines, never
    // below what reads.
    float size = goalSize;
    // The divisor is held at 1 or more, so a unit of zero cannot divide.
    const float readable = ReadablePixels(screen) / std::max(1.0f, ScreenAnchor::PixelsPerUnit(screen));
    const float smallest = std::max(SmallestGoalSize, readable);
    std::vector<std::string> lines = WrapBalanced(_goal, size, room, GoalLines);
    while (size > smallest && !lines.empty() && lines.back().ends_with("…"))
    {
        // Clamping to `smallest` ends the loop; a goal still too long at that size keeps its
        // ellipsis.
        size = std::max(smallest, size - 0.02f);
        lines = WrapBalanced(_goal, size, room, GoalLines);
    }
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    _goalLabel->FontSize = size;
    _goalLabel->Text = text;
    // Placed by the unshrunk title size, so the goal stays at the same height however long the
    // title is.
    _goalLabel->GetGameObject().GetTransform().SetLocalPosition({0.0f, -(titleSize + GoalGap), 0.0f});
    _goalLabel->GetGameObject().SetActive(true);
}

} // namespace View::Control
