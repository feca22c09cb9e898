// Points, directions and their tables.

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "core/data/DirectionExtensions.h"
#include "core/data/Directions.h"
#include "core/data/Point.h"
#include "core/data/PointDir.h"
#include "core/data/SwipeDirection.h"

using namespace Core::Data;
using DE = DirectionExtensions;

namespace
{

// One row holds the answers expected from the lookups for one direction. The field rotated is the
// result of a single turn, and degrees is the angle that carries +x onto vector.
struct DirectionRow
{
    Direction dir;
    Direction opposite;
    Point step;
    Direction rotated;
    glm::vec3 vector;
    float degrees;
    glm::vec3 axis;
    const char* name;
};

// Single turns run counterclockwise: Up, Left, Down, Right and back to Up. Angles are measured
// from Right, which is 0. Each axis equals the vector crossed with +z: Up (0,1,0) gives (1,0,0),
// and Left (-1,0,0) gives (0,1,0). None maps to itself or to zeros.
const std::vector<DirectionRow> DirectionTable{
    {Direction::Up, Direction::Down, {0, 1}, Direction::Left, {0, 1, 0}, 90, {1, 0, 0}, "Up"},
    {Direction::Down, Direction::Up, {0, -1}, Direction::Right, {0, -1, 0}, 270, {-1, 0, 0}, "Down"},
    {Direction::Left, Direction::Right, {-1, 0}, Direction::Down, {-1, 0, 0}, 180, {0, 1, 0}, "Left"},
    {Direction::Right, Direction::Left, {1, 0}, Direction::Up, {1, 0, 0}, 0, {0, -1, 0}, "Right"},
    {Direction::None, Direction::None, {0, 0}, Direction::None, {0, 0, 0}, 0, {0, 0, 0}, "None"},
};

} // namespace

TEST(DirectionExtensions, TablesForEveryDirection)
{
    for (const auto& row : DirectionTable)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DE::Opposite(row.dir), row.opposite);
        EXPECT_EQ(DE::Opposite(DE::Opposite(row.dir)), row.dir);
        EXPECT_EQ(DE::ToPoint(row.dir), row.step);
        EXPECT_EQ(DE::Rotated(row.dir, 1), row.rotated);
        EXPECT_EQ(DE::Vector(row.dir), row.vector);
        EXPECT_EQ(DE::RotationDegrees(row.dir), row.degrees);
        EXPECT_EQ(DE::Axis(row.dir), row.axis);
        EXPECT_EQ(DE::ToString(row.dir), row.name);
        EXPECT_EQ(DE::Parse(row.name), row.dir);
        // The rotation turns a piece modelled along +x onto the direction.
        if (row.dir != Direction::None)
        {
            // For Up, 90 degrees carries (1,0,0) onto (0,1,0). The tolerance absorbs the rounding
            // of the rotation, while the table values above are compared exactly. None is left out
            // because a rotation keeps length and can't turn a unit vector into its zero vector.
            const glm::vec3 turned = DE::Rotation(row.dir) * glm::vec3(1, 0, 0);
            EXPECT_NEAR(turned.x, row.vector.x, 1e-5f);
            EXPECT_NEAR(turned.y, row.vector.y, 1e-5f);
            EXPECT_NEAR(turned.z, 0.0f, 1e-5f);
        }
    }
    // Parsing is case-sensitive. Unknown or empty text yields no value at all, which keeps it
    // distinct from the text "None", which parses to a real Direction.
    EXPECT_EQ(DE::Parse("up"), std::nullopt);
    EXPECT_EQ(DE::Parse(""), std::nullopt);
    // Values outside the enum, above or below its range, must fall back to None instead of
    // reaching past a table.
    EXPECT_EQ(DE::ToString(static_cast<Direction>(17)), "None");
    EXPECT_EQ(DE::Opposite(static_cast<Direction>(-3)), Direction::None);
}

TEST(DirectionExtensions, RotatedByTurnCount)
{
    struct Case
    {
        Direction dir;
        int turns;
        Direction expected;
    };
    // Turn counts work modulo 4, and negative ones go clockwise, so -1 equals 3. INT_MAX leaves
    // remainder 3, taking Down through Right and Up to Left. INT_MIN is a multiple of 4 and leaves
    // Down in place; it has no positive counterpart in int, so the count can't simply be negated
    // first. None stays None for any count.
    const Case cases[] = {
        {Direction::Up, 1, Direction::Left},         {Direction::Up, 2, Direction::Down},
        {Direction::Up, 3, Direction::Right},        {Direction::Up, 4, Direction::Up},
        {Direction::Up, -1, Direction::Right},       {Direction::Up, -2, Direction::Down},
        {Direction::Left, -1, Direction::Up},        {Direction::Right, 0, Direction::Right},
        {Direction::None, 3, Direction::None},       {Direction::None, -1, Direction::None},
        {Direction::Down, INT_MAX, Direction::Left}, {Direction::Down, INT_MIN, Direction::Down},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DE::Rotated(c.dir, c.turns), c.expected) << DE::ToString(c.dir) << " by " << c.turns;
}

