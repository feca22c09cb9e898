#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/Direction.h"
#include "core/data/Point.h"
#include "core/data/PointDir.h"

namespace Core::Game
{

// A level's name or description: immutable once made, and shared by the copies of a record
// (the store, the board in play and a save each hold one), so a long text is held once.
class SharedText
{
public:
    SharedText() : _text(Empty()) {}
    SharedText(std::string text) : _text(std::make_shared<const std::string>(std::move(text))) {}
    SharedText(const char* text) : SharedText(std::string(text)) {}

    const std::string& Str() const { return *_text; }

private:
    static const std::shared_ptr<const std::string>& Empty()
    {
        static const auto empty = std::make_shared<const std::string>();
        return empty;
    }

    std::shared_ptr<const std::string> _text;
};

// Everything the game knows about one level: its layout (nodes, arcs, start and final node),
// an optional scripted tutorial, and the player's progress on it.
//
// The node, arc and tutorial lists never change once the record exists; copies of a record
// share them. Only the best score and the win count can be changed afterwards.
class Level
{
public:
    // An empty level: no name, no nodes, no arcs, no tutorial, no progress.
    Level();

    // From all values. The three sequences are copied into the record; a tutorial of
    // std::nullopt means the level has none (an empty list is kept as an empty list).
    Level(SharedText name, SharedText description, std::int32_t number, std::vector<Data::Point> nodes,
          std::vector<Data::PointDir> arcs, Data::Point startNode, Data::Point finalNode,
          Data::Direction startPull, std::int64_t moves, std::int64_t movesBestScore, double timeElapsed,
          std::int64_t winCount, std::optional<std::vector<Data::PointDir>> tutorial);

    // Copies every field; the lists are shared with the source.
    Level(const Level&) = default;
    Level& operator=(const Level&) = default;
    Level(Level&&) noexcept = default;
    Level& operator=(Level&&) noexcept = default;

    const std::string& Name() const { return _name.Str(); }
    const std::string& Description() const { return _description.Str(); }
    // The same texts, for a new record that keeps them.
    const SharedText& SharedName() const { return _name; }
    const SharedText& SharedDescription() const { return _description; }
    std::int64_t Moves() const { return _moves; }
    std::int64_t MovesBestScore() const { return _movesBestScore; }
    void SetMovesBestScore(std::int64_t value) { _movesBestScore = value; }
    double TimeElapsed() const { return _timeElapsed; }
    std::int64_t WinCount() const { return _winCount; }
    void SetWinCount(std::int64_t value) { _winCount = value; }
    // Index of the level in its pack, from 0.
    std::int32_t Number() const { return _number; }
    // Node positions in placement (and field building) order.
    const std::vector<Data::Point>& Nodes() const { return *_nodes; }
    // One entry per arc: an end node and the direction in which the arc's field leaves it.
    const std::vector<Data::PointDir>& Arcs() const { return *_arcs; }
    Data::Point StartNode() const { return _startNode; }
    Data::Point FinalNode() const { return _finalNode; }
    // The direction of a pull in progress when the level was saved; None otherwise.
    Data::Direction StartPull() const { return _startPull; }
    // The scripted swipes in play order, or nullptr for a level without a tutorial.
    const std::vector<Data::PointDir>* Tutorial() const { return _tutorial.get(); }

    // Field-by-field equality of the values (lists compared by content).
    friend bool operator==(const Level& a, const Level& b);

private:
    SharedText _name;
    SharedText _description;
    std::int64_t _moves = 0;
    std::int64_t _movesBestScore = 0;
    double _timeElapsed = 0.0;
    std::int64_t _winCount = 0;
    std::int32_t _number = 0;
    std::shared_ptr<const std::vector<Data::Point>> _nodes;
    std::shared_ptr<const std::vector<Data::PointDir>> _arcs;
    Data::Point _startNode;
    Data::Point _finalNode;
    Data::Direction _startPull = Data::Direction::None;
    std::shared_ptr<const std::vector<Data::PointDir>> _tutorial;
};

} // namespace Core::Game
