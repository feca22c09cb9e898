// The YAML level-pack format: what each text reads as, what makes a pack unreadable, what the
// writer leaves out, and that whatever is written reads back to the same records.

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelFileTestSupport.h"
#include "core/format/LevelParser.h"

using Core::Data::Direction;
using Core::Data::Point;
using Core::Data::PointDir;
using Core::Game::Level;
using Core::Game::LevelPack;
using Core::Game::LevelPackInfo;
using Core::Game::LevelParser;

namespace
{

// Uses EXPECT because ASSERT cannot leave a function that returns a value. A text that fails to
// read is recorded with its error, and the caller goes on with an empty pack.
LevelPack Read(const std::string& text)
{
    auto result = LevelParser::DeserializeLevelPack(text);
    EXPECT_TRUE(result) << result.Error() << "\n" << text;
    return result ? *result : LevelPack();
}

// The result refers into the pack, so the pack must outlive it. With no levels the static fallback
// keeps the reference valid after the expectation has failed; with several, the first is still
// returned.
const Level& Only(const LevelPack& pack)
{
    static const Level none;
    EXPECT_EQ(pack.Levels().size(), 1u);
    return pack.Levels().empty() ? none : pack.Levels().front();
}

// One text and the checks on its pack. An ASSERT inside Check returns from that lambda alone, so a
// failing case does not keep the later ones from running.
struct ReadCase
{
    const char* Name;
    const char* Text;
    std::function<void(const LevelPack&)> Check;
};

const char* const Example = R"(info:
  title: Example
  version: 1
levels:
- name: First
  nodes: [[0, 0], [2, 0], [2, 2], [0, 2]]
  arcs:
  - parent: [0, 0]
    direction: Right
  startNode: [0, 0]
  finalNode: [2, 2]
adCount: 2
)";

