/*
 * Turns command-line options into settings for the level generator and writes the levels it
 * returns as one pack. Small parsers read the compound values and report a bad one by returning
 * false, leaving the message to the option loop. Checks that span two options wait until that loop
 * is over, and the pack to avoid is read after them, so a usage error is reported before any file
 * is opened.
 */
#include "GenerateCommand.h"

#include <ostream>
#include <string_view>

#include "CommandSupport.h"
#include "core/format/LevelParser.h"
#include "core/records/LevelPack.h"
#include "core/solve/LevelGenerator.h"

namespace Tools
{

using Core::Solve::GenerateOptions;

namespace
{

// "N" or "A-B" with A <= B, both positive.
bool ParseRange(std::string_view text, std::int32_t& low, std::int32_t& high)
{
    // Without a dash, substr takes the whole text and the high end copies the low one, so "5"
    // means 5 to 5. "2-6" gives 2 and 6; "6-2" and "0-3" are refused. A refused value leaves low
    // and high untouched.
    const auto dash = text.find('-');
    const auto a = ParseCount(text.substr(0, dash));
    const auto b = dash == std::string_view::npos ? a : ParseCount(text.substr(dash + 1));
    if (!a || !b || *a < 1 || *b < *a) return false;
    low = *a;
    high = *b;
    return true;
}

// Reads "WxH": "8x6" gives width 8 and height 6. Both must be 2 to 10, so "5x11" is refused, and
// nothing is stored unless both pass.
bool ParseSize(std::string_view text, std::int32_t& width, std::int32_t& height)
{
    const auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    const auto w = ParseCount(text.substr(0, x));
    const auto h = ParseCount(text.substr(x + 1));
    if (!w || !h || *w < 2 || *w > 10 || *h < 2 || *h > 10) return false;
    width = *w;
    height = *h;
    return true;
}

// A list such as "crossings,apart" sets both masks to the same two bits, which shuts out lengths.
// "none" leaves both zero; "any" requires nothing and allows everything. Naming an idea twice
// changes nothing.
bool ParseIdeas(std::string_view text, unsigned& required, unsigned& allowed)
{
    if (text == "any")
    {
        required = 0;
        allowed = Core::Solve::AllIdeas;
        return true;
    }
    required = 0;
    if (text != "none")
    {
        while (!text.empty())
        {
            const auto comma = text.find(',');
            const auto name = text.substr(0, comma);
            if (name == "crossings")
                required |= Core::Solve::CrossingFields;
            else if (name == "lengths")
                required |= Core::Solve::SeveralLengths;
            else if (name == "apart")
                required |= Core::Solve::IslandsApart;
            else
                return false;
            if (comma == std::string_view::npos) break;
            text.remove_prefix(comma + 1);
            // Refuses a trailing comma; without this test the loop would end and "crossings,"
            // would pass as "crossings".
            if (text.empty()) return false;
        }
    }
    allowed = required;
    return true;
}

} // namespace

int RunGenerate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // An OUT that starts with two dashes is taken for an option typed where the path belongs. A
    // single "-" passes, since it stands for standard output.
    if (args.size() < 2 || args[1].starts_with("--")) return UsageError(err, "generate takes OUT [options]");
    const std::string& outPath = args[1];
    GenerateOptions options;
    options.Count = 10;
    bool quiet = false;
    std::string avoidPath;
    // Gains the name and value of each accepted option and becomes the pack's description. OUT and
    // --quiet are left out, as neither affects which levels are made.
    std::string command = "quorlet-levels generate";

    for (std::size_t i = 2; i < args.size(); ++i)
    {
        const std::string& name = args[i];
        if (name == "--quiet")
        {
            quiet = true;
            continue;
        }
        if (i + 1 >= args.size())
            return UsageError(err,
                              name.starts_with("--") ? name + " needs a value" : "unexpected '" + name + "'");
        const std::string& value = args[++i];
        bool ok = true;
        if (name == "--seed")
        {
            const auto seed = ParseUnsigned(value);
            ok = seed.has_value();
            options.Seed = seed.value_or(0);
        }
        else if (name == "--count")
        {
            const auto count = ParseCount(value);
            ok = count && *count >= 1 && *count <= 10'000;
            options.Count = count.value_or(0);
        }
        else if (name == "--size")
            ok = ParseSize(value, options.Width, options.Height);
        else if (name == "--nodes")
            ok = ParseRange(value, options.MinNodes, options.MaxNodes) && options.MinNodes >= 2;
        else if (name == "--arcs")
            ok = ParseRange(value, options.MinArcs, options.MaxArcs);
        else if (name == "--min-par" || name == "--max-par")
        {
            const auto par = ParseCount(value);
            ok = par && *par >= 1;
            (name == "--min-par" ? options.MinPar : options.MaxPar) = par.value_or(0);
        }
        else if (name == "--ideas")
            ok = ParseIdeas(value, options.Required, options.Allowed);
        else if (name == "--avoid")
            avoidPath = value;
        else if (name == "--max-boards")
        {
            const auto boards = ParseUnsigned(value);
            ok = boards && *boards >= 1;
            options.MaxBoards = boards.value_or(0);
        }
        else
            return UsageError(err, "unknown option '" + name + "'");
        if (!ok) return UsageError(err, name + " does not take '" + value + "'");
        command += " " + name + " " + value;
    }
    // Compared after the loop so that the two options may come in either order, and so that one
    // given alone is held against the other's default.
    if (options.MinPar > options.MaxPar) return UsageError(err, "--min-par is above --max-par");
    // The low end alone is compared: on a 3x3 grid "--nodes 8-12" passes, as 8 fits in 9 points,
    // while "--nodes 10" is refused.
    if (options.MinNodes > options.Width * options.Height)
        return UsageError(err, "--nodes asks for more nodes than the grid has points");
    if (!avoidPath.empty())
    {
        const auto avoid = ReadPackOrSay(avoidPath, err);
        if (!avoid) return 1;
        options.Avoid = avoid->Levels();
    }

    const auto report =
        Core::Solve::LevelGenerator::Generate(options,
                                              [&](const auto& progress)
                                              {
                                                  if (!quiet)
                                                      err << "generate: " << progress.Levels.size() << " of "
                                                          << options.Count << " levels, " << progress.Boards
                                                          << " boards, " << progress.Positions
                                                          << " positions searched" << std::endl;
                                              });

    Core::Game::LevelPackInfo info;
    info.Title = "Generated levels";
    info.Description = command;
    info.Version = "1";
    const Core::Game::LevelPack pack(info, 0, report.Levels, Core::Game::LevelPack::DefaultAdCount, 0);
    if (outPath == "-")
        out << Core::Game::LevelParser::ToYaml(pack);
    else if (const auto error = Core::Game::LevelParser::WriteLevelPackFile(pack, outPath))
    {
        err << "error: " << outPath << ": " << *error << "\n";
        return 1;
    }
    // Tested after the pack is written, so that a search that fell short still leaves its levels
    // in OUT. A failed write has already returned.
    if (!report.Complete)
    {
        err << "error: found " << report.Levels.size() << " of " << options.Count << " levels in "
            << report.Boards
            << " boards (those found are written); try a wider par range, another size or more "
            << "--max-boards\n";
        return 1;
    }
    return 0;
}

} // namespace Tools
