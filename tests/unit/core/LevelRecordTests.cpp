// Level and level pack records.

#include <gtest/gtest.h>

#include "core/records/Level.h"
#include "core/records/LevelPack.h"
#include "core/records/LevelPackInfo.h"

using Core::Data::Direction;
using Core::Data::Point;
using Core::Data::PointDir;
using Core::Game::Level;
using Core::Game::LevelPack;
using Core::Game::LevelPackInfo;

namespace
{

// The number, move count, best score, time and win count (2, 4, 7, 12.5, 3) all differ, so a
// constructor that mixed up two of them would fail the first test below.
Level Sample(std::optional<std::vector<PointDir>> tutorial)
{
    return Level("First", "start here", 2, {{0, 0}, {2, 0}, {2, 3}}, {{{2, 0}, Direction::Up}}, {0, 0},
                 {2, 3}, Direction::Left, 4, 7, 12.5, 3, std::move(tutorial));
}

} // namespace

TEST(Level, AllValuesConstructor)
{
    const Level level = Sample(std::vector<PointDir>{{{2, 0}, Direction::Right}});
    EXPECT_EQ(level.Name(), "First");
    EXPECT_EQ(level.Description(), "start here");
    EXPECT_EQ(level.Number(), 2);
    EXPECT_EQ(level.Nodes(), (std::vector<Point>{{0, 0}, {2, 0}, {2, 3}}));
    EXPECT_EQ(level.Arcs(), (std::vector<PointDir>{{{2, 0}, Direction::Up}}));
    EXPECT_EQ(level.StartNode(), Point(0, 0));
    EXPECT_EQ(level.FinalNode(), Point(2, 3));
    EXPECT_EQ(level.StartPull(), Direction::Left);
    EXPECT_EQ(level.Moves(), 4);
    EXPECT_EQ(level.MovesBestScore(), 7);
    EXPECT_EQ(level.TimeElapsed(), 12.5);
    EXPECT_EQ(level.WinCount(), 3);
    ASSERT_NE(level.Tutorial(), nullptr);
    EXPECT_EQ(*level.Tutorial(), (std::vector<PointDir>{{{2, 0}, Direction::Right}}));
}

TEST(Level, NoTutorialIsNotAnEmptyTutorial)
{
    // Tutorial() hands out a pointer: null means the level has no tutorial, while a pointer to an
    // empty list means it has one without steps. Callers have to test the pointer before they read
    // the list.
    EXPECT_EQ(Sample(std::nullopt).Tutorial(), nullptr);
    const Level empty = Sample(std::vector<PointDir>{});
    ASSERT_NE(empty.Tutorial(), nullptr);
    EXPECT_TRUE(empty.Tutorial()->empty());
    // Equality has to keep the two states apart as well, although neither holds a step.
    EXPECT_FALSE(Sample(std::nullopt) == empty);
    EXPECT_EQ(Level().Tutorial(), nullptr);
    EXPECT_TRUE(Level().Nodes().empty());
}

TEST(Level, CopiesShareListsButNotProgress)
{
    const Level source = Sample(std::vector<PointDir>{});
    Level copy(source);
    EXPECT_TRUE(copy == source);
    EXPECT_EQ(&copy.Nodes(), &source.Nodes()) << "the lists are never changed, so copies share them";
    EXPECT_EQ(&copy.Arcs(), &source.Arcs());
    // This compares two pointers, so it checks that the list is shared, not just that its contents
    // are equal.
    EXPECT_EQ(copy.Tutorial(), source.Tutorial());

    copy.SetWinCount(9);
    copy.SetMovesBestScore(1);
    EXPECT_EQ(source.WinCount(), 3);
    EXPECT_EQ(source.MovesBestScore(), 7);
    EXPECT_FALSE(copy == source);
}

TEST(LevelPack, DefaultsAndReplacingLevels)
{
    LevelPack pack;
    EXPECT_EQ(pack.AdCount(), 2);
    EXPECT_EQ(pack.CurrentLevelNum(), 0);
    EXPECT_EQ(pack.LockMaxLevel(), 0);
    EXPECT_TRUE(pack.Levels().empty());
    EXPECT_EQ(pack.PackInfo(), LevelPackInfo{});
    // The pack is empty, so index 0 is already out of range; SetLevel answers false and does not
    // grow the list.
    EXPECT_FALSE(pack.SetLevel(0, Sample(std::nullopt)));

    LevelPack filled(LevelPackInfo{"Title", "About", "3"}, 1, {Level(), Sample(std::nullopt)}, 0, 1);
    EXPECT_EQ(filled.PackInfo().Title, "Title");
    // The explicit 0 given to the constructor is kept; the default of 2 belongs to a pack built
    // without arguments.
    EXPECT_EQ(filled.AdCount(), 0);
    ASSERT_TRUE(filled.SetLevel(0, Sample(std::nullopt)));
    EXPECT_EQ(filled.Levels()[0].Name(), "First");
    filled.SetAdCount(5);
    filled.SetCurrentLevelNum(1);
    filled.SetLockMaxLevel(1);
    // PackInfo() on a pack that is not const gives access to the stored record, so this assignment
    // changes the pack itself.
    filled.PackInfo().Version = "4";
    EXPECT_EQ(filled.AdCount(), 5);
    EXPECT_EQ(filled.PackInfo().Version, "4");
}
