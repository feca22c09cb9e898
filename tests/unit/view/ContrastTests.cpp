#include "view/board/BoardPalette.h"
#include "view/board/Contrast.h"
#include "view/board/HsbColor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using engine::Color;
using View::Items::BoardPalette;
using View::Items::ContrastRatio;
using View::Items::Over;

TEST(Contrast, TheGuidelinesOwnFigures)
{
    EXPECT_NEAR(ContrastRatio(Color::White(), Color{0, 0, 0, 1}), 21.0f, 1e-3f);
    EXPECT_NEAR(ContrastRatio(Color{0.5f, 0.5f, 0.5f, 1}, Color{0.5f, 0.5f, 0.5f, 1}), 1.0f, 1e-6f);
    // #767676 on white is the lightest grey that reads as text (4.54:1).
    EXPECT_NEAR(ContrastRatio(Color::FromBytes(118, 118, 118, 255), Color::White()), 4.54f, 0.01f);
    EXPECT_EQ(ContrastRatio(Color::White(), Color{0, 0, 0, 1}),
              ContrastRatio(Color{0, 0, 0, 1}, Color::White()));
}

// Nodes and arcs against what lies behind them, in each palette; a field as it shows while it
// pulses (over the background). Standard: what the player can use stands 3:1 (the dark state
// of the tuning record's colours cannot: it is the "not now" look); high contrast: 4.5:1 lit
// and dark. The final node never takes its dark state: only its lit colour counts.
TEST(Contrast, EveryPaletteStandsOutFromItsBackgroundAndLattice)
{
    const float dark = 0.5f;
    for (const auto& [name, palette, lit, dim] :
         std::vector<std::tuple<std::string, BoardPalette, float, float>>{
             {"standard", BoardPalette::Standard(), 3.0f, 1.0f},
             {"high contrast", BoardPalette::HighContrast(), 4.5f, 4.5f}})
    {
        for (const auto& [item, color, darkens] :
             std::vector<std::tuple<std::string, Color, bool>>{{"node", palette.Node, true},
                                                               {"final node", palette.NodeFinal, false},
                                                               {"arc", palette.Arc, true}})
            for (const auto& [behind, back] :
                 std::vector<std::pair<std::string, Color>>{{"background", palette.Background},
                                                            {"grid line", palette.GridLine},
                                                            {"grid point", palette.GridPoint}})
            {
                const float litRatio = ContrastRatio(color, back);
                const float darkRatio = ContrastRatio(BoardPalette::Dark(color, dark), back);
                std::printf("# figure: contrast %s: %s on the %s %.2f lit, %.2f dark\n", name.c_str(),
                            item.c_str(), behind.c_str(), litRatio, darkRatio);
                EXPECT_GE(litRatio, lit) << name << " " << item << " on the " << behind;
                if (darkens)
                {
                    EXPECT_GE(darkRatio, dim) << name << " " << item << " dark on the " << behind;
                }
            }
        const float field = ContrastRatio(Over(palette.Field, palette.Background), palette.Background);
        std::printf("# figure: contrast %s: a pulsing field on the background %.2f\n", name.c_str(), field);
    }
    EXPECT_GE(ContrastRatio(Over(BoardPalette::HighContrast().Field, BoardPalette::HighContrast().Background),
                            BoardPalette::HighContrast().Background),
              4.5f);
}

// The dimmed (not usable) nodes of the standard colours against every background: only the
// luminance of what lies behind counts, so a sweep of greys covers every colour. A background
// dark enough for the lit nodes and arcs (3:1) leaves the dimmed nodes under 2.1:1 even when
// black; one light enough for the dimmed nodes drowns the lit arcs. No background choice gets
// them to 3:1 with these node colours: the high-contrast switch is the way for them.
TEST(Contrast, NoBackgroundLiftsTheDimmedNodesWhileTheLitOnesKeepTheirs)
{
    const BoardPalette standard = BoardPalette::Standard();
    const float dark = 0.5f;
    float bestDimmed = 0.0f;
    int bestGrey = -1;
    for (int grey = 0; grey <= 255; ++grey)
    {
        const Color back = Color::FromBytes(grey, grey, grey, 255);
        const float lit =
            std::min({ContrastRatio(standard.Node, back), ContrastRatio(standard.NodeFinal, back),
                      ContrastRatio(standard.Arc, back)});
        if (lit < 3.0f) continue;
        const float dimmed = std::min(ContrastRatio(BoardPalette::Dark(standard.Node, dark), back),
                                      ContrastRatio(BoardPalette::Dark(standard.NodeFinal, dark), back));
        if (dimmed > bestDimmed)
        {
            bestDimmed = dimmed;
            bestGrey = grey;
        }
    }
    std::printf("# figure: contrast standard: dimmed nodes at best %.2f against any background that keeps "
                "lit nodes and arcs at 3:1 (grey %d); %.2f on the chosen one\n",
                bestDimmed, bestGrey,
                std::min(ContrastRatio(BoardPalette::Dark(standard.Node, dark), standard.Background),
                         ContrastRatio(BoardPalette::Dark(standard.NodeFinal, dark), standard.Background)));
    ASSERT_GE(bestGrey, 0) << "some background keeps the lit nodes and arcs at 3:1";
    EXPECT_LT(bestDimmed, 3.0f);
}

// The goal is told from the player's nodes by its colour, not by its tilt alone: in every
// palette the final node is a clear green (a saturated hue between yellow-green and cyan) and
// the player's nodes are not.
TEST(Contrast, TheFinalNodeIsPlainlyGreenBesideThePlayersNodes)
{
    for (const auto& [name, palette] : std::vector<std::pair<std::string, BoardPalette>>{
             {"standard", BoardPalette::Standard()}, {"high contrast", BoardPalette::HighContrast()}})
    {
        SCOPED_TRACE(name);
        const Utility::HsbColor goal = Utility::HsbColor::FromColor(palette.NodeFinal);
        const Utility::HsbColor node = Utility::HsbColor::FromColor(palette.Node);
        std::printf("# figure: contrast %s: final node on the background %.2f (hue %.0f, saturation %.2f); "
                    "the player's nodes hue %.0f, saturation %.2f\n",
                    name.c_str(), ContrastRatio(palette.NodeFinal, palette.Background), goal.H * 360.0f,
                    goal.S, node.H * 360.0f, node.S);
        EXPECT_GE(goal.S, 0.45f);
        EXPECT_GE(goal.H * 360.0f, 90.0f);
        EXPECT_LE(goal.H * 360.0f, 160.0f);
        const bool nodeGreenToo = node.S >= 0.25f && node.H * 360.0f >= 80.0f && node.H * 360.0f <= 170.0f;
        EXPECT_FALSE(nodeGreenToo);
    }
}