TEST(DirectionExtensions, AxesAndSides)
{
    EXPECT_TRUE(DE::IsHorizontal(Direction::Left));
    EXPECT_TRUE(DE::IsHorizontal(Direction::Right));
    EXPECT_FALSE(DE::IsHorizontal(Direction::Up));
    EXPECT_FALSE(DE::IsHorizontal(Direction::None));
    EXPECT_TRUE(DE::IsVertical(Direction::Up));
    EXPECT_TRUE(DE::IsVertical(Direction::Down));
    EXPECT_FALSE(DE::IsVertical(Direction::Right));
    // Down and Left are the two directions whose step is negative; None belongs to neither side.
    EXPECT_TRUE(DE::IsDownLeft(Direction::Down));
    EXPECT_TRUE(DE::IsDownLeft(Direction::Left));
    EXPECT_FALSE(DE::IsDownLeft(Direction::Up));
    EXPECT_FALSE(DE::IsDownLeft(Direction::Right));
    EXPECT_FALSE(DE::IsDownLeft(Direction::None));
}

TEST(DirectionExtensions, SwipeFlagsPickLeftRightUpDownInThatOrder)
{
    using S = SwipeDirection;
    struct Case
    {
        S swipe;
        Direction expected;
    };
    // The first matching flag wins, so Left with Up gives Left, and Up with Down gives Up. UpLeft
    // alone gives None although Left | Up gives Left, so the diagonal values are flags of their
    // own, not unions of the straight ones. A diagonal flag beside a straight one is ignored.
    const Case cases[] = {
        {S::Left, Direction::Left},
        {S::Right, Direction::Right},
        {S::Up, Direction::Up},
        {S::Down, Direction::Down},
        {S::Left | S::Up, Direction::Left},
        {S::Right | S::Down, Direction::Right},
        {S::Up | S::Down, Direction::Up},
        {S::Down | S::DownLeft, Direction::Down},
        {S::UpLeft, Direction::None},
        {S::Diagonal, Direction::None},
        {S::None, Direction::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DE::ToDirection(c.swipe), c.expected) << static_cast<unsigned>(c.swipe);
}

TEST(Directions, ListOrderAndPerpendiculars)
{
    const std::vector<Direction> expected{Direction::Up, Direction::Down, Direction::Left, Direction::Right};
    EXPECT_EQ(Directions::All(), expected);
    // Every call gives a fresh list the caller may change: a list, not a reference to a shared one.
    static_assert(std::is_same_v<decltype(Directions::All()), std::vector<Direction>>);

    // Each pair keeps the relative order of the full list, Left before Right and Up before Down.
    // None still yields two entries. The extra parentheses keep the commas inside the braces from
    // splitting the macro's arguments.
    EXPECT_EQ(Directions::Orthagonal(Direction::Up), (std::vector{Direction::Left, Direction::Right}));
    EXPECT_EQ(Directions::Orthagonal(Direction::Right), (std::vector{Direction::Up, Direction::Down}));
    EXPECT_EQ(Directions::Orthagonal(Direction::None), (std::vector{Direction::None, Direction::None}));
}

TEST(Point, DirectionOfAPoint)
{
    struct Case
    {
        Point p;
        Direction dir;
        bool isDirection;
    };
    // A point counts as a direction when at least one coordinate is zero, whatever its length. The
    // origin therefore passes IsDirection yet its direction is None, so callers can't take a true
    // result to mean a real direction. INT_MIN has no positive counterpart in int, so the answer
    // has to come from the sign and not from an absolute value.
    const Case cases[] = {
        {{2, 0}, Direction::Right, true},      {{0, -7}, Direction::Down, true},
        {{-3, 0}, Direction::Left, true},      {{0, 9}, Direction::Up, true},
        {{3, 4}, Direction::None, false},      {{0, 0}, Direction::None, true},
        {{INT_MIN, 0}, Direction::Left, true},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.p.ToDirection(), c.dir) << c.p.ToString();
        EXPECT_EQ(c.p.IsDirection(), c.isDirection) << c.p.ToString();
    }
    EXPECT_EQ(Point(-5, 7).Sign(), Point(-1, 1));
    EXPECT_EQ(Point(0, -2).Sign(), Point(0, -1));
}

