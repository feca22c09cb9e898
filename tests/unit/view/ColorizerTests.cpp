// The colouriser over game time: the dark variants of the tuning colours, highlight, darken,
// appear and fade at their end states, zero times at once, the node mode's state materials
// (each node its own copy) and a tuning record without them.

#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/render/Renderer.h"
#include "view/board/Colorizer.h"
#include "view/tuning/GameDef.h"

namespace
{

using engine::Color;
using engine::EaseKind;
using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;
using View::Control::GameDef;
using View::Items::Colorizer;

// The fixed frame step of these tests: 30 frames make half a second.
constexpr float Dt = 1.0f / 60.0f;

// The default tolerance suits expected values written with four decimals; checks against a
// computed colour pass a tighter one.
void ExpectColor(Color actual, Color expected, float eps = 1e-4f)
{
    EXPECT_NEAR(actual.r, expected.r, eps);
    EXPECT_NEAR(actual.g, expected.g, eps);
    EXPECT_NEAR(actual.b, expected.b, eps);
    EXPECT_NEAR(actual.a, expected.a, eps);
}

class ColorizerTest : public ::testing::Test
{
protected:
    // Puts a tuning record into the scene before any colouriser is made. The initialiser uses
    // scene, which in turn comes from engine, so both must stay declared above def.
    ColorizerTest() : def(scene.CreateGameObject("GameDef").AddComponent<GameDef>()) {}

    // An object with a renderer and a colouriser, optionally with a child that has a renderer.
    Colorizer& MakeColored(const char* name, Color color, bool isNode = false, bool withChild = false)
    {
        GameObject& obj = scene.CreateGameObject(name);
        obj.AddComponent<MeshRenderer>().GetMaterial()->SetColor(color);
        if (withChild)
        {
            GameObject& child = scene.CreateGameObject(std::string(name) + " part", &obj.GetTransform());
            child.AddComponent<MeshRenderer>().GetMaterial()->SetColor(color);
        }
        // Added last, when the renderer has its colour and the child is in place: a new colouriser
        // takes the colour it finds as its primary one.
        return obj.AddComponent<Colorizer>(isNode);
    }
    // Adding a half before the cast rounds to the nearest frame. 0.2 s is 12 frames, and a
    // quotient just under 12 would otherwise be cut to 11.
    void RunSeconds(float seconds) { engine.Run(static_cast<int>(seconds / Dt + 0.5f), Dt); }
    void RunUntilIdle()
    {
        // The cap of 600 frames, 10 seconds of game time, ends the loop even when a tween repeats
        // for ever.
        for (int i = 0; i < 600 && engine.Tweens().Count() > 0; ++i)
            engine.Frame(Dt);
    }

