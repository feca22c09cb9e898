// The level list: starting the store, building the list and its bands, the boards in play and
// their subscriptions, switching between play and list mode, restarts and the switches. The
// list mode's drag, coasting, snapping and taps are in ScrollViewListMode.cpp, the flow from a
// won level to the next in ScrollViewWinFlow.cpp; the arithmetic of bands, bounds and coasting
// lives in ListGeometry.

#include "view/list/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "core/game/GameBoard.h"
#include "core/records/Level.h"
#include "core/store/Levels.h"
#include "engine/Engine.h"
#include "engine/input/PanRecognizer.h"
#include "engine/input/PlayProbe.h"
#include "engine/input/ScriptProbe.h"
#include "engine/input/TapRecognizer.h"
#include "engine/log/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/TextLabel.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "services/restart/ResetLevel.h"
#include "view/audio/GameAudio.h"
#include "view/audio/GameClip.h"
#include "view/board/PuzzleScale.h"
#include "view/hud/MoveDisplay.h"
#include "view/hud/NavigationScript.h"
#include "view/hud/ScreenAnchor.h"
#include "view/hud/TipPanel.h"
#include "view/list/CameraScript.h"
#include "view/play/BoardAction.h"
#include "view/play/HintImages.h"
#include "view/play/LevelStoreHost.h"
#include "view/play/PlayComponents.h"
#include "view/play/PuzzleInfo.h"
#include "view/play/PuzzleState.h"
#include "view/play/PuzzleView.h"
#include "view/tuning/GameDef.h"
#include "view/tuning/TweenRules.h"

