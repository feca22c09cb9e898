/*
 * Checks the MyTools helpers by their visible results: text and path formatting, plane geometry,
 * list queries, random draws, local time and work on scene objects. The deterministic helpers
 * mostly run through tables of inputs and expected values, while the random ones are held to
 * bounds and distinctness over many draws. The scene tests make an engine::Engine before calling a
 * helper, and effects that need time are checked only after Frame or Run has advanced it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/render/TextLabel.h"
#include "infra/tools/MyTools.h"

TEST(MyToolsText, TimeFormats)
{
    struct Case
    {
        float seconds;
        const char* hour;
        const char* minuteSecond;
        const char* minutes;
    };
    // The hour form carries minutes into hours, while the other two let minutes run on: 6000 s is
    // "01:40:00" but also "100 : 00" and "100". Fractions are cut, not rounded (59.9 reads 59), a
    // negative time reads as zero, and two digits are a minimum width, not a limit.
    const Case cases[] = {
        {0.0f, "00:00:00", "00 : 00", "00"},           {59.9f, "00:00:59", "00 : 59", "00"},
        {61.0f, "00:01:01", "01 : 01", "01"},          {3599.0f, "00:59:59", "59 : 59", "59"},
        {3600.0f, "01:00:00", "60 : 00", "60"},        {6000.0f, "01:40:00", "100 : 00", "100"},
        {360000.0f, "100:00:00", "6000 : 00", "6000"}, {-5.0f, "00:00:00", "00 : 00", "00"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(MyTools::GetTimeHour(c.seconds), c.hour) << c.seconds;
        EXPECT_EQ(MyTools::GetTime(c.seconds), c.minuteSecond) << c.seconds;
        EXPECT_EQ(MyTools::GetTimeMinute(c.seconds), c.minutes) << c.seconds;
    }
}

TEST(MyToolsText, DescribeTextAndPaths)
{
    struct Case
    {
        const char* des;
        const char* result;
    };
    // The result is the text before the opening brace, the value, then the text up to the next
    // closing brace: "a{0}b}c}d" keeps "b" but loses "c" and "d". An unclosed brace swallows the
    // rest of the text.
    const Case cases[] = {
        {"还剩{0}次", "还剩3次"}, {"no braces", "no braces"},        {"{0}", "3"},
        {"a{0}b}c}d", "a3b"},     {"open {without close", "open 3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MyTools::HandleDescribeText(c.des, "3"), c.result) << c.des;

    // Starts capturing here so that the log holds nothing but what the path helpers write.
    engine::LogCapture log;
    // Quotes are dropped wherever they stand: this input has one at each end and one in the
    // middle.
    EXPECT_EQ(MyTools::FormatPath("\"Levels/\"Beginner\""), "Levels/Beginner");
    EXPECT_EQ(MyTools::FormatPath(42), "42");
    // Has to come before the empty path, which is the one input here that logs an error.
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(MyTools::FormatPath(""), "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "path format 异常！"));

    // What precedes "Assets" is cut off and backslashes become slashes; a path without that folder
    // only has its slashes changed.
    EXPECT_EQ(MyTools::AbsoluteToRelativePath("C:\\Game\\Assets\\Jsons\\A.json"), "Assets/Jsons/A.json");
    EXPECT_EQ(MyTools::AbsoluteToRelativePath("/home/game/Assets/x"), "Assets/x");
    EXPECT_EQ(MyTools::AbsoluteToRelativePath("no\\root"), "no/root");
    // Relative paths resolve against the working directory, so the expected values are built from
    // it instead of being fixed texts.
    const std::string here = std::filesystem::current_path().lexically_normal().string();
    EXPECT_EQ(MyTools::RelativeToAbsolutePath("a/../b"), (std::filesystem::path(here) / "b").string());
    EXPECT_EQ(MyTools::RelativeToAbsolutePath("a/./c//d"),
              (std::filesystem::path(here) / "a" / "c" / "d").string());
    // An absolute path ignores the working directory but still has its ".." resolved.
    EXPECT_EQ(MyTools::RelativeToAbsolutePath("/x/y/../z"), "/x/z");
}

TEST(MyToolsText, VerticalTextReadsTopToBottomFromTheRightColumn)
{
    // Fills the empty cells of a short last column. Each Chinese character below takes three bytes
    // in UTF-8, so the expected text comes out only if columns are cut by character, not by byte.
    const std::string gap(MyTools::CrowTextGap);
    // 你好世界再 in columns of two: column 1 = 你好, column 2 = 世界, column 3 = 再 + gap.
    EXPECT_EQ(MyTools::GetCrowText("你好世界再", 2), "再世你\r\n" + gap + "界好");
    // One full column gives one character per row; rows are joined by "\r\n" with none after the
    // last, and no gap is needed.
    EXPECT_EQ(MyTools::GetCrowText("abc", 3), "a\r\nb\r\nc");
    // A column height of zero leaves the text as it was.
    EXPECT_EQ(MyTools::GetCrowText("abc", 0), "abc");
    EXPECT_EQ(MyTools::GetCrowText("", 4), "");
}

TEST(MyToolsGeometry, AnglesAndRectangles)
{
    const engine::Vector3 o{1.0f, 1.0f, 0.0f};
    struct Angle
    {
        engine::Vector3 to;
        float degrees;
    };
    // Angles run counterclockwise from straight up: left is 90, down 180, right 270, up-left 45.
    // Straight up gives 360, not 0, and so does a target that differs only in z, where there is no
    // direction in the plane.
    const Angle angles[] = {{{1, 2, 0}, 360.0f}, {{0, 1, 0}, 90.0f}, {{1, 0, 0}, 180.0f},
                            {{2, 1, 0}, 270.0f}, {{0, 2, 0}, 45.0f}, {{2, 2, 0}, 315.0f},
                            {{1, 1, 5}, 360.0f}};
    for (const auto& a : angles)
        EXPECT_NEAR(MyTools::GetAngle(o, a.to), a.degrees, 1e-4f);

    // The sign tells the side: a turn from +x to +y is positive, and one from +x to -y is
    // negative.
    EXPECT_FLOAT_EQ(MyTools::GetCross({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 1.0f);
    EXPECT_FLOAT_EQ(MyTools::GetCross({0, 0, 0}, {1, 0, 0}, {0, -1, 0}), -1.0f);

    // A rectangle 4 wide and 2 high around (1, 1): x in [-1, 3], y in [0, 2].
    struct Point
    {
        engine::Vector3 p;
        bool inside;
    };
    // Points on an edge or corner count as inside, and z plays no part: {3, 2, 9} is a corner at
    // another depth.
    const Point points[] = {{{1, 1, 0}, true},       {{-1, 0, 0}, true},    {{3, 2, 9}, true},
                            {{2.9f, 1.9f, 0}, true}, {{3.1f, 1, 0}, false}, {{1, 2.1f, 0}, false},
                            {{-1.1f, 1, 0}, false},  {{1, -0.1f, 0}, false}};
    for (const auto& pt : points)
    {
        // The height is passed before the width. Swapped, x would reach only from 0 to 2 and the
        // corner {3, 2, 9} would fall outside.
        EXPECT_EQ(MyTools::InRect(o, 2.0f, 4.0f, pt.p), pt.inside) << pt.p.x << "," << pt.p.y;
    }
}

TEST(MyToolsLists, ContainsEqualAndEmpty)
{
    const std::vector<int> v{4, 5, 6};
    // The third argument acts as an index: 6 is in the list, yet it is found with 2 and not with
    // 1. An index outside the list gives false.
    EXPECT_TRUE(MyTools::IsContains(v, 5, 1));
    EXPECT_FALSE(MyTools::IsContains(v, 6, 1));
    EXPECT_TRUE(MyTools::IsContains(v, 6, 2));
    EXPECT_FALSE(MyTools::IsContains(v, 4, 3));
    EXPECT_FALSE(MyTools::IsContains(v, 4, -1));

    // Order does not matter, but the sizes and the elements must match.
    EXPECT_TRUE(MyTools::EqualList(v, {6, 4, 5}));
    EXPECT_FALSE(MyTools::EqualList(v, {6, 4}));
    EXPECT_FALSE(MyTools::EqualList(v, {6, 4, 7}));

    std::vector<int> empty;
    // The element type is spelled out because nullptr gives the compiler nothing to deduce it
    // from.
    EXPECT_TRUE(MyTools::ListIsNullOrEmpty<int>(nullptr));
    EXPECT_TRUE(MyTools::ListIsNullOrEmpty(&empty));
    EXPECT_FALSE(MyTools::ListIsNullOrEmpty(&v));
    EXPECT_TRUE(MyTools::ListIsNullOrEmpty(std::optional<std::vector<int>>{}));
}

TEST(MyToolsRandom, RangesAndDistinctDraws)
{
    std::set<float> percents;
    for (int i = 0; i < 2000; ++i)
    {
        float p = MyTools::GetRandomPercent();
        ASSERT_GE(p, 0.0f);
        ASSERT_LE(p, 1.0f);
        percents.insert(p);
        int r = MyTools::RandomInt(3, 6);
        // The integer range leaves out its upper bound, so 3 to 6 yields 3, 4 or 5; the float
        // range below may include it.
        ASSERT_TRUE(r >= 3 && r < 6);
        int offset = MyTools::RandomOffset();
        ASSERT_TRUE(offset >= 1 && offset < 20);
        float f = MyTools::RandomFloat(-1.0f, 1.0f);
        ASSERT_TRUE(f >= -1.0f && f <= 1.0f);
    }
    // Bounds alone would pass for a constant, so the draws must also spread over many different
    // values.
    EXPECT_GT(percents.size(), 90u);
    // An empty range returns its bound.
    EXPECT_EQ(MyTools::RandomInt(5, 5), 5);

    for (int round = 0; round < 50; ++round)
    {
        auto draw = MyTools::GetRandomNoRepeatArray(10, 20, 6);
        ASSERT_EQ(draw.size(), 6u);
        // A set drops repeats, so six elements left means six different draws.
        ASSERT_EQ(std::set<int>(draw.begin(), draw.end()).size(), 6u);
        ASSERT_TRUE(std::all_of(draw.begin(), draw.end(), [](int x) { return x >= 10 && x < 20; }));
    }
    // Fewer numbers in the range than asked for: every one of them, once (never a hang).
    auto all = MyTools::GetRandomNoRepeatArray(5, 8, 6);
    // The draw comes in random order, so it is sorted before the comparison.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int>{5, 6, 7}));
    // Number not below maxNum: positions minNum..maxNum-1 hold their own index.
    EXPECT_EQ(MyTools::GetRandomNoRepeatArray(1, 4, 5), (std::vector<int>{0, 1, 2, 3, 0}));
    // The length follows the requested 5; slots 0 and 1, below the minimum, and slot 4, at the
    // maximum, stay 0.
    EXPECT_EQ(MyTools::GetRandomNoRepeatArray(2, 4, 5), (std::vector<int>{0, 0, 2, 3, 0}));
    EXPECT_TRUE(MyTools::GetRandomNoRepeatArray(0, 5, -1).empty());
}

TEST(MyToolsDates, LocalTimeRoundTrips)
{
    const std::int64_t stamp = 1700000000; // 2023-11-14
    std::tm local = MyTools::UnixToDataTime(stamp);
    // The local fields depend on the machine's time zone, so only the way there and back is
    // compared.
    EXPECT_EQ(MyTools::DataTimeToUnix(local), stamp);
    // The fraction .75 is lost on the way back to whole seconds.
    EXPECT_EQ(MyTools::ConvertDateTimeInt(MyTools::GetDateTime(1700000000.75)), 1700000000);
    std::int64_t toMidnight = MyTools::GetMorrrowLerpTimes(stamp);
    EXPECT_GT(toMidnight, 0);
    // A local day lasts 25 hours when clocks are set back, so 24 would be too tight a bound.
    EXPECT_LE(toMidnight, 25 * 3600);
    std::tm midnight = MyTools::UnixToDataTime(stamp + toMidnight);
    EXPECT_EQ(midnight.tm_hour, 0);
    EXPECT_EQ(midnight.tm_min, 0);
    EXPECT_EQ(midnight.tm_sec, 0);
}

namespace
{
struct Marker : engine::Component
{
};
} // namespace

TEST(MyToolsScene, ParentingComponentsAndPositions)
{
    engine::Engine eng;
    auto& scene = eng.GetScene();
    auto& parent = scene.CreateGameObject("Parent");
    parent.GetTransform().SetPosition({5, 0, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    // Stands in first place beforehand, so that index 0 for the child proves it was put in front
    // and not appended.
    scene.CreateGameObject("Sibling", &parent.GetTransform());
    auto& child = scene.CreateGameObject("Child");
    child.GetTransform().SetPosition({1, 2, 3});
    child.GetTransform().SetLocalScale({3, 3, 3});
    child.GetTransform().SetLocalEulerAngles({0, 90, 0});

    MyTools::SetParent(&child.GetTransform(), &parent.GetTransform(), true);
    EXPECT_EQ(child.GetTransform().Parent(), &parent.GetTransform());
    EXPECT_EQ(child.GetTransform().GetSiblingIndex(), 0);
    // The child's own position and scale are reset, not converted, which puts it exactly at the
    // parent's world position.
    EXPECT_EQ(child.GetTransform().LocalPosition(), engine::Vectors::Zero);
    EXPECT_EQ(child.GetTransform().LocalScale(), engine::Vectors::One);
    EXPECT_EQ(child.GetTransform().Position(), (engine::Vector3{5, 0, 0}));

    auto& other = scene.CreateGameObject("Other");
    other.GetTransform().SetLocalScale({3, 3, 3});
    MyTools::SetParentKeepScale(&other.GetTransform(), &parent.GetTransform());
    EXPECT_EQ(other.GetTransform().LocalScale(), (engine::Vector3{3, 3, 3}));
    // Appended last, behind the child at 0 and the sibling at 1.
    EXPECT_EQ(other.GetTransform().GetSiblingIndex(), 2);

    // The height is a world one: under a parent scaled by 2, a local y of 7 would end up at 14.
    MyTools::positionY(&other.GetTransform(), 7.0f);
    EXPECT_EQ(other.GetTransform().Position(), (engine::Vector3{5, 7, 0}));

    // The object has no Marker yet, so this call adds one, and the next call returns the same one
    // instead of adding a second.
    Marker* first = MyTools::GetComponent<Marker>(&other);
    EXPECT_EQ(MyTools::GetComponent<Marker>(&other), first);
    EXPECT_EQ(other.GetComponents<Marker>().size(), 1u);
    MyTools::DeleteComponent<Marker>(&other);
    // The component is looked for only after a frame has passed, which gives the removal time to
    // take effect.
    eng.Frame(0.02f);
    EXPECT_EQ(other.GetComponent<Marker>(), nullptr);

    engine::Transform* fresh = MyTools::NewTransform("Fresh");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetGameObject().Name(), "Fresh");
    EXPECT_EQ(fresh->Parent(), nullptr);
    EXPECT_FLOAT_EQ(MyTools::GetAngle(&parent.GetTransform(), fresh), 90.0f); // the origin lies to the left
}

TEST(MyToolsScene, TextIsRevealedOverTime)
{
    engine::Engine eng;
    auto& label = eng.GetScene().CreateGameObject("Label").AddComponent<engine::TextLabel>("");
    std::vector<std::string> shown;
    int finished = 0;
    MyTools::DOText(
        &label, "abcd", 0.4f, [&] { ++finished; }, [&](std::string s) { shown.push_back(std::move(s)); });
    // 40 frames of 0.02 s make 0.8 s, twice the reveal time, so a second finish call would be
    // counted too.
    eng.Run(40, 0.02f);
    EXPECT_EQ(label.Text, "abcd");
    EXPECT_EQ(finished, 1);
    // Stops the test here if nothing was shown, because back() on an empty vector is undefined.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "abcd");
}
