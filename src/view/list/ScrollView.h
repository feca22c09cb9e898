#pragma once
// The level list, the game's main component, on the list object tagged "MainView". It lines
// up one band per level one under the other (ListGeometry) and moves the list object, never the
// camera. A level's puzzle object is made from the puzzle template only when it is needed (the
// level in play, the levels beside the centre as they come near) and sent away again once the
// list has moved a few levels past it, so the start and every scroll step cost the same for any
// length of pack. Two modes:
//
//   play mode   one board is enabled and played; the list switches on the saving of its moves,
//               its wins come here to be reported, and its framing zooms the camera
//               (OnPuzzleInit)
//   list mode   no board takes input; a drag moves the list, which coasts and snaps to a
//               level, the camera zoom follows, the levels beside the centre are built as they
//               come near, and a tap near the screen's centre opens the level there if it is
//               unlocked ("请先完成前置关卡！" otherwise)
//
// When first active it registers its pan and tap recognisers and starts the level store (a
// LevelStoreHost on this object, which stops with this object, finishing the last write). The
// rest of the start is spread over the first frames, a piece a frame, so that no frame grows
// with the pack: the store reads the shipped pack and the saved copy a few levels at a time,
// the list builds each level's board once for its size a few levels at a time, and then it
// lays out the bands and opens the player's current level in play mode (or StartLevel, when
// set). Until then the list takes no input and a scripted `wait-idle` waits. A pack that cannot
// be read is refused and said on screen once its reading ends. When the game is asked to quit (the
// back key, the window closed), the writes under way are finished at the end of that frame,
// before the platform stops, so the last save and its event-log entry are never lost.
//
// A win sends "quorlet.level.complete" with the values of the level as it was built (before
// this win; the play time as the win arrives), moves the list to the next level that builds
// after a second and starts it half a second after the win, saving its snapshot so that it
// becomes the player's current level (the game reopens there, not on the level just won). The
// last level's win says that every level is done (TipTexts::AllLevelsDone) and starts the last
// level again; a board of it that is won as it is built then waits, won, for the player.
// From the winning move until the next level has started, the restart and level-select presses
// are ignored: the win is always played out and never spent on a level the player has not seen.
// In the list, the level-select button opens only an unlocked level ("请先完成前置关卡！").
// While the button holder turns between its faces, the level-select press is ignored in
// either mode, so the face shown is always the one that takes the presses.
//
// Beyond the modes: a settings freeze of its own (ToggleFreeze) stops drags, taps, coasting and
// mode changes without touching the mode. Levels that do not build keep an empty slot that
// every walk steps over; with no level at all the list shows why on screen and does nothing.
//
// The restart button's RestartLevel goes to the ResetLevel on this object (rationed restarts,
// paid for with rewarded videos); it is ignored in list mode and while the settings freeze.
//
// The event log gets
//   level   level, mode ("play" or "list"): a level started in play mode, or the mode changed
// and, in list mode, a look from outside (engine::PlayProbe) learns the level at the centre and
// the highest unlocked one.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/Point.h"
#include "engine/Event.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "infra/texts/GameTexts.h"
#include "services/restart/IRestartLevelList.h"
#include "view/hud/ILevelList.h"
#include "view/list/ListGeometry.h"

namespace Core::Game
{
class Level;
}
namespace engine
{
class PanRecognizer;
class TapRecognizer;
struct PanGesture;
struct TapGesture;
class GameObject;
} // namespace engine
namespace View::Game
{
class PuzzleInfo;
class PuzzleState;
class LevelStoreHost;
} // namespace View::Game

namespace View::Control
{

class GameAudio;
class MoveDisplay;
class NavigationScript;

class ScrollView : public engine::Component, public ILevelList, public IRestartLevelList
{
public:
    static constexpr std::string_view Tag = "MainView";
    static constexpr float CameraZoomTime = 1.0f;
    static constexpr float VelocityScalingFactor = ListGeometry::VelocityScalingFactor;
    static constexpr float ListMoveTime = 0.5f;
    static constexpr float WinScrollDelay = 1.0f;
    static constexpr float WinStartDelay = 0.5f;
    static constexpr std::string_view LockedTip = GameTexts::Chinese(TextId::LockedLevel);
    static constexpr const char* CompleteEvent = "quorlet.level.complete";

    // The registered template each level's puzzle object is made from.
    std::string PuzzleGamePrefab = "Prefabs/PuzzleGame";
    // The level to open instead of the player's current one (a tool's --level), from 0.
    std::optional<int> StartLevel;

    // ILevelList
    void EnableScroll() override;
    void RestartLevel() override;
    void ToggleMusic() override;
    void ToggleSfx() override;
    void ToggleFreeze() override;
    bool IsFrozen() const override { return _frozen; }

    void DisableScroll(float delay);
    // List mode, from the keyboard: glides to the next built level up (+1, later levels) or
    // down (-1); opens the level at the centre as a tap there does (not a locked one).
    void StepList(int step);
    void OpenCentreLevel();
    void ToggleSettings();

