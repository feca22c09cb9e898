/*
 * Inspects the live scene after soak play for things that outlived their board and for controls
 * whose look disagrees with their state. Leftovers are found by counting: views in a puzzle's tree
 * against the spawner's maps, lattice children against the lattice's own lists, and event
 * subscribers against a snapshot that the caller takes beforehand with the same counting function.
 * Those mismatches are raised directly as gtest failures, while the look check returns lines of
 * text and leaves the verdict to its caller.
 */
#include "soak/SoakScene.h"

#include "core/store/Levels.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "view/audio/GameAudio.h"
#include "view/board/ArcView.h"
#include "view/board/FieldView.h"
#include "view/board/LatticeView.h"
#include "view/board/NodeView.h"
#include "view/board/PuzzleScale.h"
#include "view/board/PuzzleSpawner.h"
#include "view/hud/ButtonScript.h"
#include "view/hud/ButtonType.h"
#include "view/hud/MenuRotator.h"
#include "view/list/ScrollView.h"
#include "view/play/BoardAction.h"
#include "view/play/HintController.h"
#include "view/play/PlayComponents.h"
#include "view/play/PuzzleState.h"
#include "view/play/PuzzleView.h"

#include <gtest/gtest.h>

#include <string>

namespace Soak
{

namespace
{

// Counts objects that carry the component, not components: an object holding two of them adds one.
template <class T> std::size_t CountInTree(engine::GameObject& root)
{
    std::size_t n = 0;
    root.ForEachInTree(
        [&](engine::GameObject& obj)
        {
            if (obj.GetComponent<T>() != nullptr) ++n;
        });
    return n;
}

} // namespace

// A missing component leaves its count at zero. The state count is corrected for the board's own
// listeners, so that only subscriptions from outside remain.
Subscribers SubscribersOf(engine::GameObject& puzzle)
{
    Subscribers s;
    if (auto* c = puzzle.GetComponent<View::Game::PuzzleScale>()) s.Init = c->PuzzleInit.SubscriberCount();
    if (auto* c = puzzle.GetComponent<View::Game::BoardAction>()) s.Win = c->PuzzleWin.SubscriberCount();
    if (auto* c = puzzle.GetComponent<View::Game::PuzzleState>())
        s.State = c->LevelStateChanged.SubscriberCount();
    // A board's own hint and its save piece listen to its moves for as long as the board lives;
    // only the list's subscription comes and goes.
    if (puzzle.GetComponent<View::Game::HintController>() != nullptr && s.State > 0) --s.State;
    // Both corrections test for zero first because the count is unsigned and would wrap round.
    // Three subscribers on a board with both a hint and a save piece come out as one, the list's.
    if (puzzle.GetComponent<View::Game::PlayComponents>() != nullptr && s.State > 0) --s.State;
    if (auto* c = puzzle.GetComponent<View::Game::PuzzleView>()) s.View = c->ViewUpdated.SubscriberCount();
    return s;
}

// The snapshot is indexed by level number, so it needs an entry for every level that has a live
// object now, even if it had none at the start.
void ExpectNothingLeftBehind(const View::Control::ScrollView& list, const engine::TweenManager& tweens,
                             const std::vector<Subscribers>& atStart)
{
    const int levels = static_cast<int>(Core::Game::Levels::LevelCount());
    for (int level = 0; level < levels; ++level)
    {
        SCOPED_TRACE("level " + std::to_string(level));
        engine::GameObject* puzzle = list.LiveObject(level);
        // Levels without a live puzzle object have nothing to inspect.
        if (puzzle == nullptr) continue;
        auto* spawner = puzzle->GetComponent<View::Game::PuzzleSpawner>();
        // A fatal assertion returns from the whole function, so the levels after this one go
        // unchecked. The counts below need the spawner.
        ASSERT_NE(spawner, nullptr);
        const std::size_t nodes = CountInTree<View::Items::NodeView>(*puzzle);
        const std::size_t fields = CountInTree<View::Items::FieldView>(*puzzle);
        const std::size_t arcs = CountInTree<View::Items::ArcView>(*puzzle);
        std::size_t latticeObjects = 0;
        std::size_t latticeKnown = 0;
        if (View::Game::LatticeView* lattice = spawner->Lattice())
        {
            // Every direct child of the lattice should be a line or grid point it still lists; a
            // child that was dropped from the lists but not destroyed makes this number the larger
            // one.
            latticeObjects = lattice->GetGameObject().GetTransform().Children().size();
            latticeKnown = lattice->HorizontalLines().size() + lattice->VerticalLines().size();
            // Grid positions may be empty, and only filled ones have an object to match.
            for (const auto& point : lattice->GridPoints())
                if (point) ++latticeKnown;
        }
        if (spawner->HasBoard())
        {
            EXPECT_EQ(nodes, spawner->NodeMap().Count());
            EXPECT_EQ(fields * 2, spawner->FieldMap().Count()) << "each field is mapped at both ends";
            // An arc held in a node is out of the map until it is pushed.
            EXPECT_GE(arcs * 2, spawner->ArcMap().Count());
            // The two bounds leave room for one held arc, which accounts for two map entries. With
            // 10 arcs the map may hold 20 entries, or 18 while one is held; 22 breaks the first
            // bound and 16 this one.
            EXPECT_LE(arcs * 2, spawner->ArcMap().Count() + 2);
            EXPECT_EQ(latticeObjects, latticeKnown);
        }
        else
        {
            // The counts are unsigned, so a sum of zero means that none of the three kinds is
            // left.
            EXPECT_EQ(nodes + fields + arcs, 0u) << "views of a board that went away";
            EXPECT_EQ(latticeObjects, 0u) << "lattice objects of a board that went away";
            // Looks through the whole tree, since an animation may still run on an object that
            // carries none of the views counted above.
            std::size_t tweening = 0;
            puzzle->ForEachInTree(
                [&](engine::GameObject& obj)
                {
                    if (tweens.IsTweening(obj)) ++tweening;
                });
            EXPECT_EQ(tweening, 0u) << "objects still tweening on a puzzle whose board went away";
        }
        const Subscribers now = SubscribersOf(*puzzle);
        // The list makes a level's puzzle object when it comes near: one made after the start
        // begins with what every fresh one has, as the one in play at the start did.
        Subscribers then = atStart[static_cast<std::size_t>(level)];
        // A zero here is replaced by the first nonzero count in the snapshot. If level 8 had 0 at
        // the start and level 3 had 2, level 8 is now expected to have 2; if all were zero, zero
        // stays the expectation.
        if (then.View == 0)
            for (const Subscribers& other : atStart)
                if (other.View != 0)
                {
                    then.View = other.View;
                    break;
                }
        EXPECT_EQ(now.View, then.View) << "ViewUpdated subscribers";
        // One subscription each is expected on the selected level while the list does not scroll,
        // and none anywhere else. These three are held to this fixed number and not to the
        // snapshot, so leftovers already there at the start would show too.
        const std::size_t listOnes = list.ScrollEnabled() || level != list.SelectedLevel() ? 0u : 1u;
        EXPECT_EQ(now.Init, listOnes) << "PuzzleInit subscribers";
        EXPECT_EQ(now.Win, listOnes) << "PuzzleWin subscribers";
        EXPECT_EQ(now.State, listOnes) << "LevelStateChanged subscribers";
    }
}

std::vector<std::string> ModeLookFaults(engine::Scene& scene, bool listMode)
{
    using View::Control::ButtonType;
    std::vector<std::string> faults;
    // Without a GameAudio in the scene there is no switch state to compare with, and only the
    // button holders are checked.
    if (const auto* audio = View::Control::GameAudio::Find(scene))
        for (auto* button : scene.FindObjectsOfType<View::Control::ButtonScript>(true))
        {
            const bool music = button->ButtonType == ButtonType::MusicToggle;
            if (!music && button->ButtonType != ButtonType::SfxToggle) continue;
            // A press flips the switch at once and the look once the button is pushed in: while
            // the press plays out the two differ, as they should.
            if (button->Tweens().IsTweening(button->GetGameObject())) continue;
            const bool on = music ? audio->MusicEnabled() : audio->SfxEnabled();
            const engine::GameObject* primary = button->ButtonShapePrimary.Get();
            // The primary shape is the "on" look, so its active flag must equal the switch. If the
            // sound is off and the primary is active, the line says that the "on" look shows while
            // the sound is off. A button without a primary shape is passed over.
            if (primary != nullptr && primary->ActiveSelf() != on)
                faults.push_back(std::string(View::Control::ButtonTypeName(button->ButtonType)) +
                                 " shows its " + (on ? "\"off\"" : "\"on\"") + " look while " +
                                 (music ? "the music" : "the sound") + " is " + (on ? "on" : "off"));
        }
    // The play face stands at 0 degrees and the list face at 180. The comparison is exact, with no
    // tolerance, so the caller should have the holders at rest and pass the mode they have settled
    // in.
    for (const auto* rotator : scene.FindObjectsOfType<View::Control::MenuRotator>())
        if (rotator->CurrentRotation() != (listMode ? 180.0f : 0.0f))
            faults.push_back("the button holder shows its " +
                             std::string(rotator->CurrentRotation() == 0.0f ? "play" : "list") + " face in " +
                             (listMode ? "the list" : "play"));
    return faults;
}

} // namespace Soak