TEST(LevelFileReading, TextsReadAsRecords)
{
    const std::vector<ReadCase> cases = {
        {"the example pack", Example,
         [](const LevelPack& p)
         {
             EXPECT_EQ(p.PackInfo().Title, "Example");
             // The file has a bare 1 here, which YAML would resolve to a number; the version is
             // text, so the scalar is taken as written.
             EXPECT_EQ(p.PackInfo().Version, "1");
             EXPECT_EQ(p.PackInfo().Description, "");
             EXPECT_EQ(p.AdCount(), 2);
             EXPECT_EQ(p.CurrentLevelNum(), 0);
             EXPECT_EQ(p.LockMaxLevel(), 0);
             const Level& l = Only(p);
             EXPECT_EQ(l.Name(), "First");
             EXPECT_EQ(l.Nodes(), (std::vector<Point>{{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
             EXPECT_EQ(l.Arcs(), (std::vector<PointDir>{{{0, 0}, Direction::Right}}));
             EXPECT_EQ(l.StartNode(), Point(0, 0));
             EXPECT_EQ(l.FinalNode(), Point(2, 2));
             EXPECT_EQ(l.StartPull(), Direction::None);
             EXPECT_EQ(l.Tutorial(), nullptr);
             EXPECT_EQ(l.Moves(), 0);
             EXPECT_EQ(l.WinCount(), 0);
         }},
        {"absent start and final fall back to the first and last node",
         "levels: [{nodes: [[0,0],[2,0],[2,3]], arcs: []}]",
         [](const LevelPack& p)
         {
             // The node list is (0,0), (2,0), (2,3), so its two ends become start and final, and
             // the middle node plays no part.
             EXPECT_EQ(Only(p).StartNode(), Point(0, 0));
             EXPECT_EQ(Only(p).FinalNode(), Point(2, 3));
         }},
        {"an arc may be named from its upper end",
         "levels: [{nodes: [[2,0],[2,3]], arcs: [{parent: [2,3], direction: Down}]}]",
         [](const LevelPack& p) {
             // The arc keeps the parent and direction it was written with; the reader does not
             // turn it round to start at (2,0).
             EXPECT_EQ(Only(p).Arcs(), (std::vector<PointDir>{{{2, 3}, Direction::Down}}));
         }},
        {"further numbers of an array are ignored",
         "levels: [{nodes: [[3,4,99],[5,6]], arcs: [], startNode: [5,6,7]}]",
         [](const LevelPack& p)
         {
             // Of [3,4,99] the first two numbers make the point (3,4). The same rule holds for
             // startNode, where [5,6,7] gives (5,6).
             EXPECT_EQ(Only(p).Nodes().front(), Point(3, 4));
             EXPECT_EQ(Only(p).StartNode(), Point(5, 6));
         }},
        {"missing numbers read as 0", "levels: [{nodes: [[0,0],[1,0]], arcs: []}]",
         [](const LevelPack& p)
         {
             EXPECT_EQ(p.AdCount(), 0);
             EXPECT_EQ(p.LockMaxLevel(), 0);
             EXPECT_EQ(Only(p).TimeElapsed(), 0.0);
             EXPECT_EQ(Only(p).MovesBestScore(), 0);
         }},
        {"unknown keys at every level are ignored",
         "extra: 1\ninfo: {title: T, colour: red}\nlevels:\n- nodes: [[0,0],[1,0]]\n  arcs: [{parent: [0,0], "
         "direction: Right, weight: [1, 2]}]\n  Nodes: not-this-one\n  hint: {a: [b]}\nfuture: {x: [1, {y: "
         "2}]}\n",
         [](const LevelPack& p)
         {
             // The capitalised Nodes key shows that keys are matched by case: taken for nodes, its
             // plain text would make the level unreadable, since nodes must be a list. Unknown
             // keys inside an arc, such as weight, are skipped as well.
             EXPECT_EQ(p.PackInfo().Title, "T");
             EXPECT_EQ(Only(p).Nodes().size(), 2u);
             EXPECT_EQ(Only(p).Arcs().size(), 1u);
         }},
        {"no tutorial stays none, an empty one stays an empty list",
         "levels: [{nodes: [[0,0],[1,0]], arcs: []}, {nodes: [[0,0],[1,0]], arcs: [], tutorial: []}, "
         "{nodes: [[0,0],[1,0]], arcs: [], tutorial: ~}]",
         [](const LevelPack& p)
         {
             // An ASSERT, because the lines below index up to the third level.
             ASSERT_EQ(p.Levels().size(), 3u);
             EXPECT_EQ(p.Levels()[0].Tutorial(), nullptr);
             // A null pointer means no tutorial, and a pointer to an empty vector means one
             // without steps. The two must stay apart, while an explicit null (~) counts as
             // absent.
             ASSERT_NE(p.Levels()[1].Tutorial(), nullptr);
             EXPECT_TRUE(p.Levels()[1].Tutorial()->empty());
             EXPECT_EQ(p.Levels()[2].Tutorial(), nullptr);
         }},
        {"a level's number is its position",
         "levels: [{nodes: [[0,0]], arcs: []}, {nodes: [[0,0]], arcs: []}, {nodes: [[0,0]], arcs: []}]",
         [](const LevelPack& p)
         {
             ASSERT_EQ(p.Levels().size(), 3u);
             // Numbers count from 0, so the third level has number 2. The reader takes this from
             // the order in the list, not from a key.
             EXPECT_EQ(p.Levels()[2].Number(), 2);
         }},
        {"progress and extremes of the number ranges",
         "currentLevel: -2147483648\nlockMaxLevel: 2147483647\nadCount: +7\nlevels:\n- nodes: [[-2147483648, "
         "2147483647]]\n"
         "  arcs: []\n  startNode: [0, 0]\n  moves: 9223372036854775807\n  movesBestScore: "
         "-9223372036854775808\n"
         "  timeElapsed: 12.25\n  winCount: 3\n  startPull: Left\n  tutorial: [{parent: [1, 2], direction: "
         "Up}]\n",
         [](const LevelPack& p)
         {
             // The limits themselves must be accepted; the table of bad texts has the values one
             // past the upper ones. A leading plus sign, as in +7, is accepted too.
             EXPECT_EQ(p.CurrentLevelNum(), std::numeric_limits<std::int32_t>::min());
             EXPECT_EQ(p.LockMaxLevel(), std::numeric_limits<std::int32_t>::max());
             EXPECT_EQ(p.AdCount(), 7);
             const Level& l = Only(p);
             // The start node (0,0) is not in this node list, and the level still reads: the
             // reader does not demand that it be one of the nodes.
             EXPECT_EQ(l.Nodes().front(), Point(std::numeric_limits<std::int32_t>::min(),
                                                std::numeric_limits<std::int32_t>::max()));
             EXPECT_EQ(l.Moves(), std::numeric_limits<std::int64_t>::max());
             EXPECT_EQ(l.MovesBestScore(), std::numeric_limits<std::int64_t>::min());
             // 12.25 has an exact binary form, so comparing doubles with == is sound here.
             EXPECT_EQ(l.TimeElapsed(), 12.25);
             EXPECT_EQ(l.WinCount(), 3);
             EXPECT_EQ(l.StartPull(), Direction::Left);
             ASSERT_NE(l.Tutorial(), nullptr);
             EXPECT_EQ(*l.Tutorial(), (std::vector<PointDir>{{{1, 2}, Direction::Up}}));
         }},
        {"an empty node list with start and final pairs",
         "levels: [{nodes: [], arcs: [], startNode: [0,0], finalNode: [1,0]}]",
         [](const LevelPack& p)
         {
             // Without nodes there is no first or last one to fall back on, so such a level reads
             // because both pairs are written. Leaving out either is an error, tested in the table
             // of bad texts.
             EXPECT_TRUE(Only(p).Nodes().empty());
             EXPECT_EQ(Only(p).FinalNode(), Point(1, 0));
         }},
        {"null values read as absent keys",
         "info:\nlevels:\n- name:\n  description: ~\n  moves:\n  nodes: [[0,0]]\n  arcs: []\n",
         [](const LevelPack& p)
         {
             // A key with nothing after it is a YAML null, not an empty text or a zero, so the
             // reader has to map it to the default itself. The bare info key above is accepted in
             // the same way, although info given as a list is refused.
             EXPECT_EQ(Only(p).Name(), "");
             EXPECT_EQ(Only(p).Moves(), 0);
         }},
        {"texts in any scalar style, Chinese included",
         "info: {title: '关卡', version: \"2.0\"}\nlevels:\n- name: 123\n  description: |\n    two\n    "
         "lines\n"
         "  nodes: [[0,0]]\n  arcs: []\n",
         [](const LevelPack& p)
         {
             EXPECT_EQ(p.PackInfo().Title, "关卡");
             EXPECT_EQ(p.PackInfo().Version, "2.0");
             // A name that looks like a number stays text. The description is a literal block,
             // which keeps its inner line break and one at the end, hence "two\nlines\n".
             EXPECT_EQ(Only(p).Name(), "123");
             EXPECT_EQ(Only(p).Description(), "two\nlines\n");
         }},
        {"an empty level list is a pack without levels", "levels: []",
         [](const LevelPack& p) { EXPECT_TRUE(p.Levels().empty()); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        c.Check(Read(c.Text));
    }
}

// A text that must be refused, with the line and the words its error must carry. Line counts from
// 1, and 0 means that the exact line is not checked. Text is a std::string because some texts are
// built at run time and one holds a NUL byte, which would cut a C string short.
struct BadCase
{
    const char* Name;
    std::string Text;
    int Line;
    const char* Says;
};

TEST(LevelFileReading, BadTextsAreUnreadableWithTheirLine)
{
    const std::vector<BadCase> cases = {
        {"a level without nodes", "levels:\n- arcs: []\n", 2, "no nodes"},
        {"a level without arcs", "levels:\n- nodes: [[0,0]]\n- nodes: [[0,0]]\n  arcs: []\n", 2, "no arcs"},
        {"a node with one number", "levels:\n- arcs: []\n  nodes:\n  - [0, 0]\n  - [1]\n", 5,
         "fewer than two"},
        {"an arc without a parent", "levels:\n- nodes: [[0,0]]\n  arcs:\n  - direction: Up\n", 4,
         "no parent"},
        {"a parent with one number", "levels:\n- nodes: [[0,0]]\n  arcs: [{parent: [0], direction: Up}]\n", 3,
         "fewer than two"},
        {"empty nodes without startNode", "levels:\n- {nodes: [], arcs: [], finalNode: [1, 0]}\n", 2,
         "no startNode"},
        {"empty nodes without finalNode", "levels:\n- {nodes: [], arcs: [], startNode: [1, 0]}\n", 2,
         "no finalNode"},
        {"no level list", "info: {title: x}\nadCount: 1\n", 1, "no 'levels'"},
        {"a word for a number", "levels:\n- nodes: [[0,0]]\n  arcs: []\n  moves: many\n", 4, "'many'"},
        {"a fraction for an integer", "currentLevel: 1.5\nlevels: []\n", 1, "32-bit"},
        {"a 32-bit field too big", "levels: []\nlockMaxLevel: 2147483648\n", 2, "32-bit"},
        {"a coordinate too big", "levels:\n- nodes: [[0, 4294967296]]\n  arcs: []\n", 2, "32-bit"},
        {"a 64-bit field too big", "levels:\n- {nodes: [[0,0]], arcs: [], winCount: 9223372036854775808}\n",
         2, "64-bit"},
        {"a time that is not a number", "levels:\n- {nodes: [[0,0]], arcs: [], timeElapsed: soon}\n", 2,
         "number"},
        {"a time too big for a double", "levels:\n- {nodes: [[0,0]], arcs: [], timeElapsed: 1e999}\n", 2,
         "number"},
        {"an unknown direction", "levels:\n- nodes: [[0,0]]\n  arcs: []\n  startPull: Sideways\n", 4,
         "Sideways"},
        {"a direction in the wrong case",
         "levels:\n- nodes: [[0,0]]\n  arcs: [{parent: [0,0], direction: up}]\n", 3, "direction"},
        {"nodes that are not a list", "levels:\n- nodes: 5\n  arcs: []\n", 2, "nodes"},
        {"a level that is not a mapping", "levels:\n- 7\n", 2, "level 0"},
        {"levels that are not a list", "levels: {a: 1}\n", 1, "levels"},
        {"info that is not a mapping", "info: [1]\nlevels: []\n", 1, "info"},
        {"a text that is not UTF-8",
         "levels:\n- {name: \"ok\xd4"
         "\", nodes: [[0,0]], arcs: []}\n",
         2, "UTF-8"},
        {"a name that is a list", "levels:\n- {name: [a], nodes: [[0,0]], arcs: []}\n", 2, "name"},
        {"a root that is a list", "- 1\n- 2\n", 1, "not a level pack"},
        {"plain text", "This is not a level pack at all.", 1, "not a level pack"},
        {"an empty file", "", 1, "no level pack"},
        {"only a comment", "# nothing here\n", 1, "no level pack"},
        {"an unclosed list", "levels:\n- nodes: [[0, 0]\n  arcs: []\n", 0, ""},
        {"bad indentation", "levels:\n  - nodes: [[0,0]]\n arcs: []\n", 0, ""},
        {"a tab in the indentation", "levels:\n\t- nodes: [[0,0]]\n", 0, ""},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), 0, ""},
        {"deep block nesting",
         []
         {
             // Line i is indented by i spaces, which makes each mapping the child of the one
             // before it: 3000 levels of nesting, well past the 500 named in the limit test
             // further down.
             std::string t;
             for (int i = 0; i < 3000; ++i)
                 t += std::string(static_cast<std::size_t>(i), ' ') + "a:\n";
             return t;
         }(),
         0, ""},
        {"binary bytes", std::string("\x00\xff\xfe\x01levels: [\x80\x81]\x1b", 18), 0, ""},
        {"an unknown alias", "levels: [*nothing]\n", 0, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const auto result = LevelParser::DeserializeLevelPack(c.Text);
        // This ASSERT ends the whole test, not just the case, because the lines below need an
        // error to look at.
        ASSERT_FALSE(result);
        // Searching backwards from position 0 can match at the very start alone, so this is a
        // prefix test. Each of these errors must name some line, including those whose exact line
        // is left open.
        EXPECT_EQ(result.Error().rfind("line ", 0), 0u) << result.Error();
        if (c.Line > 0)
        {
            EXPECT_EQ(result.Error().rfind("line " + std::to_string(c.Line) + ": ", 0), 0u) << result.Error();
        }
        EXPECT_NE(result.Error().find(c.Says), std::string::npos) << result.Error();
        // Errors may quote text from the file, so the binary cases could carry control characters
        // into a log. The cast matters where char is signed: the bytes of UTF-8 text from 0x80 up
        // would be negative there and count as below 0x20.
        for (const char ch : result.Error())
            EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20) << "control character in: " << result.Error();
    }
}

TEST(LevelFileReading, AliasesCannotMultiplyTheWork)
{
    // A small file whose aliases repeat one long node list thousands of times.
    std::string text = "shared: &n [";
    // The list gets 2001 points, counting the one added after the loop. Repeated by 2000 levels
    // that makes 4,002,000 points, or 8,004,000 coordinates, out of a text of less than 70 KB. The
    // size of the file therefore cannot bound the work; the reader has to count values as aliases
    // expand.
    for (int i = 0; i < 2000; ++i)
        text += "[" + std::to_string(i) + ", 0],";
    text += "[0, 1]]\nlevels:\n";
    for (int i = 0; i < 2000; ++i)
        text += "- {nodes: *n, arcs: []}\n";
    const auto result = LevelParser::DeserializeLevelPack(text);
    ASSERT_FALSE(result);
    // The wording is matched loosely, so the test holds whichever counted limit stops the text and
    // whatever its value.
    EXPECT_NE(result.Error().find("more than"), std::string::npos) << result.Error();
}

// `head`, then `unit` repeated while the text stays within the file-size cap, then `tail`.
std::string AtTheCap(const std::string& head, const std::string& unit, const std::string& tail,
                     std::size_t bytes = LevelParser::MaxFileBytes)
{
    // The tail is counted before each unit is added, so the result stays within the limit as long
    // as head and tail alone fit, and falls short of it by less than one unit. With a head of 10
    // bytes, a unit of 2, a tail of 4 and a limit of 21, three units go in and the text has 20
    // bytes. The unit must not be empty, or the loop would not end.
    std::string text = head;
    text.reserve(bytes);
    while (text.size() + unit.size() + tail.size() <= bytes)
        text += unit;
    return text + tail;
}

TEST(LevelFileReading, HostileShapesAtTheSizeCapAreRefusedByTheirLimit)
{
    // Each text is as large as a file may be; the reader must refuse it by the limit it meets
    // (the benchmark bench_level_reader measures the memory each shape takes).
    const std::size_t half = LevelParser::MaxFileBytes / 2 - 16;
    // Levels that are aliases of a level whose nodes are aliases of a point.
    std::string laughs = "a: &a [0, 0]\nb: &b [*a";
    // Together with the alias already in the head, b holds 2001 references to one point.
    for (int i = 0; i < 2000; ++i)
        laughs += ", *a";
    laughs += "]\nl: &l {nodes: *b, arcs: []}\nlevels: [*l";
    // Likewise 2001 levels, each with the 2001 points of b: 4,004,001 points, or over 8 million
    // coordinates, from about 16 KB of text. Two layers of aliases multiply, so counting the
    // aliases in the text would miss this.
    for (int i = 0; i < 2000; ++i)
        laughs += ", *l";
    laughs += "]\n";
    // One text of 1 MiB. Sixteen copies make 16,777,216 bytes, the limit named in its case below,
    // so a handful of short aliases is enough to pass it, long before the number of values
    // matters.
    const std::string longText = "t: &t \"" + std::string(1u << 20, 'x') + "\"\n";
    // The messages contain the limits as numbers, so changing a limit in the parser means changing
    // these texts too. Line is 0 where the place at which the count runs out depends on how the
    // reader counts. In the flow nesting case the 32 bytes held back from the two halves leave
    // room for the 14 bytes in front of the brackets.
    const std::vector<BadCase> cases = {
        {"one flat list of numbers", AtTheCap("levels: [{arcs: [], nodes: [[0", ",0", "]]}]\n"), 1,
         "more than 4194304 values"},
        {"a list of points", AtTheCap("levels: [{arcs: [], nodes: [", "[0,0],", "[0,0]]}]\n"), 1,
         "more than 4194304 values"},
        {"deep flow nesting", "levels: []\nx: " + std::string(half, '[') + std::string(half, ']'), 2,
         "nested more than 500 levels"},
        {"deep block nesting",
         []
         {
             std::string t = "levels: []\n";
             // Line i costs i + 3 bytes, so the size grows with the square of the depth: 4 MiB
             // gives roughly 2,900 levels, against millions for brackets. That is still far beyond
             // 500. The shift binds tighter than the comparison, so the size is compared with 4
             // MiB.
             for (std::size_t i = 0; t.size() < 4u << 20; ++i)
                 t += std::string(i, ' ') + "a:\n";
             return t;
         }(),
         0, "nested more than 500 levels"},
        {"many small levels", AtTheCap("levels:\n", "- {nodes: [[0,0]], arcs: []}\n", ""), 0,
         "more than 4194304 values"},
        {"aliases of a node list",
         AtTheCap("n: &n [[0,0],[1,0],[2,0],[3,0]]\nlevels:\n", "- {nodes: *n, arcs: []}\n", ""), 0,
         "more than 4194304 values"},
        {"aliases of aliases", laughs, 0, "more than 4194304 values"},
        {"an anchored list past the value limit", AtTheCap("levels: []\nx: &x [0", ",0", "]\n"), 0,
         "anchored nodes hold more than 4194304 values"},
        {"aliases of a long text",
         AtTheCap(longText + "levels:\n", "- {name: *t, nodes: [[0,0]], arcs: []}\n", ""), 0,
         "texts are longer than 16777216 bytes"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Guards the test itself: the text must be one that the file-size cap lets through, so
        // that the refusal is due to the limit named in the case.
        ASSERT_LE(c.Text.size(), LevelParser::MaxFileBytes);
        const auto result = LevelParser::DeserializeLevelPack(c.Text);
        ASSERT_FALSE(result);
        if (c.Line > 0)
        {
            EXPECT_EQ(result.Error().rfind("line " + std::to_string(c.Line) + ": ", 0), 0u) << result.Error();
        }
        EXPECT_NE(result.Error().find(c.Says), std::string::npos) << result.Error();
    }

    // What the reader skips costs no memory, however much of it there is: these read.
    for (const std::string& text :
         {AtTheCap("levels: []\nfuture: [0", ",0", "]\n", 4u << 20),
          AtTheCap("levels: []\nfuture: {", "k: [0, {a: b}], ", "k: 0}\n", 4u << 20)})
        EXPECT_TRUE(LevelParser::DeserializeLevelPack(text)) << text.substr(0, 40);
}

// ---- Writing ------------------------------------------------------------------------------------

Level MakeLevel(std::string name, std::int32_t number, std::int64_t moves = 0, std::int64_t best = 0,
                double time = 0.0, std::int64_t wins = 0, Direction startPull = Direction::None,
                std::optional<std::vector<PointDir>> tutorial = std::nullopt, std::vector<PointDir> arcs = {})
{
    // The description is empty and the three nodes are fixed, with start and final equal to the
    // first and last of them. Tests that need other values call the Level constructor directly.
    return Level(std::move(name), "", number, {{0, 0}, {2, 0}, {2, 2}}, std::move(arcs), {0, 0}, {2, 2},
                 startPull, moves, best, time, wins, std::move(tutorial));
}

LevelPack MakePack(std::vector<Level> levels, std::int32_t current = 0, std::int32_t ads = 0,
                   std::int32_t lock = 0, LevelPackInfo info = {})
{
    // The pack constructor takes info first and levels third; here levels come first so that the
    // rest can be left at their defaults.
    return LevelPack(std::move(info), current, std::move(levels), ads, lock);
}

bool HasKey(const std::string& text, const std::string& key)
{
    // A plain substring search. The colon keeps moves from matching movesBestScore, but a key that
    // ends in the one asked for would match as well.
    return text.find(key + ":") != std::string::npos;
}

TEST(LevelFileWriting, DefaultsAreLeftOut)
{
    const std::string text = LevelParser::ToYaml(MakePack({MakeLevel("", 0)}));
    for (const char* key : {"info", "currentLevel", "adCount", "lockMaxLevel", "name", "description", "moves",
                            "movesBestScore", "timeElapsed", "winCount", "startPull", "tutorial"})
        EXPECT_FALSE(HasKey(text, key)) << key << " in\n" << text;
    // These keys are written even at their simplest values. Start and final appear although they
    // equal the first and last node, which the reader would fall back on anyway.
    for (const char* key : {"levels", "nodes", "arcs", "startNode", "finalNode"})
        EXPECT_TRUE(HasKey(text, key)) << key << " missing in\n" << text;
    // An empty arc list has to be spelled out, because the reader refuses a level without the arcs
    // key.
    EXPECT_NE(text.find("arcs: []"), std::string::npos) << text;

    // Leaving out a default is sound only if the reader fills in the same value, so the text is
    // read back.
    const LevelPack back = Read(text);
    EXPECT_EQ(back.AdCount(), 0);
    EXPECT_EQ(Only(back).StartPull(), Direction::None);
    EXPECT_EQ(Only(back).Tutorial(), nullptr);
}

TEST(LevelFileWriting, KeysFollowThePropertyOrder)
{
    // Each field gets a value other than its default, since a default would be left out and its
    // key missing from the order.
    const Level level =
        MakeLevel("N", 0, 3, 4, 1.5, 2, Direction::Up, std::vector<PointDir>{{{0, 0}, Direction::Right}},
                  {{{0, 0}, Direction::Right}});
    // Builds the level again because MakeLevel has no parameter for the description. The tutorial
    // may be dereferenced, as it was given just above.
    const Level described(level.Name(), "D", 0, level.Nodes(), level.Arcs(), level.StartNode(),
                          level.FinalNode(), level.StartPull(), level.Moves(), level.MovesBestScore(),
                          level.TimeElapsed(), level.WinCount(), *level.Tutorial());
    const std::string text = LevelParser::ToYaml(MakePack({described}, 1, 2, 3, {"T", "PD", "V"}));
    // The pack and the level both have a description, so these two entries include the value to
    // tell them apart.
    const std::vector<std::string> order = {"info:",
                                            "title:",
                                            "description: \"PD\"",
                                            "version:",
                                            "currentLevel:",
                                            "levels:",
                                            "name:",
                                            "description: \"D\"",
                                            "moves:",
                                            "movesBestScore:",
                                            "timeElapsed:",
                                            "winCount:",
                                            "nodes:",
                                            "arcs:",
                                            "startNode:",
                                            "finalNode:",
                                            "startPull:",
                                            "tutorial:",
                                            "adCount:",
                                            "lockMaxLevel:"};
    std::size_t at = 0;
    for (const auto& key : order)
    {
        // Each search starts behind the previous key, so a key that stands too early in the text
        // is not found and the test stops there.
        const std::size_t found = text.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << " not after position " << at << " in\n" << text;
        at = found + key.size();
    }
}

TEST(LevelFileWriting, WhatIsWrittenReadsBackToTheSameRecords)
{
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<Level> levels;
    // Written without quotes, many of these would come back as something else: a null, a boolean,
    // a number, a comment, an alias, a tag or a document marker. Others would lose a space at
    // either end or break the line. The writer must quote or escape wherever that is needed.
    const std::vector<std::string> names = {
        "~",     "null",   "Null",        "true",      "no",          "123",       "-1",
        "1e3",   "a: b",   "- x",         "#c",        "[x]",         "{y}",       "&a",
        "*a",    "!tag",   "%d",          "@at",       "`q",          "'single'",  "\"double\"",
        " lead", "trail ", "line\nbreak", "tab\there", "back\\slash", "多层 关卡", "é",
        "\x7f",  "---",    "...",         "? k",       "|",           ">",         ":"};
    // The number passed is the level's position, because the reader assigns numbers by position;
    // any other value would make the comparison below fail.
    for (const auto& name : names)
        levels.push_back(MakeLevel(name, static_cast<std::int32_t>(levels.size())));
    // 0.1 and a third need enough digits to return to the same double, and 5e-324 is the smallest
    // positive one. NaN is left to its own test, as it does not equal itself.
    for (const double time : {0.1, 1.0 / 3.0, 1e300, 5e-324, -0.5, 86400.0 * 365, inf, -inf})
        levels.push_back(MakeLevel("time", static_cast<std::int32_t>(levels.size()), 0, 0, time));
    // The tutorial here is an empty list, not an absent one, and must come back as such.
    levels.push_back(MakeLevel(
        "extremes", static_cast<std::int32_t>(levels.size()), std::numeric_limits<std::int64_t>::max(),
        std::numeric_limits<std::int64_t>::min(), 0.0, -1, Direction::Down, std::vector<PointDir>{},
        {{{0, 0}, Direction::Right}, {{2, 2}, Direction::Down}}));
    levels.push_back(
        Level("far", "", static_cast<std::int32_t>(levels.size()),
              {{std::numeric_limits<std::int32_t>::min(), -3}, {std::numeric_limits<std::int32_t>::max(), 7}},
              {}, {1, 1}, {-1, -1}, Direction::Right, 1, 0, 0.0, 0, std::nullopt));
    // Without nodes, start and final can come only from their own keys. The tutorial step has the
    // direction None, which must survive although a startPull of None is left out.
    levels.push_back(Level("", "", static_cast<std::int32_t>(levels.size()), {}, {}, {5, 5}, {6, 6},
                           Direction::None, 0, 0, 0.0, 0, std::vector<PointDir>{{{0, 0}, Direction::None}}));
    // The version 0.10 must remain text: read as a number it would lose its last zero.
    const LevelPack pack =
        MakePack(levels, -1, std::numeric_limits<std::int32_t>::min(), 9, {"标题", "a: b", "0.10"});

    const std::string text = LevelParser::ToYaml(pack);
    const LevelPack back = Read(text);
    ASSERT_EQ(back.Levels().size(), pack.Levels().size()) << text;
    // Comparing level by level first lets a failure name the level; the comparison of whole packs
    // after it adds the pack's own fields.
    for (std::size_t i = 0; i < pack.Levels().size(); ++i)
        EXPECT_EQ(back.Levels()[i], pack.Levels()[i])
            << "level " << i << " named '" << pack.Levels()[i].Name() << "'";
    EXPECT_EQ(back, pack);
    // Writing again gives the same text.
    EXPECT_EQ(LevelParser::ToYaml(back), text);
}

TEST(LevelFileWriting, NotANumberTimeSurvivesARoundTrip)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const LevelPack back = Read(LevelParser::ToYaml(MakePack({MakeLevel("n", 0, 0, 0, nan)})));
    EXPECT_TRUE(std::isnan(Only(back).TimeElapsed()));
}

TEST(LevelFileWriting, SnapshotSharesNothingWithTheRecords)
{
    LevelPack pack = MakePack({MakeLevel("a", 0, 1)}, 0, 2, 0);
    // The snapshot is taken before the pack is changed, and the checks below expect the old
    // values: 2 ads, name a, 1 move. A snapshot that referred into the pack would show 0, b and 5.
    const auto snapshot = LevelParser::LevelPackSer::Create(pack);
    pack.SetAdCount(0);
    pack.SetLevel(0, MakeLevel("b", 0, 5));
    ASSERT_TRUE(snapshot.Levels);
    EXPECT_EQ(snapshot.AdCount, 2);
    EXPECT_EQ(snapshot.Levels->front().Name, "a");
    EXPECT_EQ(snapshot.Levels->front().Moves, 1);
    // In the snapshot a point is a plain list of numbers, as in the file, and an absent tutorial
    // is an empty optional.
    EXPECT_EQ(snapshot.Levels->front().StartNode, (std::vector<std::int32_t>{0, 0}));
    EXPECT_FALSE(snapshot.Levels->front().Tutorial.has_value());
}

// ---- Files --------------------------------------------------------------------------------------

TEST(LevelFiles, WriteAndReadAFile)
{
    QuorletTest::TempFolder folder;
    const LevelPack pack =
        MakePack({MakeLevel("a", 0, 1), MakeLevel("b", 1, 0, 3, 2.5, 1)}, 1, 2, 1, {"T", "", "3"});
    const std::string path = folder / "out.yaml";
    // The writer returns the error text, so nullopt means success.
    EXPECT_EQ(LevelParser::WriteLevelPackFile(pack, path), std::nullopt);
    const auto back = LevelParser::ReadLevelPackFile(path);
    ASSERT_TRUE(back) << back.Error();
    EXPECT_EQ(*back, pack);
    // The temporary file was renamed into place: nothing is left beside the result, and a
    // file that has the game's temporary name is not touched.
    QuorletTest::WriteFile(folder / "TempLevels.yaml", "someone else's");
    EXPECT_EQ(LevelParser::WriteLevelPackFile(pack, path), std::nullopt);
    EXPECT_EQ(QuorletTest::ReadFile(folder / "TempLevels.yaml"), "someone else's");
    // The two entries are out.yaml and TempLevels.yaml; a leftover temporary file would be a
    // third. The empty braces stand for the end iterator.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);
    std::filesystem::remove(folder / "TempLevels.yaml");

    // Writing over an existing file replaces it.
    const LevelPack other = MakePack({MakeLevel("c", 0)});
    // One level replaces two, so a writer that left old text behind the new would fail the
    // comparison that follows.
    EXPECT_EQ(LevelParser::WriteLevelPackFile(other, path), std::nullopt);
    EXPECT_EQ(*LevelParser::ReadLevelPackFile(path), other);

    // A target that has the temporary file's own name is written through another name.
    const std::string tempNamed = folder / "TempLevels.yaml";
    EXPECT_EQ(LevelParser::WriteLevelPackFile(pack, tempNamed), std::nullopt);
    EXPECT_EQ(*LevelParser::ReadLevelPackFile(tempNamed), pack);
}

TEST(LevelFiles, FileErrorsAreReported)
{
    QuorletTest::TempFolder folder;
    const auto missing = LevelParser::ReadLevelPackFile(folder / "missing.yaml");
    EXPECT_FALSE(missing);
    // The caller names the file; the error says what went wrong with it.
    EXPECT_EQ(missing.Error(), "cannot open: No such file or directory");

    // Only the failure is checked, not its wording: on Linux a folder can be opened for reading,
    // and the error comes with the first read.
    const auto aFolder = LevelParser::ReadLevelPackFile(folder.Path());
    EXPECT_FALSE(aFolder);

    QuorletTest::WriteFile(folder / "bad.yaml", "levels:\n- nodes: [[0,0]]\n");
    const auto bad = LevelParser::ReadLevelPackFile(folder / "bad.yaml");
    EXPECT_EQ(bad.Error(), "line 2: level 0 has no arcs (write 'arcs: []' for a level without arcs)");

    // A folder that does not exist: the write fails and names the file asked for.
    const std::string nowhere = folder / "no/such/folder/out.yaml";
    const auto error = LevelParser::WriteLevelPackFile(MakePack({}), nowhere);
    ASSERT_TRUE(error.has_value());
    // Unlike a read error, this one contains the path, and it must be the one the caller asked
    // for, not that of a temporary file.
    EXPECT_EQ(*error, "cannot write " + nowhere + ": No such file or directory");
}

TEST(LevelFiles, TooLargeFilesAreRefusedBeforeParsing)
{
    QuorletTest::TempFolder folder;
    const std::string path = folder / "huge.yaml";
    {
        // The text is valid, an empty level list and a long comment, so its size is the one reason
        // to refuse it. The 13 bytes in front of the filler put it just over the cap. The inner
        // scope closes the stream, so everything is on disk before the read.
        std::ofstream out(path, std::ios::binary);
        out << "levels: []\n# ";
        out << std::string(LevelParser::MaxFileBytes, 'x');
    }
    const auto result = LevelParser::ReadLevelPackFile(path);
    EXPECT_FALSE(result);
    EXPECT_NE(result.Error().find("larger than"), std::string::npos) << result.Error();
}

} // namespace
