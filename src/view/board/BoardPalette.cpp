#include "view/board/BoardPalette.h"

#include "engine/render/Material.h"
#include "view/board/HsbColor.h"
#include "view/tuning/GameDef.h"

namespace View::Items
{

using engine::Color;

BoardPalette BoardPalette::Standard()
{
    const Control::GameDef defaults;
    return Of(defaults);
}

BoardPalette BoardPalette::HighContrast()
{
    BoardPalette p;
    p.Node = Color::FromBytes(245, 250, 255, 255);
    // The goal in a green of its own beside the near-white nodes (12.5:1 on the background). It
    // never takes the dark state, so its lit colour is the only one the player sees.
    p.NodeFinal = Color::FromBytes(90, 230, 110, 255);
    p.Arc = Color::FromBytes(255, 248, 180, 255);
    // A field shows only while it pulses as a place for the held arc: more opaque than the
    // standard one, so that it reads on the black.
    p.Field = Color::FromBytes(150, 220, 255, 170);
    p.Background = Color::FromBytes(4, 6, 10, 255);
    p.GridLine = Color::FromBytes(12, 14, 19, 255);
    p.GridPoint = Color::FromBytes(12, 14, 19, 255);
    return p;
}

BoardPalette BoardPalette::Of(const Control::GameDef& def)
{
    return BoardPalette{def.NodeColor,       def.NodeFinalColor, def.ArcColor,      def.FieldColor,
                        def.BackgroundColor, def.GridLineColor,  def.GridPointColor};
}

void BoardPalette::ApplyTo(Control::GameDef& def) const
{
    def.NodeColor = Node;
    def.NodeFinalColor = NodeFinal;
    def.ArcColor = Arc;
    def.FieldColor = Field;
    def.BackgroundColor = Background;
    def.GridLineColor = GridLine;
    def.GridPointColor = GridPoint;
    // Node mode shows whole materials: the dark one is the node colour at the dark brightness,
    // the lit one the node colour itself. New materials, so that every node colouriser copies
    // them afresh.
    def.StateMats = {
        engine::Material::Create(engine::ShaderKind::Lit, Dark(Node, def.DarkBrightnessScale), "NodeDark"),
        engine::Material::Create(engine::ShaderKind::Lit, Node, "NodeLit")};
}

Color BoardPalette::Dark(Color color, float darkBrightnessScale)
{
    Utility::HsbColor hsb = Utility::HsbColor::FromColor(color);
    hsb.B *= darkBrightnessScale;
    return Utility::HsbColor::ToColor(hsb);
}

} // namespace View::Items