TEST(Point, ArithmeticNextAndAbs)
{
    EXPECT_EQ(Point(1, 2) + Point(3, -4), Point(4, -2));
    EXPECT_EQ(Point(1, 2) - Point(3, -4), Point(-2, 6));
    EXPECT_EQ(Point(1, -2) * 3, Point(3, -6));
    EXPECT_EQ(3 * Point(1, -2), Point(3, -6));
    EXPECT_EQ(Point::Abs(Point(-3, 4)), Point(3, 4));

    // A length of zero returns the start, whatever the direction.
    EXPECT_EQ(Point::Next(Point(2, 3), 0, Direction::Left), Point(2, 3));
    // Point plus length times the unit step.
    EXPECT_EQ(Point::Next(Point(2, 3), 2, Direction::Down), Point(2, 1));
    EXPECT_EQ(Point(2, 3).Next(4, Direction::Right), Point(6, 3));
    // None has a zero step, so four of them go nowhere.
    EXPECT_EQ(Point(2, 3).Next(4, Direction::None), Point(2, 3));

    // Coordinates from a file may sit at the ends of the range: arithmetic wraps, never traps.
    EXPECT_EQ(Point(INT_MAX, 0) + Point::Right, Point(INT_MIN, 0));
    // Overflow of plain int is undefined in C++, so the operators must compute in a way that
    // defines the wrap, such as through unsigned values.
    EXPECT_EQ(Point(INT_MIN, 0) - Point::Right, Point(INT_MAX, 0));
}

TEST(Point, Boundary)
{
    // The boundary is the largest minus the smallest coordinate on each axis, not a count of
    // cells. No points and a single point both give zero, wherever that point lies.
    EXPECT_EQ(Point::Boundary({}), Point(0, 0));
    const std::vector<Point> one{{5, -2}};
    EXPECT_EQ(Point::Boundary(one), Point(0, 0));
    const std::vector<Point> row{{0, 0}, {1, 0}, {2, 0}};
    EXPECT_EQ(Point::Boundary(row), Point(2, 0));
    const std::vector<Point> mixed{{3, 1}, {-2, 4}, {0, -1}};
    // x runs from -2 to 3 and y from -1 to 4, so both extents are 5.
    EXPECT_EQ(Point::Boundary(mixed), Point(5, 5));
    // An extent wider than the integer range is clamped, not wrapped negative.
    const std::vector<Point> huge{{INT_MIN, 0}, {INT_MAX, 1}};
    // The true width is 2^32 - 1, which int can't hold; the height of 1 is unaffected because each
    // axis is clamped separately.
    EXPECT_EQ(Point::Boundary(huge), Point(INT_MAX, 1));
}

TEST(Point, RoundHalvesToEven)
{
    // Ties go to the even neighbour: 0.5 falls to 0 while 1.5 rises to 2, and below, -2.5 goes to
    // -2.
    EXPECT_EQ(Point::Round({0.5f, 1.5f}), Point(0, 2));
    EXPECT_EQ(Point::Round({-2.5f, 2.4f}), Point(-2, 2));
    EXPECT_EQ(Point::Round({-0.6f, 2.5f}), Point(-1, 2));
    // Converting NaN or an out-of-range float to int is undefined, so both must be caught before
    // the cast. NaN becomes 0, and values too large or too small stop at the ends of int.
    EXPECT_EQ(Point::Round({std::nanf(""), 1e12f}), Point(0, INT_MAX));
    EXPECT_EQ(Point::Round({-1e12f, -std::numeric_limits<float>::infinity()}), Point(INT_MIN, INT_MIN));
    EXPECT_EQ(Point(3, -4).ToVector3(), glm::vec3(3, -4, 0));
    EXPECT_EQ(Point(3, -4).ToVector2(), glm::vec2(3, -4));
}

TEST(Point, TextFormsAndHashes)
{
    EXPECT_EQ(Point(3, -1).ToString(), "(3,-1)");
    EXPECT_EQ(PointDir(Point(0, 2), Direction::Up).ToString(), "{(0,2), Up}");
    EXPECT_EQ(PointDir(Point(-1, 0), Direction::None).ToString(), "{(-1,0), None}");

    // 3 * 397 is 1191, and flipping its bit of value 4 gives 1187, the number std::hash must
    // return below.
    EXPECT_EQ(Point(3, 4).GetHashCode(), (3 * 397) ^ 4);
    // The point's hash is folded in the same way with the direction, where Up counts as 1: 1187 *
    // 397 is 471239, and the last step makes it 471238.
    EXPECT_EQ(PointDir(Point(3, 4), Direction::Up).GetHashCode(), (((3 * 397) ^ 4) * 397) ^ 1);
    // 32-bit wrapping: (2^31 - 1) * 397 is 2^31 - 397 modulo 2^32.
    EXPECT_EQ(Point(INT_MAX, 0).GetHashCode(), INT_MAX - 396);
    EXPECT_EQ(std::hash<Point>{}(Point(3, 4)), static_cast<std::size_t>(1187));

    // Only the direction flips; the point stays. Equality compares both parts, as the next check
    // shows.
    EXPECT_EQ(PointDir(Point(1, 2), Direction::Left).Opposite(), PointDir(Point(1, 2), Direction::Right));
    EXPECT_NE(PointDir(Point(1, 2), Direction::Left), PointDir(Point(1, 2), Direction::Right));
}
