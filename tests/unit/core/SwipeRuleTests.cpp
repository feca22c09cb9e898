// The swipe rule: which move a swipe on a node asks for, why a refused one is refused, and the
// X,Y,DIR text of a swipe.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CoreTestBoards.h"
#include "core/game/Puzzle.h"
#include "core/game/SwipeRule.h"
#include "core/items/Arc.h"
#include "core/items/Field.h"

using namespace CoreTest;
using Core::Game::Puzzle;
using Core::Game::SwipeKind;
using Core::Game::SwipeRefusal;
using Core::Game::SwipeRule;

namespace
{

// Start S(1,-2); A(1,0) above it; T(1,2); a row V(-1,1) L(0,1) R(2,1) F(3,1) whose field L-R
// crosses A-T at (1,1); W(-1,0) left of A, below V. Arcs on S-A and W-A (2 long), L-R (2 long)
// and R-F (1 long); F is final. The player's island is {S, A, W}.
LevelLayout CrossingBoard()
{
    LevelLayout layout({{1, -2}, {1, 0}, {1, 2}, {-1, 1}, {0, 1}, {2, 1}, {3, 1}, {-1, 0}},
                       {{{1, -2}, Direction::Up},
                        {{-1, 0}, Direction::Right},
                        {{0, 1}, Direction::Right},
                        {{2, 1}, Direction::Right}});
    layout.start = Point{1, -2};
    layout.final = Point{3, 1};
    return layout;
}

std::unique_ptr<Puzzle> MakePuzzle()
{
    auto board = Build(CrossingBoard());
    EXPECT_NE(board, nullptr);
    return std::make_unique<Puzzle>(std::move(board));
}

struct Case
{
    const char* name;
    PointDir swipe;
    SwipeRefusal refusal;
    const char* field; // the field the move names, "" for none
};

// The board's fields by the letters of their end nodes.
std::string FieldText(const Core::Items::Field* field)
{
    if (field == nullptr) return "";
    const std::vector<std::pair<Point, char>> names = {{{1, -2}, 'S'}, {{1, 0}, 'A'}, {{1, 2}, 'T'},
                                                       {{-1, 1}, 'V'}, {{0, 1}, 'L'}, {{2, 1}, 'R'},
                                                       {{3, 1}, 'F'},  {{-1, 0}, 'W'}};
    std::string text;
    for (const Point p : {field->Position(), field->ConnectedPosition()})
        for (const auto& [at, name] : names)
            if (at == p) text += name;
    return text;
}

} // namespace