namespace View::Control
{

namespace
{

// The list is at rest once it is this close to its level's centre and this slow.
constexpr float RestDistance = 0.01f;
constexpr float RestSpeed = 0.001f;
// The pan recogniser's minimum movement.
constexpr float PanMinimumCm = 0.5f;

} // namespace

ScrollView* ScrollView::Find(const engine::Scene& scene)
{
    engine::GameObject* obj = scene.FindWithTag(Tag);
    return obj != nullptr ? obj->GetComponent<ScrollView>() : nullptr;
}

void ScrollView::Awake()
{
    // A whole board waves in with thousands of tweens at once.
    Tween::Rules::EnsureTweenCapacity(Tweens());
    engine::Scene& scene = GetScene();
    _navigation = NavigationScript::Find(scene);
    _moveDisplay = MoveDisplay::Find(scene);
    _gameAudio = GameAudio::Find(scene);
}

void ScrollView::Start()
{
    engine::Application& app = engine::Application::Current();
    _pan = std::make_shared<engine::PanRecognizer>();
    _pan->MinimumDistanceCm = PanMinimumCm;
    _pan->Panned = [this](const engine::PanGesture& pan) { OnPan(pan); };
    _tap = std::make_shared<engine::TapRecognizer>();
    _tap->Tapped = [this](const engine::TapGesture& tap) { OnTap(tap); };
    app.Gestures().Register(_pan);
    app.Gestures().Register(_tap);
    _idleCheck = engine::ScriptProbe::AddIdleCheck([this] { return BusyReason(); });
    // In list mode, which level a tap at the centre would open, and whether it is locked.
    _listReporter = engine::PlayProbe::AddListReporter(
        [this]() -> std::optional<engine::PlayList>
        {
            if (!IsActiveAndEnabled() || !_scrollEnabled || _selectedLevel < 0) return std::nullopt;
            return engine::PlayList{_selectedLevel, Core::Game::Levels::LockMaxLevel()};
        });
    _quitHook =
        GetEngine().AddHook(engine::FramePhase::EndOfFrame,
                            [this]
                            {
                                engine::Application* current = engine::Application::TryCurrent();
                                if (_settledForQuit || current == nullptr || !current->QuitRequested())
                                    return;
                                _settledForQuit = true;
                                if (Game::LevelStoreHost* store = _store.Get()) store->Settle();
                            });

    StartLevelStore();
    // The first piece now, the others at the start of the next frames, before the scene's
    // starts and updates: the frame that opens the list starts and updates the level's puzzle
    // object as the first frame of a game did when the whole start ran at once.
    _starting = true;
    _startHook = GetEngine().AddHook(engine::FramePhase::Input,
                                     [this]
                                     {
                                         if (_starting) ContinueStart();
                                     });
    ContinueStart();
}

void ScrollView::StartLevelStore()
{
    // The store starts here, in the order the game starts up in: the shipped pack and the
    // saved copy are read once the list first becomes active, a few levels a frame (see
    // ContinueStart). The host stops the store when this object goes, on every way out of the
    // game, after the last write has finished.
    Game::LevelStoreHost* host = GetComponent<Game::LevelStoreHost>();
    if (host == nullptr)
    {
        engine::Scene::CreationBatch batch(GetScene());
        host = &GetGameObject().AddComponent<Game::LevelStoreHost>();
        host->LoadInPieces = true;
    }
    _store = host;
}

void ScrollView::ContinueStart()
{
    // One frame's share of the start, counted in levels: the packs are read, then each level's
    // board is built for its size, a level at a time, until the share is spent. The list opens
    // once it is laid out, in a frame with room left for the opening.
    int share = StartLevelsPerFrame;
    Game::LevelStoreHost* host = _store.Get();
    while (host != nullptr && host->Loading())
    {
        if (share-- <= 0) return;
        host->ContinueLoading(1);
    }
    const int count = static_cast<int>(Core::Game::Levels::LevelCount());
    if (!_startLevel)
    {
        if (host == nullptr || !host->Ready() || count <= 0)
        {
            _starting = false;
            const std::string why = Core::Game::Levels::IsInitialized()
                                        ? std::string("the level pack is empty")
                                        : Core::Game::Levels::InitError();
            ShowNoLevels(why);
            return;
        }
        _startLevel = Core::Game::Levels::CurrentLevelNum();
        if (StartLevel)
        {
            if (*StartLevel >= 0 && *StartLevel < count)
                _startLevel = *StartLevel;
            else
                engine::Log::Error("There is no level " + std::to_string(*StartLevel) + ": the pack has " +
                                   std::to_string(count) + " levels, numbered from 0; opening level " +
                                   std::to_string(*_startLevel));
        }
        _sizes.clear();
        _sizes.reserve(static_cast<std::size_t>(count));
    }
    while (static_cast<int>(_sizes.size()) < count)
    {
        if (share-- <= 0) return;
        MeasureLevel(static_cast<int>(_sizes.size()));
    }
    if (share < OpeningLevels) return;
    _starting = false;
    OpenList();
}

void ScrollView::MeasureLevel(int level)
{
    // The board is built here only for its size.
    if (std::unique_ptr<Core::Game::GameBoard> board = Core::Game::Levels::BuildLevel(level, false))
        _sizes.emplace_back(board->Size());
    else
    {
        _sizes.emplace_back(std::nullopt);
        engine::Log::Warning("Failed to create level (" + std::to_string(level) + ")");
    }
}

void ScrollView::OpenList()
{
    // The pictures every puzzle object shares are painted once, before the first is made.
    Game::HintImages::TutorialHand();
    const int count = static_cast<int>(Core::Game::Levels::LevelCount());
    _selectedLevel = _startLevel.value_or(0);
    _bounds = ListGeometry::Layout(_sizes, GameDef::Get().Scaling);
    _sizes = {};
    _levels.assign(static_cast<std::size_t>(count), {});
    _live.clear();
    if (!_bounds.Any())
    {
        ShowNoLevels("none of the " + std::to_string(count) + " levels can be built");
        return;
    }
    if (LevelObject(_selectedLevel) == nullptr)
    {
        engine::Log::Error("Failed to start at level (" + std::to_string(_selectedLevel) + ")");
        // The player is not left without a board: the next level that builds opens instead
        // (or the one before, at the end of the list).
        int other = ListGeometry::Neighbour(_bounds.Levels, _selectedLevel, +1);
        if (other < 0) other = ListGeometry::Neighbour(_bounds.Levels, _selectedLevel, -1);
        _selectedLevel = other;
    }

    SetBoardEnabled(_selectedLevel, true);
    Subscribe(_selectedLevel);
    GetTransform().SetPosition(
        {0.0f, _bounds.Levels[static_cast<std::size_t>(_selectedLevel)].Centre(), 0.0f});
    if (Game::PuzzleState* state = LevelState(_selectedLevel)) state->Init(_selectedLevel, 1.0f, 1.0f, false);
    WriteLevelEvent(_selectedLevel, "play");
    ShowPlayHud(_selectedLevel, false);
}

void ScrollView::ShowNoLevels(const std::string& why)
{
    engine::Log::Error("The level list has no levels to show: " + why);
    // Said on screen too, where the board would be, and kept in the middle of any screen.
    engine::Scene& scene = GetScene();
    engine::GameObject& canvas = scene.CreateGameObject("NoLevels");
    canvas.AddComponent<engine::Canvas>(engine::Canvas::Mode::ScreenSpace);
    engine::GameObject& middle = scene.CreateGameObject("Middle", &canvas.GetTransform());
    auto& anchor = middle.AddComponent<ScreenAnchor>();
    anchor.Mode = ScreenAnchor::Space::Canvas;
    anchor.Anchor = {0.5f, 0.5f};
    engine::GameObject& text = scene.CreateGameObject("Text", &middle.GetTransform());
    text.AddComponent<engine::TextLabel>("The levels could not be loaded: " + why, 22.0f,
                                         engine::Color::FromBytes(235, 240, 245));
    anchor.Apply();
}

engine::GameObject* ScrollView::CreateLevel(int level)
{
    engine::GameObject* obj = GetScene().Instantiate(PuzzleGamePrefab, &GetTransform());
    if (obj == nullptr)
    {
        engine::Log::Error("The level list cannot make level " + std::to_string(level) +
                           ": no puzzle template \"" + PuzzleGamePrefab + "\"");
        _bounds.Levels[static_cast<std::size_t>(level)].Built = false;
        return nullptr;
    }
    obj->SetName("PuzzleGame (" + std::to_string(level + 1) + ")");
    _levels[static_cast<std::size_t>(level)] = obj;
    _live.push_back(level);
    Game::PuzzleState* state = obj->GetComponent<Game::PuzzleState>();
    if (state != nullptr) state->SetBoardEnabled(false);
    const float centre = _bounds.Levels[static_cast<std::size_t>(level)].Centre();
    engine::Transform& t = obj->GetTransform();
    t.SetLocalPosition(t.LocalPosition() + engine::Vector3{0.0f, -centre, 0.0f});
    // Built when first needed: waving in quickly and at once.
    if (state != nullptr) state->Save(level, 0.4f, 0.0f);
    return obj;
}

engine::GameObject* ScrollView::LiveObject(int level) const
{
    if (level < 0 || static_cast<std::size_t>(level) >= _levels.size()) return nullptr;
    return _levels[static_cast<std::size_t>(level)].Get();
}

Game::PuzzleState* ScrollView::LiveState(int level) const
{
    engine::GameObject* obj = LiveObject(level);
    return obj != nullptr ? obj->GetComponent<Game::PuzzleState>() : nullptr;
}

engine::GameObject* ScrollView::LevelObject(int level)
{
    if (engine::GameObject* obj = LiveObject(level)) return obj;
    if (level < 0 || static_cast<std::size_t>(level) >= _levels.size() ||
        !_bounds.Levels[static_cast<std::size_t>(level)].Built)
        return nullptr;
    return CreateLevel(level);
}

Game::PuzzleState* ScrollView::LevelState(int level)
{
    engine::GameObject* obj = LevelObject(level);
    return obj != nullptr ? obj->GetComponent<Game::PuzzleState>() : nullptr;
}

void ScrollView::ReleaseFarLevels()
{
    std::vector<int> kept{_selectedLevel, _subscribed.Level};
    for (int step : {-1, +1})
        for (int k = 0, n = _selectedLevel; k < KeptSteps; ++k)
        {
            n = ListGeometry::Neighbour(_bounds.Levels, n, step);
            if (n < 0) break;
            kept.push_back(n);
        }
    std::erase_if(_live,
                  [&](int level)
                  {
                      if (std::find(kept.begin(), kept.end(), level) != kept.end()) return false;
                      // The object goes with its board and views at the end of the frame; the slot
                      // is free at once, so the level can be made again if it comes back.
                      if (engine::GameObject* obj = LiveObject(level)) GetScene().Destroy(obj);
                      _levels[static_cast<std::size_t>(level)] = {};
                      return true;
                  });
}

Game::PuzzleInfo* ScrollView::Caption(int level) const
{
    engine::GameObject* obj = LiveObject(level);
    return obj != nullptr ? obj->GetComponentInChildren<Game::PuzzleInfo>(true) : nullptr;
}

float ScrollView::ListHeight() const
{
    return GetTransform().Position().y;
}

void ScrollView::SetListHeight(float height)
{
    const engine::Vector3 p = GetTransform().Position();
    GetTransform().SetPosition({p.x, _bounds.Clamp(height), 0.0f});
}

void ScrollView::SetBoardEnabled(int level, bool enabled)
{
    if (Game::PuzzleState* state = enabled ? LevelState(level) : LiveState(level))
        state->SetBoardEnabled(enabled);
}

void ScrollView::Subscribe(int level)
{
    Unsubscribe();
    engine::GameObject* obj = LevelObject(level);
    if (obj == nullptr) return;
    _subscribed.Level = level;
    engine::Handle<ScrollView> self(this);
    if (auto* scale = obj->GetComponent<Game::PuzzleScale>())
        _subscribed.Init = scale->PuzzleInit.Subscribe(
            [self]
            {
                if (ScrollView* list = self.Get()) list->OnPuzzleInit();
            });
    if (auto* action = obj->GetComponent<Game::BoardAction>())
        _subscribed.Win = action->PuzzleWin.Subscribe(
            [self](int won)
            {
                if (ScrollView* list = self.Get()) list->OnPuzzleWin(won);
            });
    // The board in play saves every move's record; the others none.
    if (auto* play = obj->GetComponent<Game::PlayComponents>()) play->SetSaveMoves(true);
    if (auto* state = obj->GetComponent<Game::PuzzleState>())
        _subscribed.State = state->LevelStateChanged.Subscribe(
            [self](const Core::Game::Level& record, bool win)
            {
                if (ScrollView* list = self.Get()) list->OnLevelStateChanged(record, win);
            });
}

void ScrollView::Unsubscribe()
{
    if (engine::GameObject* obj = LiveObject(_subscribed.Level))
    {
        if (auto* scale = obj->GetComponent<Game::PuzzleScale>())
            scale->PuzzleInit.Unsubscribe(_subscribed.Init);
        if (auto* action = obj->GetComponent<Game::BoardAction>())
            action->PuzzleWin.Unsubscribe(_subscribed.Win);
        if (auto* state = obj->GetComponent<Game::PuzzleState>())
            state->LevelStateChanged.Unsubscribe(_subscribed.State);
        if (auto* play = obj->GetComponent<Game::PlayComponents>()) play->SetSaveMoves(false);
    }
    _subscribed = {};
}

void ScrollView::EnableScroll()
{
    if (_frozen || _selectedLevel < 0) return;
    if (_scrollEnabled)
    {
        // The level-select button enters the level at the centre only when it is open, as a
        // tap does.
        if (Core::Game::Levels::LockMaxLevel() < _selectedLevel)
        {
            RefuseLocked();
            return;
        }
        DisableScroll(0.0f);
        return;
    }
    // A win is played out to its end and the next level started before the list can open.
    if (WinUnderWay()) return;
    // Nor can it open while the button holder still turns into play: a second turn started
    // from the middle of the first would leave the holder showing one face while the other
    // takes the presses. Entering play waits for the turn the same way.
    if (NavigationScript* nav = _navigation.Get(); nav != nullptr && nav->IsTweening()) return;
    CancelWinFlow();
    if (NavigationScript* nav = _navigation.Get()) nav->Hide();
    SetBoardEnabled(_selectedLevel, false);
    RevealLevelsAround(_selectedLevel);
    Unsubscribe();
    if (const std::optional<float> zoom = ListZoom(_selectedLevel))
        _cameraZoomId = CameraScript::ZoomCamera(*zoom, CameraZoomTime, engine::EaseKind::InSine);
    _panVelocity = {0.0f, 1.0f / VelocityScalingFactor, 0.0f};
    _magnetVelocity = engine::Vector3{0.0f};
    _scrollEnabled = true;
    if (GameAudio* audio = _gameAudio.Get()) audio->Play(GameClip::MenuSelect, 0.0f, 0.3f, 0.0f);
    if (Game::PuzzleInfo* caption = Caption((_selectedLevel))) caption->Show();
    WriteLevelEvent(_selectedLevel, "list");
    ShowPlayHud(_selectedLevel, true);
}

void ScrollView::RefuseLocked()
{
    // The press is heard even though the level stays shut.
    if (GameAudio* audio = _gameAudio.Get()) audio->Play(GameClip::MenuSelect, 0.0f, 0.3f, 0.0f);
    if (NavigationScript* nav = _navigation.Get())
        nav->ShowTip(std::string(GameTexts::Get(TextId::LockedLevel)));
}

void ScrollView::DisableScroll(float delay)
{
    if (_frozen || _selectedLevel < 0) return;
    if (NavigationScript* nav = _navigation.Get(); nav != nullptr && nav->IsTweening()) return;
    CancelWinFlow();
    _scrollEnabled = false;
    _isPanning = false;
    if (NavigationScript* nav = _navigation.Get()) nav->Show();
    Game::PuzzleState* state = LevelState(_selectedLevel);
    // The level at the centre was built as a neighbour; one that was not is built now.
    if (state != nullptr && !state->GetSaveState().Started) state->InitSaved();
    if (MoveDisplay* display = _moveDisplay.Get(); display != nullptr && state != nullptr)
        display->UpdateText(state->NumMoves(), state->MovesBestScore(), true, true);
    if (Game::PuzzleInfo* caption = Caption((_selectedLevel))) caption->Hide();
    for (int n : {ListGeometry::Neighbour(_bounds.Levels, _selectedLevel, -1),
                  ListGeometry::Neighbour(_bounds.Levels, _selectedLevel, +1)})
        if (Game::PuzzleState* neighbour = LiveState(n))
        {
            neighbour->DestroyBoard(false);
            if (Game::PuzzleInfo* caption = Caption((n))) caption->Hide();
        }
    // So do the boards the list built further off on the way here: close in on a small board,
    // the camera would show them under it.
    for (int n = 0; n < static_cast<int>(_bounds.Levels.size()); ++n)
        if (Game::PuzzleState* other = n != _selectedLevel ? LiveState(n) : nullptr;
            other != nullptr && other->GetSaveState().Started)
        {
            other->DestroyBoard(false);
            if (Game::PuzzleInfo* caption = Caption((n))) caption->Hide();
        }
    Subscribe(_selectedLevel);
    SetBoardEnabled(_selectedLevel, true);
    engine::GameObject* obj = LevelObject(_selectedLevel);
    // Entering a level is a new start for it: a board won as it was built has its win.
    if (auto* action = obj != nullptr ? obj->GetComponent<Game::BoardAction>() : nullptr)
        action->HoldWin(false);
    if (auto* view = obj != nullptr ? obj->GetComponent<Game::PuzzleView>() : nullptr) view->OnViewUpdated();
    if (auto* scale = obj != nullptr ? obj->GetComponent<Game::PuzzleScale>() : nullptr)
        CameraScript::FitToBoard(*scale, CameraZoomTime, engine::EaseKind::InSine);
    const float centre = _bounds.Levels[static_cast<std::size_t>(_selectedLevel)].Centre();
    _listMoveId = Tweens()
                      .MoveLocal(GetGameObject(), {0.0f, centre, 0.0f}, ListMoveTime)
                      .SetDelay(delay)
                      .SetEase(engine::EaseKind::InOutSine)
                      .Id();
    // The level entered becomes the player's current one.
    SaveBoard(state);
    WriteLevelEvent(_selectedLevel, "play");
    ShowPlayHud(_selectedLevel, false);
    ReleaseFarLevels();
}

void ScrollView::RestartLevel()
{
    // During a win the restart would throw the win away, or restart a level not yet shown.
    if (_starting || _scrollEnabled || _frozen || WinUnderWay()) return;
    // A level only the saved copy holds has no start to go back to: say so, and spend nothing.
    if (!Core::Game::Levels::CanRestart(_selectedLevel))
    {
        if (NavigationScript* nav = _navigation.Get())
            nav->ShowTip(std::string(GameTexts::Get(TextId::CannotRestart)));
        return;
    }
    if (::ResetLevel* reset = GetComponent<::ResetLevel>())
        reset->RestartLevel();
    else
        engine::Log::Warning("RestartLevel: no ResetLevel on the level list");
}

void ScrollView::RestartSelectedLevel()
{
    Game::PuzzleState* state = LevelState(_selectedLevel);
    if (state == nullptr || !Core::Game::Levels::CanRestart(_selectedLevel)) return;
    state->Init(_selectedLevel, 1.0f, 1.0f, true);
    // The level as shipped is stored at once: the moves dropped stay dropped when the game is
    // opened again, as the restart they cost says.
    SaveBoard(state);
}

void ScrollView::ToggleMusic()
{
    if (GameAudio* audio = _gameAudio.Get()) audio->SetMusicEnabled(!audio->MusicEnabled());
}

void ScrollView::ToggleSfx()
{
    if (GameAudio* audio = _gameAudio.Get()) audio->SetSfxEnabled(!audio->SfxEnabled());
}

void ScrollView::ToggleSettings()
{
    if (NavigationScript* nav = _navigation.Get()) nav->ToggleSettings();
}

void ScrollView::ToggleFreeze()
{
    _frozen = !_frozen;
    if (_frozen)
    {
        // A drag under way when the panel opens ends there.
        _isPanning = false;
        if (_pan) _pan->Reset();
    }
}

void ScrollView::OnPuzzleInit()
{
    if (_scrollEnabled) return;
    engine::GameObject* obj = LevelObject(_selectedLevel);
    if (auto* scale = obj != nullptr ? obj->GetComponent<Game::PuzzleScale>() : nullptr)
        CameraScript::FitToBoard(*scale, engine::EaseKind::InOutSine);
}

void ScrollView::SaveBoard(Game::PuzzleState* state)
{
    if (state == nullptr) return;
    if (auto* play = state->GetComponent<Game::PlayComponents>()) play->SaveLevel();
}

void ScrollView::WriteLevelEvent(int level, const char* mode) const
{
    if (engine::Application* app = engine::Application::TryCurrent())
        app->Events().Write("level", {{"level", level}, {"mode", mode}});
}

const char* ScrollView::BusyReason() const
{
    if (_starting) return "the level list is being made";
    if (_winStartId != 0 && Tweens().IsTweening(_winStartId)) return "the next level is about to start";
    if (Tweens().IsTweening(GetGameObject())) return "the list moves";
    if (_cameraZoomId != 0 && Tweens().IsTweening(_cameraZoomId)) return "the camera zooms";
    if (CameraScript::ZoomId() != 0 && Tweens().IsTweening(CameraScript::ZoomId())) return "the camera zooms";
    if (!_scrollEnabled || _frozen || _selectedLevel < 0) return nullptr;
    if (_isPanning) return "the list is dragged";
    const float d = ListHeight() - _bounds.Levels[static_cast<std::size_t>(_selectedLevel)].Centre();
    if (std::abs(d) > RestDistance || std::abs(_panVelocity.y) > RestSpeed) return "the list coasts";
    return nullptr;
}

void ScrollView::OnDestroy()
{
    engine::ScriptProbe::Remove(_idleCheck);
    engine::PlayProbe::Remove(_listReporter);
    if (_quitHook != 0) GetEngine().RemoveHook(_quitHook);
    if (_startHook != 0) GetEngine().RemoveHook(_startHook);
    if (engine::Application* app = engine::Application::TryCurrent())
    {
        if (_pan) app->Gestures().Unregister(_pan.get());
        if (_tap) app->Gestures().Unregister(_tap.get());
    }
    Unsubscribe();
}

} // namespace View::Control