    // Declared before the engine, so it listens from the engine's construction until after its
    // destruction.
    engine::LogCapture log;
    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
    GameDef& def;
};

TEST_F(ColorizerTest, DarkVariantsOfTheTuningColoursScaleRgbAndKeepAlpha)
{
    struct Case
    {
        const char* name;
        Color primary;
        Color dark;
    };
    // Each dark value is half the primary's red, green and blue with the alpha left alone; the
    // field keeps its 90/255.
    const Case cases[] = {
        {"node", def.NodeColor, {0.1667f, 0.2627f, 0.3353f, 1.0f}},
        {"arc", def.ArcColor, {0.3039f, 0.3569f, 0.3549f, 1.0f}},
        {"field", def.FieldColor, {0.0882f, 0.1314f, 0.1471f, 90.0f / 255.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Colorizer& colorizer = MakeColored(c.name, Color::White());
        colorizer.SetPrimaryColor(c.primary);
        colorizer.Darken(0.0f, 0.0f, EaseKind::Linear);
        ExpectColor(colorizer.CurrentColor(), c.dark);
        // The same rule as a formula: multiplying by 0.5 halves the alpha too, and the added
        // colour gives that half back. For the field, 0.176 + 0.176 = 0.353.
        ExpectColor(colorizer.CurrentColor(), c.primary * 0.5f + Color(0, 0, 0, c.primary.a * 0.5f), 1e-6f);
        colorizer.Highlight(0.0f, 0.0f, EaseKind::Linear);
        ExpectColor(colorizer.CurrentColor(), c.primary, 1e-6f);
    }
    EXPECT_EQ(engine.Tweens().Count(), 0); // no time: no tween
}

TEST_F(ColorizerTest, CreationKeepsTheDesignedColourAndPrimaryColourRemembersThePrevious)
{
    Colorizer& colorizer = MakeColored("Arc", {0.2f, 0.4f, 0.6f, 1.0f});
    ExpectColor(colorizer.PrimaryColor(), {0.2f, 0.4f, 0.6f, 1.0f});
    // Nothing has been replaced yet, so the previous colour is still clear.
    ExpectColor(colorizer.PreviousColor(), Color::Clear());
    colorizer.SetPrimaryColor(def.ArcColor);
    // The second call pushes the arc colour into the previous slot, where it takes the place of
    // the designed colour: only one step back is remembered.
    colorizer.SetPrimaryColor(def.NodeColor);
    ExpectColor(colorizer.PreviousColor(), def.ArcColor);
    ExpectColor(colorizer.CurrentColor(), def.NodeColor);
}

TEST_F(ColorizerTest, TransitionsOverTimeEndAtTheirStatesOnEveryMaterial)
{
    Colorizer& colorizer = MakeColored("Arc", Color::White(), false, true);
    colorizer.SetPrimaryColor(def.ArcColor);
    // The object's own material and its child's, so the loops below check both.
    ASSERT_EQ(colorizer.ChildMaterials().size(), 2u);
    const Color dark = Colorizer::Brightness(def.ArcColor, colorizer.DarkHsb().B);

    colorizer.Darken();
    // Without arguments Darken still takes time here, because this colouriser is not in node mode.
    EXPECT_GT(engine.Tweens().Count(), 0);
    RunUntilIdle();
    for (const auto& material : colorizer.ChildMaterials())
        ExpectColor(material->GetColor(), dark);

    colorizer.Highlight(0.5f, 0.25f, EaseKind::InOutSine);
    // 12 frames make 0.2 s, just short of the 0.25 s delay.
    RunSeconds(0.2f);
    ExpectColor(colorizer.CurrentColor(), dark); // still waiting out its delay
    RunUntilIdle();
    ExpectColor(colorizer.CurrentColor(), def.ArcColor);

    bool faded = false;
    colorizer.Fade(0.3f, [&] { faded = true; });
    RunUntilIdle();
    EXPECT_TRUE(faded);
    for (const auto& material : colorizer.ChildMaterials())
        EXPECT_FLOAT_EQ(material->GetColor().a, 0.0f);
    // The fade stored the opaque colour as the previous one before taking the alpha to 0.
    EXPECT_FLOAT_EQ(colorizer.PreviousColor().a, 1.0f);

    colorizer.Appear(0.5f, 0.0f, EaseKind::OutExpo, 2.0f, 1.0f);
    RunSeconds(0.5f);
    EXPECT_GT(engine.Tweens().Count(), 0); // twice as long at speed 2
    RunUntilIdle();
    EXPECT_FLOAT_EQ(colorizer.CurrentColor().a, 1.0f);
}

TEST_F(ColorizerTest, ZeroTimesApplyAtOnce)
{
    Colorizer& colorizer = MakeColored("Field", Color::White());
    colorizer.SetPrimaryColor(def.FieldColor);

    bool faded = false;
    // No frame is run before the checks: the colour and the callback must both be done when the
    // call returns.
    colorizer.Fade(0.0f, 0.0f, EaseKind::OutBack, [&] { faded = true; });
    EXPECT_FLOAT_EQ(colorizer.CurrentColor().a, 0.0f);
    EXPECT_TRUE(faded);
    // A positive time at speed 0 has no length either.
    colorizer.Appear(0.3f, 0.0f, EaseKind::OutBack, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(colorizer.CurrentColor().a, 90.0f / 255.0f);
    colorizer.Fade(0.0f, nullptr);
    // Brings back the colour from before the fade, so the alpha returns from 0 to 90/255 without a
    // tween.
    colorizer.Previous(0.0f, 0.0f, EaseKind::Linear);
    EXPECT_FLOAT_EQ(colorizer.CurrentColor().a, 90.0f / 255.0f);
    EXPECT_EQ(engine.Tweens().Count(), 0);
}

TEST_F(ColorizerTest, APulseRisesAboveThePrimaryAlphaAndSwingsBackForever)
{
    Colorizer& colorizer = MakeColored("Field", Color::White());
    colorizer.SetPrimaryColor(def.FieldColor);
    // Starts from invisible, so the alpha seen later can only come from the pulse.
    colorizer.Fade(0.0f, nullptr);
    const float rest = def.FieldColor.a;
    colorizer.PulseAppear(0.5f);
    RunSeconds(0.5f);
    // The first rise takes the full 0.5 s and peaks 0.1 above the resting alpha: about 0.353 + 0.1
    // = 0.453.
    EXPECT_NEAR(colorizer.CurrentColor().a, rest + 0.1f, 1e-5f);
    float low = 1.0f;
    float high = 0.0f;
    // Two seconds of frames are sampled to catch both ends of the swing. The low end is the
    // resting alpha, not 0, so the pulse never hides the field again. RunUntilIdle would be no use
    // here, as the tween does not end.
    for (int i = 0; i < 120; ++i)
    {
        engine.Frame(Dt);
        low = std::min(low, colorizer.CurrentColor().a);
        high = std::max(high, colorizer.CurrentColor().a);
    }
    EXPECT_NEAR(low, rest, 1e-3f);
    EXPECT_NEAR(high, rest + 0.1f, 1e-3f);
    EXPECT_LT(high, 1.0f); // never up to full opacity
    EXPECT_TRUE(engine.Tweens().IsTweening(colorizer.GetGameObject()));
}

// Two boards' nodes show the same lit material; one board waves out. The other board's nodes
// must stay opaque: each colouriser shows its own copy of the state material.
TEST_F(ColorizerTest, NodeModeShowsItsOwnCopyOfTheStateMaterials)
{
    auto darkMat = Material::Create(engine::ShaderKind::Lit, {0.1f, 0.1f, 0.2f, 1.0f}, "NodeDark");
    auto litMat = Material::Create(engine::ShaderKind::Lit, {0.3f, 0.5f, 0.7f, 1.0f}, "NodeLit");
    // The order matters: the first entry is shown by Darken, the second by Highlight.
    def.StateMats = {darkMat, litMat};
    Colorizer& leaving = MakeColored("Rotor board 1", def.NodeColor, true);
    Colorizer& staying = MakeColored("Rotor board 2", def.NodeColor, true);
    leaving.Highlight();
    staying.Highlight();
    ExpectColor(leaving.CurrentColor(), litMat->GetColor());
    // Equal in colour but not the same object, neither as the shared material nor as the other
    // board's.
    EXPECT_NE(leaving.selfRenderer->GetMaterial(), litMat);
    EXPECT_NE(leaving.selfRenderer->GetMaterial(), staying.selfRenderer->GetMaterial());

    // Changes the alpha of the leaving node's copy alone; written to the shared material, it would
    // make the staying board vanish too.
    leaving.Fade(0.5f, 0.0f, EaseKind::InExpo, nullptr);
    RunUntilIdle();
    EXPECT_FLOAT_EQ(leaving.selfRenderer->GetMaterial()->GetColor().a, 0.0f);
    EXPECT_FLOAT_EQ(staying.selfRenderer->GetMaterial()->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(litMat->GetColor().a, 1.0f);

    // Swapping state keeps the node's transparency, and node mode ignores the primary colour.
    leaving.Darken();
    EXPECT_FLOAT_EQ(leaving.CurrentColor().a, 0.0f);
    // The alpha is set to 1 before comparing, because the swap took the dark material's colour but
    // kept the node's own alpha of 0.
    ExpectColor(leaving.CurrentColor().WithAlpha(1.0f), darkMat->GetColor());
    staying.SetPrimaryColor(def.NodeFinalColor);
    staying.Darken();
    ExpectColor(staying.CurrentColor(), darkMat->GetColor());
    // State swaps happen at once, so no tween is left after the Darken calls.
    EXPECT_EQ(engine.Tweens().Count(), 0);
}

TEST_F(ColorizerTest, NodeModeWithoutTwoStateMaterialsLogsOnceAndKeepsTheMaterial)
{
    // One entry where node mode needs two, so there is no state to swap to.
    def.StateMats = {Material::Create()};
    Colorizer& colorizer = MakeColored("Rotor", def.NodeColor, true);
    const auto before = colorizer.selfRenderer->GetMaterial();
    colorizer.Highlight();
    colorizer.Darken();
    colorizer.Highlight(0.2f);
    EXPECT_EQ(colorizer.selfRenderer->GetMaterial(), before);
    ExpectColor(colorizer.CurrentColor(), def.NodeColor);
    // Three calls, one error: the colouriser reports the lack once and then leaves the material as
    // it is.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "state material"));
    // The long forms are not node mode: they still animate the brightness.
    colorizer.Darken(0.2f, 0.0f, EaseKind::Linear);
    RunUntilIdle();
    // The expected colour comes from the node's own colour and not from a state material.
    ExpectColor(colorizer.CurrentColor(), Colorizer::Brightness(def.NodeColor, colorizer.DarkHsb().B));
}

TEST(GameDefRecord, TheLastLiveRecordIsPublishedAndAGoneOneIsNeverSeen)
{
    engine::LogCapture log;
    {
        // The inner block ends the engine's life, and with it both records, before the checks that
        // need none to be left.
        engine::Engine engine;
        GameDef& first = engine.GetScene().CreateGameObject("Tuning").AddComponent<GameDef>();
        GameObject& secondObj = engine.GetScene().CreateGameObject("Override");
        GameDef& second = secondObj.AddComponent<GameDef>();
        // Differs from the default of 2, so the value read below shows which record answered.
        second.Scaling = 3.0f;
        EXPECT_EQ(&GameDef::Get(), &second);
        EXPECT_EQ(GameDef::Get().Scaling, 3.0f);
        // Takes the newer record away without running a frame; the older one, still alive, must be
        // published again at once.
        engine.GetScene().DestroyImmediate(&secondObj);
        EXPECT_EQ(&GameDef::Get(), &first);
    }
    EXPECT_EQ(GameDef::TryGet(), nullptr);
    // Without a scene record: the built-in defaults, with one warning.
    const GameDef& defaults = GameDef::Get();
    // A second request, to show that the warning is not repeated. The check below accepts none or
    // one, so it does not depend on whether the defaults were asked for earlier in the same
    // process.
    GameDef::Get();
    EXPECT_EQ(defaults.Scaling, 2.0f);
    EXPECT_FLOAT_EQ(defaults.FieldColor.a, 90.0f / 255.0f);
    EXPECT_LE(log.Count(engine::LogLevel::Warning), 1u);
}

} // namespace
