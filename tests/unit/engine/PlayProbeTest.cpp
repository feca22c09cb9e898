// The board in play and the level list as a look from outside sees them (the web page's test
// hook reports them).

#include "engine/input/PlayProbe.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

using engine::PlayBoard;
using engine::PlayList;
using engine::PlayProbe;

// Reporters are asked from the newest to the oldest, and the first that returns a board answers.
// The registry is static and outlives a test, so each test has to remove what it added or the
// checks for an empty registry elsewhere would fail.
TEST(PlayProbe, TheNewestReporterWithABoardAnswersAndARemovedOneNoLonger)
{
    EXPECT_FALSE(PlayProbe::BoardInPlay()) << "nothing registered: no board in play";
    // An empty function is not registered and gets id 0.
    EXPECT_EQ(PlayProbe::AddBoardReporter({}), 0u);

    const auto list = PlayProbe::AddBoardReporter([] { return PlayBoard{3, {{0, 0}, {2, 0}}}; });
    bool listMode = true; // the newer board takes no swipes while the list is up
    // The reporter captures listMode by reference and is asked anew on each call, so flipping the
    // flag changes the answer without registering again.
    const auto board = PlayProbe::AddBoardReporter(
        [&]() -> std::optional<PlayBoard>
        {
            if (listMode) return std::nullopt;
            return PlayBoard{4, {{1, 1}}};
        });

    ASSERT_TRUE(PlayProbe::BoardInPlay());
    EXPECT_EQ(PlayProbe::BoardInPlay()->Level, 3) << "the newer reporter has no board";
    listMode = false;
    EXPECT_EQ(PlayProbe::BoardInPlay()->Level, 4);
    ASSERT_EQ(PlayProbe::BoardInPlay()->Nodes.size(), 1u);
    EXPECT_EQ(PlayProbe::BoardInPlay()->Nodes[0], (Core::Data::Point{1, 1}));

    PlayProbe::Remove(board);
    // With the newer reporter gone, the older one answers again with level 3.
    EXPECT_EQ(PlayProbe::BoardInPlay()->Level, 3);
    PlayProbe::Remove(list);
    EXPECT_FALSE(PlayProbe::BoardInPlay());
}

// The reporter removes itself from inside its own call, so the registry must survive a change
// while it walks over it. The id is captured by reference because it is known only after
// AddBoardReporter returns.
TEST(PlayProbe, AReporterMayRemoveItselfWhileAsked)
{
    std::uint64_t self = 0;
    self = PlayProbe::AddBoardReporter(
        [&]() -> std::optional<PlayBoard>
        {
            PlayProbe::Remove(self);
            return std::nullopt;
        });
    EXPECT_FALSE(PlayProbe::BoardInPlay());
    EXPECT_FALSE(PlayProbe::BoardInPlay());
}

TEST(PlayProbe, TheListIsReportedApartFromTheBoardAndRemovedByItsOwnId)
{
    EXPECT_FALSE(PlayProbe::ListShown()) << "nothing registered: no list shown";
    EXPECT_EQ(PlayProbe::AddListReporter({}), 0u);

    bool shown = false;
    const auto list = PlayProbe::AddListReporter(
        [&]() -> std::optional<PlayList>
        {
            if (!shown) return std::nullopt;
            return PlayList{5, 2};
        });
    const auto board = PlayProbe::AddBoardReporter([] { return PlayBoard{1, {{0, 0}}}; });
    // Remove takes an id without saying which kind it belongs to, so a board and a list must never
    // have the same one.
    EXPECT_NE(list, board) << "the ids are shared between the kinds";
    EXPECT_FALSE(PlayProbe::ListShown()) << "play mode: the list answers nothing";
    shown = true;
    ASSERT_TRUE(PlayProbe::ListShown());
    EXPECT_EQ(PlayProbe::ListShown()->Level, 5);
    EXPECT_EQ(PlayProbe::ListShown()->LastUnlocked, 2);

    PlayProbe::Remove(board);
    EXPECT_TRUE(PlayProbe::ListShown()) << "removing the board leaves the list";
    EXPECT_FALSE(PlayProbe::BoardInPlay());
    PlayProbe::Remove(list);
    EXPECT_FALSE(PlayProbe::ListShown());
}

} // namespace