TEST(SwipeRuleTests, PullsTheArcBehindTheNodeOfTheIsland)
{
    const std::vector<Case> cases = {
        {"pull into the upper end", {{1, 0}, Direction::Up}, SwipeRefusal::None, "SA"},
        {"pull into the lower end", {{1, -2}, Direction::Down}, SwipeRefusal::None, "SA"},
        {"pull along a row", {{-1, 0}, Direction::Left}, SwipeRefusal::None, "WA"},
        {"empty field behind", {{1, 0}, Direction::Down}, SwipeRefusal::NoArc, ""},
        {"empty short field behind", {{-1, 0}, Direction::Down}, SwipeRefusal::NoArc, ""},
        {"no field behind", {{1, 0}, Direction::Left}, SwipeRefusal::NoArc, ""},
        {"no node", {{9, 9}, Direction::Up}, SwipeRefusal::NoArc, ""},
        {"arc of another island", {{3, 1}, Direction::Right}, SwipeRefusal::NotIsland, "RF"},
        {"arc of another island, other end", {{2, 1}, Direction::Left}, SwipeRefusal::NotIsland, "RF"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto puzzle = MakePuzzle();
        const auto judged = SwipeRule::Judge(*puzzle, c.swipe);
        EXPECT_EQ(judged.Kind, SwipeKind::Pull);
        EXPECT_EQ(judged.Refusal, c.refusal);
        EXPECT_EQ(judged.Arc != nullptr ? FieldText(judged.Arc->Field()) : "", c.field);
        EXPECT_EQ(FieldText(judged.Field), c.field);

        const auto* arc = judged.Arc;
        const auto played = SwipeRule::Play(*puzzle, c.swipe);
        EXPECT_EQ(played.Refusal, c.refusal);
        EXPECT_EQ(played.Arc, arc);
        EXPECT_EQ(puzzle->IsPulled(), c.refusal == SwipeRefusal::None);
        if (played.Accepted())
        {
            EXPECT_EQ(puzzle->PulledArc(), arc);
        }
    }
}

TEST(SwipeRuleTests, PushesOnlyFromANodeOfTheIsland)
{
    // After pulling S-A into A the player's island is {A, W} and the held arc is 2 long.
    const std::vector<Case> cases = {
        {"back onto its field", {{1, 0}, Direction::Down}, SwipeRefusal::None, "SA"},
        {"crossed by an arc", {{1, 0}, Direction::Up}, SwipeRefusal::Blocked, "AT"},
        {"taken", {{1, 0}, Direction::Left}, SwipeRefusal::Blocked, "WA"},
        {"wrong length", {{-1, 0}, Direction::Up}, SwipeRefusal::Blocked, "WV"},
        {"from a node off the island", {{0, 1}, Direction::Right}, SwipeRefusal::NotIsland, "LR"},
        {"no field leaves", {{1, 0}, Direction::Right}, SwipeRefusal::NoField, ""},
        {"no node", {{9, 9}, Direction::Up}, SwipeRefusal::NoField, ""},
        // The puzzle alone takes this push (the field touches the island at A); the game does
        // not, since the swipe starts off the island.
        {"far end of a field of the island", {{1, -2}, Direction::Up}, SwipeRefusal::NotIsland, "SA"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto puzzle = MakePuzzle();
        ASSERT_TRUE(SwipeRule::Play(*puzzle, {{1, 0}, Direction::Up}).Accepted());
        auto* held = puzzle->PulledArc();
        ASSERT_NE(held, nullptr);

        const auto judged = SwipeRule::Judge(*puzzle, c.swipe);
        EXPECT_EQ(judged.Kind, SwipeKind::Push);
        EXPECT_EQ(judged.Refusal, c.refusal);
        EXPECT_EQ(judged.Arc, held);
        EXPECT_EQ(FieldText(judged.Field), c.field);

        const auto played = SwipeRule::Play(*puzzle, c.swipe);
        EXPECT_EQ(played.Refusal, c.refusal);
        EXPECT_EQ(puzzle->IsPulled(), !played.Accepted());
        EXPECT_EQ(puzzle->NumMoves(), played.Accepted() ? 1 : 0);
        if (played.Accepted())
        {
            EXPECT_EQ(held->Field(), played.Field);
        }
    }
}

TEST(SwipeRuleTests, ThePuzzleAloneWouldTakeTheFarEndPush)
{
    // The case that sets the rule apart from the puzzle's own: keep it honest.
    auto puzzle = MakePuzzle();
    ASSERT_TRUE(SwipeRule::Play(*puzzle, {{1, 0}, Direction::Up}).Accepted());
    EXPECT_TRUE(puzzle->PushArc(Point{1, -2}, Direction::Up));
}

TEST(SwipeRuleTests, ReasonNames)
{
    EXPECT_EQ(SwipeRule::ReasonName(SwipeRefusal::None), "");
    EXPECT_EQ(SwipeRule::ReasonName(SwipeRefusal::NoArc), "no-arc");
    EXPECT_EQ(SwipeRule::ReasonName(SwipeRefusal::NoField), "no-field");
    EXPECT_EQ(SwipeRule::ReasonName(SwipeRefusal::NotIsland), "not-island");
    EXPECT_EQ(SwipeRule::ReasonName(SwipeRefusal::Blocked), "blocked");
}

TEST(SwipeRuleTests, SwipeText)
{
    struct TextCase
    {
        const char* text;
        std::optional<PointDir> swipe;
    };
    const std::vector<TextCase> cases = {
        {"3,-4,Up", PointDir({3, -4}, Direction::Up)},
        {"0,0,Right", PointDir({0, 0}, Direction::Right)},
        {"-2147483648,2147483647,Down", PointDir({INT32_MIN, INT32_MAX}, Direction::Down)},
        {"1,2", std::nullopt},
        {"1,2,up", std::nullopt},
        {"1,2,None", std::nullopt},
        {"1,2,Up,", std::nullopt},
        {"a,2,Left", std::nullopt},
        {" 1,2,Left", std::nullopt},
        {"1,,Left", std::nullopt},
        {"+1,2,Left", std::nullopt},
        {"2147483648,0,Up", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const auto parsed = SwipeRule::Parse(c.text);
        ASSERT_EQ(parsed.has_value(), c.swipe.has_value());
        if (!parsed) continue;
        EXPECT_EQ(parsed->Point, c.swipe->Point);
        EXPECT_EQ(parsed->Direction, c.swipe->Direction);
        EXPECT_EQ(SwipeRule::Format(*parsed), c.text);
    }
}