    // What the list shows, for the HUD and for tests; and, with RestartSelectedLevel, what the
    // rationed restarts (the ResetLevel on this object) ask of the list.
    bool ScrollEnabled() const override { return _scrollEnabled; }
    int SelectedLevel() const override { return _selectedLevel; }
    void RestartSelectedLevel() override;
    const ListGeometry::Bands& LevelBounds() const { return _bounds; }
    float ListHeight() const;
    bool IsPanning() const { return _isPanning; }
    engine::Vector3 PanVelocity() const { return _panVelocity; }
    engine::Vector3 MagnetVelocity() const { return _magnetVelocity; }
    // The puzzle object of a level, made when first asked for; null for an empty slot or a
    // number outside the list.
    engine::GameObject* LevelObject(int level);
    Game::PuzzleState* LevelState(int level);
    // The same if the level's puzzle object is made at the moment (nothing is made here).
    engine::GameObject* LiveObject(int level) const;
    Game::PuzzleState* LiveState(int level) const;
    // Why the list is not at rest (nullptr when it is), for scripted runs.
    const char* BusyReason() const;

    // The list on the active object tagged "MainView"; null when there is none.
    static ScrollView* Find(const engine::Scene& scene);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    struct Subscription
    {
        int Level = -1;
        engine::EventToken Init = 0;
        engine::EventToken Win = 0;
        engine::EventToken State = 0;
    };
    // The values of the completion event, taken when the winning move is saved (the play time
    // when the win arrives).
    struct Completion
    {
        int Level = -1;
        std::string Name;
        std::int64_t Moves = 0;
        std::int64_t MovesBestScore = 0;
        double TimeElapsed = 0.0;
        std::int64_t WinCount = 0;
    };

    void StartLevelStore();
    void ContinueStart();
    // Builds the board of the level for its size.
    void MeasureLevel(int level);
    void OpenList();
    engine::GameObject* CreateLevel(int level);
    // Sends away the puzzle objects of levels far from the one at the centre.
    void ReleaseFarLevels();
    void ShowNoLevels(const std::string& why);
    void Subscribe(int level);
    void Unsubscribe();
    void SetBoardEnabled(int level, bool enabled);
    // The caption under a level's puzzle object; null for an empty slot.
    Game::PuzzleInfo* Caption(int level) const;
    void RevealLevelsAround(int level);
    void ZoomAndSnap(float height);
    // The list-mode zoom for a level at the centre: it fills the share _scaleRatio of the
    // screen, and its neighbours fit the same share of its width; none for an empty slot.
    std::optional<float> ListZoom(int level) const;
    // How many built levels on either side of the centre keep their puzzle objects.
    static constexpr int KeptSteps = 3;
    // A frame's share of the start, in levels read from a pack or built for their sizes (each
    // about a quarter of a million instructions), and the share the opening of the list takes
    // (the pictures its puzzle objects share, the level in play).
    static constexpr int StartLevelsPerFrame = 40;
    static constexpr int OpeningLevels = 24;
    void SetListHeight(float height);
    void CancelWinFlow();
    // A locked level asked for: a press sound and the tip that says so.
    void RefuseLocked();
    void WriteLevelEvent(int level, const char* mode) const;
    // The play screen's caption for a level entering play, or, in list mode, the list's hints
    // (ScrollViewPlayHud.cpp).
    void ShowPlayHud(int level, bool listMode);
    void ShowListHint(int level);
    void ShowWinMoment(int level, std::int64_t moves, std::int64_t bestBefore);

    void OnPan(const engine::PanGesture& pan);
    void OnTap(const engine::TapGesture& tap);
    void OnPuzzleInit();
    void OnPuzzleWin(int level);
    // The board in play saves its own moves (PlayComponents); the list keeps what a win's
    // completion event reports.
    void OnLevelStateChanged(const Core::Game::Level& level, bool win);
    // Saves the board's record: the level becomes the player's current one.
    void SaveBoard(Game::PuzzleState* state);
    void StartWonNext(int won, int next);
    // A win is being played out on the board in play, or the next level's start is scheduled.
    bool WinUnderWay() const;

    // The start is spread over the first frames (ContinueStart): the levels read, their boards
    // measured, and then the list opened on _startLevel.
    bool _starting = false;
    std::optional<int> _startLevel;
    std::vector<std::optional<Core::Data::Point>> _sizes;
    bool _scrollEnabled = false;
    bool _frozen = false;
    int _selectedLevel = -1;
    // One slot per level: its puzzle object while it is near the centre (or asked for).
    std::vector<engine::Handle<engine::GameObject>> _levels;
    // The levels whose puzzle objects are made, in the order they were made.
    std::vector<int> _live;
    ListGeometry::Bands _bounds;
    bool _isPanning = false;
    engine::Vector3 _panVelocity{0.0f};
    engine::Vector3 _magnetVelocity{0.0f};
    engine::Vector3 _scaleRatio{0.9f, 0.5f, 0.0f};
    int _cameraZoomId = 0;
    int _winStartId = 0;
    int _winScrollId = 0;
    int _listMoveId = 0;
    int _stepTarget = -1; // the level a key's glide heads for
    engine::Handle<NavigationScript> _navigation;
    engine::Handle<MoveDisplay> _moveDisplay;
    engine::Handle<GameAudio> _gameAudio;
    engine::Handle<Game::LevelStoreHost> _store;
    Subscription _subscribed;
    std::optional<Completion> _completion;
    std::shared_ptr<engine::PanRecognizer> _pan;
    std::shared_ptr<engine::TapRecognizer> _tap;
    std::uint64_t _idleCheck = 0;
    std::uint64_t _listReporter = 0;
    std::uint64_t _quitHook = 0;
    std::uint64_t _startHook = 0;
    bool _settledForQuit = false;
};

} // namespace View::Control
