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

std::optional<Point> ToPoint(const std::optional<std::vector<std::int32_t>>& numbers)
{
    if (!numbers || numbers->size() < 2) return std::nullopt;
    return Point((*numbers)[0], (*numbers)[1]);
}

std::vector<std::int32_t> FromPoint(Point point)
{
    return {point.x, point.y};
}

std::optional<std::vector<PointDir>> ToPointDirs(const std::vector<LevelParser::PointDirSer>& list,
                                                 int levelLine, const std::string& what, std::string& error)
{
    std::vector<PointDir> result;
    result.reserve(list.size());
    for (const auto& item : list)
    {
        const auto parent = ToPoint(item.Parent);
        if (!parent)
        {
            error = LineText(item.Line > 0 ? item.Line : levelLine, what + ": an entry has no parent [x, y]");
            return std::nullopt;
        }
        result.emplace_back(*parent, item.Direction);
    }
    return result;
}

} // namespace

LevelParser::PointDirSer LevelParser::PointDirSer::Create(const PointDir& pointDir)
{
    PointDirSer ser;
    ser.Parent = FromPoint(pointDir.Point);
    ser.Direction = pointDir.Direction;
    return ser;
}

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
    if (level.Tutorial() != nullptr) ser.Tutorial = pointDirs(*level.Tutorial());
    return ser;
}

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
std::optional<Level> MakeLevel(const LevelParser::LevelSer& levelSer, std::string name,
                               std::string description, int number, std::string& error)
{
    const std::string what = "level " + std::to_string(number);
    const int line = levelSer.Line;
    if (!levelSer.Nodes)
    {
        error = LineText(line, what + " has no nodes");
        return std::nullopt;
    }
    if (!levelSer.Arcs)
    {
        error = LineText(line, what + " has no arcs (write 'arcs: []' for a level without arcs)");
        return std::nullopt;
    }
    std::vector<Point> nodes;
    nodes.reserve(levelSer.Nodes->size());
    for (const auto& numbers : *levelSer.Nodes)
    {
        if (numbers.size() < 2)
        {
            error = LineText(line, what + ": a node has fewer than two numbers");
            return std::nullopt;
        }
        nodes.emplace_back(numbers[0], numbers[1]);
    }
    std::optional<Point> startNode;
    std::optional<Point> finalNode;
    if (levelSer.StartNode)
    {
        startNode = ToPoint(levelSer.StartNode);
        if (!startNode)
        {
            error = LineText(line, what + ": startNode has fewer than two numbers");
            return std::nullopt;
        }
    }
    if (levelSer.FinalNode)
    {
        finalNode = ToPoint(levelSer.FinalNode);
        if (!finalNode)
        {
            error = LineText(line, what + ": finalNode has fewer than two numbers");
            return std::nullopt;
        }
    }
    if (!startNode && nodes.empty())
    {
        error = LineText(line, what + " has no nodes and no startNode");
        return std::nullopt;
    }
    if (!finalNode && nodes.empty())
    {
        error = LineText(line, what + " has no nodes and no finalNode");
        return std::nullopt;
    }
    auto arcs = ToPointDirs(*levelSer.Arcs, line, what + ": arcs", error);
    if (!arcs) return std::nullopt;
    std::optional<std::vector<PointDir>> tutorial;
    if (levelSer.Tutorial)
    {
        tutorial = ToPointDirs(*levelSer.Tutorial, line, what + ": tutorial", error);
        if (!tutorial) return std::nullopt;
    }
    const Point start = startNode ? *startNode : nodes.front();
    const Point finish = finalNode ? *finalNode : nodes.back();
    return Level(std::move(name), std::move(description), number, std::move(nodes), std::move(*arcs), start,
                 finish, levelSer.StartPull, levelSer.Moves, levelSer.MovesBestScore, levelSer.TimeElapsed,
                 levelSer.WinCount, std::move(tutorial));
}

} // namespace

std::optional<Level> LevelParser::ToLevel(const LevelSer& levelSer, int number, std::string& error)
{
    return MakeLevel(levelSer, levelSer.Name.value_or(""), levelSer.Description.value_or(""), number, error);
}

std::optional<Level> LevelFormat::ToLevel(LevelParser::LevelSer&& levelSer, int number, std::string& error)
{
    std::string name = std::move(levelSer.Name).value_or("");
    std::string description = std::move(levelSer.Description).value_or("");
    return MakeLevel(levelSer, std::move(name), std::move(description), number, error);
}

std::optional<LevelPack> LevelFormat::ToLevelPack(LevelParser::LevelPackSer&& levelPackSer,
                                                  std::vector<Level>&& levels, std::string& error)
{
    if (!levelPackSer.Levels)
    {
        error = "line 1: the pack has no 'levels' list";
        return std::nullopt;
    }
    return LevelPack(std::move(levelPackSer.Info).value_or(LevelPackInfo{}), levelPackSer.CurrentLevel,
                     std::move(levels), levelPackSer.AdCount, levelPackSer.LockMaxLevel);
}

std::optional<LevelPack> LevelParser::ToLevelPack(const LevelPackSer& levelPackSer, std::string& error)
{
    if (!levelPackSer.Levels)
    {
        error = "line 1: the pack has no 'levels' list";
        return std::nullopt;
    }
    std::vector<Level> levels;
    levels.reserve(levelPackSer.Levels->size());
    for (const auto& levelSer : *levelPackSer.Levels)
    {
        if (levels.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        {
            error = LineText(levelSer.Line, "too many levels");
            return std::nullopt;
        }
        auto level = ToLevel(levelSer, static_cast<int>(levels.size()), error);
        if (!level) return std::nullopt;
        levels.push_back(std::move(*level));
    }
    return LevelPack(levelPackSer.Info.value_or(LevelPackInfo{}), levelPackSer.CurrentLevel,
                     std::move(levels), levelPackSer.AdCount, levelPackSer.LockMaxLevel);
}

} // namespace Core::Game
