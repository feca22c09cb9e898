// The serialised forms of a level pack to and from its records (Level, LevelPack).

#include <limits>
#include <utility>

#include "core/format/LevelParser.h"
#include "core/format/LevelParserDetail.h"

namespace Core::Game
{

using Data::Point;
using Data::PointDir;
using LevelFormat::LineText;

namespace
{

// Gives nothing both for a missing list and for one with fewer than two numbers, so a caller that
// must tell these apart tests the optional first. Numbers after the second are ignored: [3, 4, 9]
// becomes (3, 4).
std::optional<Point> ToPoint(const std::optional<std::vector<std::int32_t>>& numbers)
{
    if (!numbers || numbers->size() < 2) return std::nullopt;
    return Point((*numbers)[0], (*numbers)[1]);
}

std::vector<std::int32_t> FromPoint(Point point)
{
    return {point.x, point.y};
}

// The first entry without a usable parent fails the whole list, so a caller never gets part of
// one. `what` names the list in the message, for example "level 2: arcs".
Base::Result<std::vector<PointDir>> ToPointDirs(const std::vector<LevelParser::PointDirSer>& list,
                                                int levelLine, const std::string& what)
{
    std::vector<PointDir> result;
    result.reserve(list.size());
    for (const auto& item : list)
    {
        const auto parent = ToPoint(item.Parent);
        // An entry that carries no line of its own (0 or less) is reported at the line of its
        // level instead.
        if (!parent)
            return Base::Result<std::vector<PointDir>>::Fail(
                LineText(item.Line > 0 ? item.Line : levelLine, what + ": an entry has no parent [x, y]"));
        result.emplace_back(*parent, item.Direction);
    }
    return Base::Result<std::vector<PointDir>>::Ok(std::move(result));
}

} // namespace

// Line is not set here: an entry made from a record has no place in a text.
LevelParser::PointDirSer LevelParser::PointDirSer::Create(const PointDir& pointDir)
{
    PointDirSer ser;
    ser.Parent = FromPoint(pointDir.Point);
    ser.Direction = pointDir.Direction;
    return ser;
}

// Sets the nodes, the arcs and both end points even when the lists are empty, because MakeLevel
// refuses a form whose node or arc list is absent. The level's number is not stored; reading takes
// it from the position in the pack.
LevelParser::LevelSer LevelParser::LevelSer::Create(const Level& level)
{
    auto pointDirs = [](const std::vector<PointDir>& list)
    {
        std::vector<PointDirSer> result;
        result.reserve(list.size());
        for (const auto& item : list)
            result.push_back(PointDirSer::Create(item));
        return result;
    };
    LevelSer ser;
    // An empty name or description stays unset, and ToLevel turns unset back into an empty string,
    // so nothing is lost on the way.
    if (!level.Name().empty()) ser.Name = level.Name();
    if (!level.Description().empty()) ser.Description = level.Description();
    ser.Moves = level.Moves();
    ser.MovesBestScore = level.MovesBestScore();
    ser.TimeElapsed = level.TimeElapsed();
    ser.WinCount = level.WinCount();
    std::vector<std::vector<std::int32_t>> nodes;
    nodes.reserve(level.Nodes().size());
    for (const Point node : level.Nodes())
        nodes.push_back(FromPoint(node));
    ser.Nodes = std::move(nodes);
    ser.Arcs = pointDirs(level.Arcs());
    ser.StartNode = FromPoint(level.StartNode());
    ser.FinalNode = FromPoint(level.FinalNode());
    ser.StartPull = level.StartPull();
    // A level without a tutorial keeps the field unset, while an empty tutorial becomes an empty
    // list, so the two stay distinct in the form.
    if (level.Tutorial() != nullptr) ser.Tutorial = pointDirs(*level.Tutorial());
    return ser;
}

// Holds the forms of all levels at once, unlike LevelText, which can write a pack one level at a
// time. Levels is set even for a pack with none, since ToLevelPack fails when it is unset.
LevelParser::LevelPackSer LevelParser::LevelPackSer::Create(const LevelPack& levelPack)
{
    LevelPackSer ser;
    ser.Info = levelPack.PackInfo();
    ser.CurrentLevel = levelPack.CurrentLevelNum();
    std::vector<LevelSer> levels;
    levels.reserve(levelPack.Levels().size());
    for (const auto& level : levelPack.Levels())
        levels.push_back(LevelSer::Create(level));
    ser.Levels = std::move(levels);
    ser.AdCount = levelPack.AdCount();
    ser.LockMaxLevel = levelPack.LockMaxLevel();
    return ser;
}

namespace
{

// The record of a serialised level, with its name and description already taken out of it.
Base::Result<Level> MakeLevel(const LevelParser::LevelSer& levelSer, std::string name,
                              std::string description, int number)
{
    const auto fail = [](std::string message) { return Base::Result<Level>::Fail(std::move(message)); };
    // The number counts from 0 when it comes from ToLevelPack, so messages call the first level of
    // a pack "level 0".
    const std::string what = "level " + std::to_string(number);
    const int line = levelSer.Line;
    // This check and the next let the code below dereference both lists. Only an absent list is
    // refused here; an empty one passes.
    if (!levelSer.Nodes) return fail(LineText(line, what + " has no nodes"));
    if (!levelSer.Arcs)
        return fail(LineText(line, what + " has no arcs (write 'arcs: []' for a level without arcs)"));
    std::vector<Point> nodes;
    nodes.reserve(levelSer.Nodes->size());
    for (const auto& numbers : *levelSer.Nodes)
    {
        if (numbers.size() < 2) return fail(LineText(line, what + ": a node has fewer than two numbers"));
        nodes.emplace_back(numbers[0], numbers[1]);
    }
    std::optional<Point> startNode;
    std::optional<Point> finalNode;
    // An absent point is allowed and filled in later, but one that is present and too short is an
    // error. ToPoint returns nothing for both, hence the test before the call.
    if (levelSer.StartNode)
    {
        startNode = ToPoint(levelSer.StartNode);
        if (!startNode) return fail(LineText(line, what + ": startNode has fewer than two numbers"));
    }
    if (levelSer.FinalNode)
    {
        finalNode = ToPoint(levelSer.FinalNode);
        if (!finalNode) return fail(LineText(line, what + ": finalNode has fewer than two numbers"));
    }
    // These two checks guard front() and back() below: with an empty node list, both end points
    // must be given.
    if (!startNode && nodes.empty()) return fail(LineText(line, what + " has no nodes and no startNode"));
    if (!finalNode && nodes.empty()) return fail(LineText(line, what + " has no nodes and no finalNode"));
    auto arcs = ToPointDirs(*levelSer.Arcs, line, what + ": arcs");
    if (!arcs) return fail(arcs.Error());
    std::optional<std::vector<PointDir>> tutorial;
    if (levelSer.Tutorial)
    {
        auto read = ToPointDirs(*levelSer.Tutorial, line, what + ": tutorial");
        if (!read) return fail(read.Error());
        tutorial = std::move(*read);
    }
    // Without explicit end points the first and last nodes serve: nodes (0, 0), (1, 0), (1, 1)
    // give start (0, 0) and finish (1, 1). Both are copied here, before the nodes are moved into
    // the level.
    const Point start = startNode ? *startNode : nodes.front();
    const Point finish = finalNode ? *finalNode : nodes.back();
    return Base::Result<Level>::Ok(Level(std::move(name), std::move(description), number, std::move(nodes),
                                         std::move(*arcs), start, finish, levelSer.StartPull, levelSer.Moves,
                                         levelSer.MovesBestScore, levelSer.TimeElapsed, levelSer.WinCount,
                                         std::move(tutorial)));
}

} // namespace

// Leaves the form untouched, at the price of copying the name and description; the rvalue form in
// LevelFormat moves them.
Base::Result<Level> LevelParser::ToLevel(const LevelSer& levelSer, int number)
{
    return MakeLevel(levelSer, levelSer.Name.value_or(""), levelSer.Description.value_or(""), number);
}

// Only the two strings are moved out. MakeLevel then reads the other fields of the same form,
// which are still intact, and must not read Name or Description.
Base::Result<Level> LevelFormat::ToLevel(LevelParser::LevelSer&& levelSer, int number)
{
    std::string name = std::move(levelSer.Name).value_or("");
    std::string description = std::move(levelSer.Description).value_or("");
    return MakeLevel(levelSer, std::move(name), std::move(description), number);
}

// The levels were already built by the caller. The form's own list is only tested for being set;
// its entries are not read.
Base::Result<LevelPack> LevelFormat::ToLevelPack(LevelParser::LevelPackSer&& levelPackSer,
                                                 std::vector<Level>&& levels)
{
    if (!levelPackSer.Levels) return Base::Result<LevelPack>::Fail("line 1: the pack has no 'levels' list");
    return Base::Result<LevelPack>::Ok(LevelPack(std::move(levelPackSer.Info).value_or(LevelPackInfo{}),
                                                 levelPackSer.CurrentLevel, std::move(levels),
                                                 levelPackSer.AdCount, levelPackSer.LockMaxLevel));
}

// Converts the levels in order and stops at the first that fails, passing on its error, so a pack
// is either complete or refused.
Base::Result<LevelPack> LevelParser::ToLevelPack(const LevelPackSer& levelPackSer)
{
    if (!levelPackSer.Levels) return Base::Result<LevelPack>::Fail("line 1: the pack has no 'levels' list");
    std::vector<Level> levels;
    levels.reserve(levelPackSer.Levels->size());
    for (const auto& levelSer : *levelPackSer.Levels)
    {
        // Checked before the cast below, so that the position still fits the level's int number.
        if (levels.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            return Base::Result<LevelPack>::Fail(LineText(levelSer.Line, "too many levels"));
        // The size before the push is the level's position, so the numbers run 0, 1, 2 without
        // gaps.
        auto level = ToLevel(levelSer, static_cast<int>(levels.size()));
        if (!level) return Base::Result<LevelPack>::Fail(level.Error());
        levels.push_back(std::move(*level));
    }
    return Base::Result<LevelPack>::Ok(LevelPack(levelPackSer.Info.value_or(LevelPackInfo{}),
                                                 levelPackSer.CurrentLevel, std::move(levels),
                                                 levelPackSer.AdCount, levelPackSer.LockMaxLevel));
}

} // namespace Core::Game
