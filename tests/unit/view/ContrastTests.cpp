#include "view/board/BoardPalette.h"
#include "view/board/Contrast.h"

#include <gtest/gtest.h>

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
