/*
 * Assembles the playable parts of a puzzle object and carries its progress to the level store.
 * AddTo creates the components and child objects; from then on a change of level state reaches
 * OnLevelStateChanged through the subscription made in Awake, and goes on to the scene's store if
 * move saving is on. Open and SaveLevel instead take the snapshot from PuzzleState themselves. A
 * scene without a store still plays, and the saves are simply skipped.
 */
#include "view/play/PlayComponents.h"

#include "engine/render/Canvas.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "view/play/BoardAction.h"
#include "view/play/BoardInput.h"
#include "view/play/CursorSwipe.h"
#include "view/play/HintController.h"
#include "view/play/HintImages.h"
#include "view/play/LevelStoreHost.h"
#include "view/play/PuzzleInfo.h"
#include "view/play/PuzzleState.h"
#include "view/play/PuzzleView.h"
#include "view/play/SwipeView.h"

namespace View::Game
{

namespace
{

// The hand is drawn a little larger than a node body, in front of the board.
constexpr float HandSize = 1.4f;
constexpr float HintDepth = -1.2f;
// The caption hangs above the board's top row (its place is measured from the top, Init adds
// the board's height), between the boards of the list; slid out of view until shown.
const engine::Vector3 CaptionPosition{0.0f, 1.7f, -0.5f};
constexpr float CaptionSize = 0.9f;

} // namespace

PlayComponents& PlayComponents::AddTo(engine::GameObject& puzzle, bool saveMoves)
{
    engine::Scene& scene = puzzle.GetScene();
    engine::Scene::CreationBatch batch(scene);

    puzzle.AddComponent<PuzzleState>();
    puzzle.AddComponent<BoardInput>();
    puzzle.AddComponent<BoardAction>();
    puzzle.AddComponent<PuzzleView>();

    engine::GameObject& hint = scene.CreateGameObject("CursorSwipe", &puzzle.GetTransform());
    hint.GetTransform().SetLocalPosition({0.0f, 0.0f, HintDepth});
    auto& sprite = hint.AddComponent<engine::SpriteRenderer>(engine::Vector2{HandSize, HandSize},
                                                             engine::Color::White());
    sprite.Picture = HintImages::TutorialHand();
    hint.AddComponent<CursorSwipe>();

    engine::GameObject& info = scene.CreateGameObject("PuzzleInfo", &puzzle.GetTransform());
    engine::GameObject& canvas = scene.CreateGameObject("Canvas", &info.GetTransform());
    canvas.GetTransform().SetLocalPosition(CaptionPosition);
    canvas.AddComponent<engine::Canvas>(engine::Canvas::Mode::WorldSpace);
    engine::GameObject& text = scene.CreateGameObject("Text", &canvas.GetTransform());
    text.AddComponent<engine::TextLabel>("", CaptionSize);
    info.AddComponent<PuzzleInfo>();

    // The builder captures nothing and takes the scene as its argument, so the template holds no
    // reference to this puzzle or its scene.
    puzzle.AddComponent<SwipeView>().Particles =
        engine::Template("SwipeParticles",
                         [](engine::Scene& s) -> engine::GameObject&
                         {
                             engine::GameObject& particles = s.CreateGameObject("SwipeParticles");
                             particles.AddComponent<engine::ParticleEmitter>();
                             return particles;
                         });

    puzzle.AddComponent<HintController>();

    PlayComponents& play = puzzle.AddComponent<PlayComponents>();
    play._saveMoves = saveMoves;
    return play;
}

void PlayComponents::Awake()
{
    _puzzleState = GetComponent<PuzzleState>();
    if (_puzzleState != nullptr)
        _stateToken = _puzzleState->LevelStateChanged.Subscribe(
            [this](const Core::Game::Level& level, bool win) { OnLevelStateChanged(level, win); });
}

void PlayComponents::OnDestroy()
{
    // The subscribed callback holds a bare this, so it must be removed before the component goes.
    // A token of 0 means that nothing was subscribed.
    if (_puzzleState != nullptr && _stateToken != 0) _puzzleState->LevelStateChanged.Unsubscribe(_stateToken);
}

LevelStoreHost* PlayComponents::Store()
{
    // The handle yields null once the host is gone, and the scene is then searched again. With no
    // host in the scene, the search is repeated on every call.
    if (LevelStoreHost* store = _store.Get()) return store;
    _store = GetScene().FindObjectOfType<LevelStoreHost>(/*includeInactive=*/true);
    return _store.Get();
}

void PlayComponents::OnLevelStateChanged(const Core::Game::Level& level, bool win)
{
    if (!_saveMoves) return;
    if (LevelStoreHost* store = Store()) store->SaveLevel(level, win);
}

void PlayComponents::SaveLevel()
{
    // Works whatever _saveMoves says, since that flag covers only the saves made by moves. The win
    // argument is false because this save records a state, not a winning move.
    if (_puzzleState == nullptr || !_puzzleState->HasPuzzle()) return;
    if (LevelStoreHost* store = Store()) store->SaveLevel(_puzzleState->LevelState(), false);
}

void PlayComponents::Open(int level)
{
    if (_puzzleState == nullptr) return;
    _puzzleState->SetBoardEnabled(true);
    _puzzleState->Init(level, 1.0f, 1.0f, false);
    // A level that did not build shows nothing, and its empty snapshot must not overwrite the
    // player's record of it.
    const PuzzleSpawner* spawner = _puzzleState->Spawner();
    // HasPuzzle alone is not enough: for a level out of range Init returns before changing
    // anything, so the former board is still there and only CurrentLevel shows that the request
    // failed.
    if (!_puzzleState->HasPuzzle() || _puzzleState->CurrentLevel != level || spawner == nullptr ||
        !spawner->HasBoard())
        return;
    // Entering a level makes it the player's current one.
    if (_saveMoves) SaveLevel();
}

} // namespace View::Game
