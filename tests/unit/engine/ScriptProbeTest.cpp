// What a scripted run asks the game: where a node is, whether the game is at rest, and the
// settling of work under way. The walks call functions that may add or remove entries while
// they run (a board that goes away takes its locator and check with it).

#include "engine/input/ScriptProbe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

using engine::ScriptProbe;

// The probe is reached through static calls without an instance, so an entry outlives the test
// that added it; each test here removes what it added.
TEST(ScriptProbe, TheNewestLocatorThatAnswersWinsAndARemovedOneNoLonger)
{
    const std::uint64_t old = ScriptProbe::AddNodeLocator(
        [](int x, int y) -> std::optional<engine::Vector2>
        {
            if (x == 1 && y == 1) return engine::Vector2{10.0f, 10.0f};
            return std::nullopt;
        });
    const std::uint64_t fresh = ScriptProbe::AddNodeLocator(
        [](int x, int) -> std::optional<engine::Vector2>
        {
            if (x == 1) return engine::Vector2{20.0f, 20.0f};
            return std::nullopt;
        });
    // Both locators answer (1, 1), and the newer one's 20 beats the older one's 10. At (1, 5) only
    // the newer one answers, as it ignores y.
    EXPECT_EQ(ScriptProbe::NodeScreenPosition(1, 1), (engine::Vector2{20.0f, 20.0f}));
    EXPECT_EQ(ScriptProbe::NodeScreenPosition(1, 5), (engine::Vector2{20.0f, 20.0f}));
    // When each locator returns nullopt, the probe's answer is empty too, not a default position.
    EXPECT_FALSE(ScriptProbe::NodeScreenPosition(2, 1).has_value());
    ScriptProbe::Remove(fresh);
    EXPECT_EQ(ScriptProbe::NodeScreenPosition(1, 1), (engine::Vector2{10.0f, 10.0f}));
    EXPECT_FALSE(ScriptProbe::NodeScreenPosition(1, 5).has_value());
    ScriptProbe::Remove(old);
    EXPECT_FALSE(ScriptProbe::NodeScreenPosition(1, 1).has_value());
}

TEST(ScriptProbe, ALocatorThatRemovesItselfHandsOnToTheOlderOnes)
{
    // Declared before the lambda, which captures it by reference: the id is known only once
    // AddNodeLocator has returned.
    std::uint64_t self = 0;
    const std::uint64_t old = ScriptProbe::AddNodeLocator(
        [](int, int) -> std::optional<engine::Vector2> {
            return engine::Vector2{1.0f, 2.0f};
        });
    self = ScriptProbe::AddNodeLocator(
        [&self](int, int) -> std::optional<engine::Vector2>
        {
            // The entry goes away while its own function is running, and the walk must still reach
            // the older locator after it.
            ScriptProbe::Remove(self);
            return std::nullopt;
        });
    EXPECT_EQ(ScriptProbe::NodeScreenPosition(0, 0), (engine::Vector2{1.0f, 2.0f}));
    ScriptProbe::Remove(old);
    EXPECT_FALSE(ScriptProbe::NodeScreenPosition(0, 0).has_value());
}

TEST(ScriptProbe, ChecksAreAskedInOrderEvenWhenOneRemovesItselfOrAddsAnother)
{
    // Holds only if no other test left a check behind that reports work.
    EXPECT_TRUE(ScriptProbe::IsIdle());
    std::vector<std::string> asked;
    std::vector<std::uint64_t> padding;
    std::uint64_t first = 0;
    std::uint64_t added = 0;
    first = ScriptProbe::AddIdleCheck(
        [&]() -> const char*
        {
            asked.push_back("first");
            ScriptProbe::Remove(first);
            // Many entries at once, so the list's storage moves while this check runs.
            for (int i = 0; i < 64; ++i)
                padding.push_back(ScriptProbe::AddSettle([] {}));
            // A check added during the walk is still asked in that same walk, after those already
            // waiting, hence "first", "second", "added".
            added = ScriptProbe::AddIdleCheck(
                [&]() -> const char*
                {
                    asked.push_back("added");
                    return "a save is written";
                });
            return nullptr;
        });
    const std::uint64_t second = ScriptProbe::AddIdleCheck(
        [&]() -> const char*
        {
            // A null return means this check sees no work, so the walk goes on; the first text
            // returned becomes the busy reason.
            asked.push_back("second");
            return nullptr;
        });

    EXPECT_STREQ(ScriptProbe::BusyReason(), "a save is written");
    EXPECT_EQ(asked, (std::vector<std::string>{"first", "second", "added"}));
    asked.clear();
    // IsIdle walks the same checks, and "first" is missing now because it removed itself during
    // the BusyReason call.
    EXPECT_FALSE(ScriptProbe::IsIdle());
    EXPECT_EQ(asked, (std::vector<std::string>{"second", "added"}));

    ScriptProbe::Remove(added);
    EXPECT_TRUE(ScriptProbe::IsIdle());
    ScriptProbe::Remove(second);
    // These ids belong to settle functions; Remove takes the ids of locators, checks and settle
    // functions alike.
    for (std::uint64_t id : padding)
        ScriptProbe::Remove(id);
}

TEST(ScriptProbe, SettleRunsEachSettleFunctionOnceAndSkipsOnesRemovedMeanwhile)
{
    int a = 0, b = 0, c = 0;
    std::uint64_t idB = 0;
    const std::uint64_t idA = ScriptProbe::AddSettle(
        [&]
        {
            ++a;
            // The first function runs before the second one's turn, so b stays 0, while the third
            // is still reached and c becomes 1.
            ScriptProbe::Remove(idB);
        });
    idB = ScriptProbe::AddSettle([&] { ++b; });
    const std::uint64_t idC = ScriptProbe::AddSettle([&] { ++c; });
    ScriptProbe::Settle();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 1);
    ScriptProbe::Remove(idA);
    ScriptProbe::Remove(idC);
    // All three entries are gone by now, so the counts must not move.
    ScriptProbe::Settle();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(c, 1);
}

} // namespace
