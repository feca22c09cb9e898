#include "view/board/BoardPalette.h"
#include "view/board/Contrast.h"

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
// and dark.
TEST(Contrast, EveryPaletteStandsOutFromItsBackgroundAndLattice)
{
    const float dark = 0.5f;
    for (const auto& [name, palette, lit, dim] :
         std::vector<std::tuple<std::string, BoardPalette, float, float>>{
             {"standard", BoardPalette::Standard(), 3.0f, 1.0f},
             {"high contrast", BoardPalette::HighContrast(), 4.5f, 4.5f}})
    {
        for (const auto& [item, color] : std::vector<std::pair<std::string, Color>>{
                 {"node", palette.Node}, {"final node", palette.NodeFinal}, {"arc", palette.Arc}})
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
                EXPECT_GE(darkRatio, dim) << name << " " << item << " dark on the " << behind;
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
