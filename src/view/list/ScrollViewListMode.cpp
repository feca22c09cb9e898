// The level list in list mode: each frame the selection follows the list's height, the camera
// zoom blends between the level at the centre and its neighbour, and the list snaps to the
// centre of its level once it slows down; each fixed step it coasts. A drag moves it, its last
// step flings it, and a tap near the screen's centre opens the level there when it is unlocked.
// The boards beside the centre are built as they come near.

#include "view/list/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/store/Levels.h"
#include "engine/input/PanRecognizer.h"
#include "engine/input/TapRecognizer.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "infra/texts/GameTexts.h"
#include "view/audio/GameAudio.h"
#include "view/audio/GameClip.h"
#include "view/board/PuzzleScale.h"
#include "view/hud/ButtonsVeil.h"
#include "view/hud/NavigationScript.h"
#include "view/list/CameraScript.h"
#include "view/play/PuzzleInfo.h"
#include "view/play/PuzzleState.h"
#include "view/tuning/GameDef.h"

namespace View::Control
{

namespace
{

// A tap this far from the screen's centre (in viewport units), or made while the list still
// moves this fast, opens nothing.
constexpr float TapReach = 0.4f;
constexpr float TapMaxSpeed = 0.2f;

} // namespace

void ScrollView::Update()
{
    if (!_scrollEnabled || _frozen || _selectedLevel < 0) return;
    const float height = ListHeight();
    const int current = ListGeometry::FindLevel(_bounds.Levels, _selectedLevel, height);
    ZoomAndSnap(height);
    if (current != _selectedLevel)
    {
        _selectedLevel = current;
        RevealLevelsAround(current);
        ReleaseFarLevels();
    }
}

void ScrollView::FixedUpdate()
{
    if (!_scrollEnabled || _frozen || _selectedLevel < 0) return;
    ListGeometry::CoastState state{ListHeight(), _panVelocity.y, _magnetVelocity.y};
    state = ListGeometry::Coast(state, _bounds);
    _panVelocity.y = state.PanVelocity;
    SetListHeight(state.Height);
}

void ScrollView::ZoomAndSnap(float height)
{
    const std::vector<ListGeometry::Band>& bands = _bounds.Levels;
    const ListGeometry::Band& selected = bands[static_cast<std::size_t>(_selectedLevel)];
    const float d = height - selected.Centre();

    if (!Tweens().IsTweening(_cameraZoomId))
        if (engine::Camera* camera = engine::Camera::Main(GetScene()))
        {
            const auto fit = [this](int level) { return ListZoom(level); };
            const int neighbour = ListGeometry::Neighbour(bands, _selectedLevel, d < 0.0f ? -1 : +1);
            const std::optional<float> zs = fit(_selectedLevel);
            const std::optional<float> zn = neighbour >= 0 ? fit(neighbour) : zs;
            if (zs)
            {
                const float gap =
                    neighbour >= 0
                        ? std::abs(bands[static_cast<std::size_t>(neighbour)].Centre() - selected.Centre())
                        : 0.0f;
                camera->OrthographicSize = ListGeometry::Zoom(*zs, zn.value_or(*zs), d, gap);
            }
        }

    if (!_isPanning && std::abs(_panVelocity.y) <= ListGeometry::SnapSpeed)
        _magnetVelocity = {0.0f, ListGeometry::Magnet(height, selected.Centre()), 0.0f};
}

std::optional<float> ScrollView::ListZoom(int level) const
{
    const auto scaleOf = [this](int n) -> const Game::PuzzleScale*
    {
        engine::GameObject* obj = LiveObject(n);
        return obj != nullptr ? obj->GetComponent<Game::PuzzleScale>() : nullptr;
    };
    const Game::PuzzleScale* scale = scaleOf(level);
    if (scale == nullptr) return std::nullopt;
    float zoom = CameraScript::CameraZoomToFit(scale->FramedDimensions(), scale->Margin(),
                                               {_scaleRatio.x, _scaleRatio.y});
    // The boards above and below (once built) fit the screen's width as the centre one does,
    // so that a wide neighbour of a small board never runs off both edges.
    for (int step : {-1, +1})
    {
        const int n = ListGeometry::Neighbour(_bounds.Levels, level, step);
        const Game::PuzzleScale* other = n >= 0 ? scaleOf(n) : nullptr;
        if (other == nullptr || other->FramedDimensions().x <= 0.0f) continue;
        zoom =
            std::max(zoom, CameraScript::CameraZoomToFit({other->FramedDimensions().x, 0.0f},
                                                         {other->Margin().x, 0.0f}, {_scaleRatio.x, 1.0f}));
    }
    // The board at the centre, and its caption above it, stay clear of the veil behind the
    // buttons, under which its neighbours fade out.
    if (engine::Camera* camera = engine::Camera::Main(GetScene()))
    {
        const engine::Screen screen = camera->GetScreen();
        const engine::Vector2 veil = ButtonsVeil::Reach(screen);
        const engine::Vector2 board = scale->FramedDimensions() + scale->Margin();
        zoom = std::max(zoom, ListGeometry::ClearOfCorner(
                                  {board.x, board.y}, {veil.x, veil.y},
                                  {static_cast<float>(screen.Width), static_cast<float>(screen.Height)}));
    }
    return zoom;
}

void ScrollView::RevealLevelsAround(int level)
{
    int p = ListGeometry::Neighbour(_bounds.Levels, level, -1);
    int q = ListGeometry::Neighbour(_bounds.Levels, level, +1);
    // At the ends of the list the level itself stands in for the missing neighbour.
    if (p < 0) p = level;
    if (q < 0) q = level;
    for (int n : {p, q})
        if (Game::PuzzleState* state = LevelState(n))
        {
            state->SetBoardEnabled(false);
            state->InitSaved();
        }
    for (int n : {p, q})
        if (Game::PuzzleInfo* caption = Caption((n)))
        {
            caption->Show();
            caption->Highlight(false);
        }
    if (Game::PuzzleInfo* caption = Caption((level)))
        caption->Highlight(level <= Core::Game::Levels::LockMaxLevel());
    ShowListHint(level);
    if (GameAudio* audio = _gameAudio.Get()) audio->Play(GameClip::LevelEnable, 0.0f, 1.0f, 0.0f);
}

void ScrollView::OnPan(const engine::PanGesture& pan)
{
    if (!_scrollEnabled || _frozen || _selectedLevel < 0) return;
    if (pan.Phase == engine::PanPhase::Moved)
    {
        _isPanning = true;
        _panVelocity = engine::Vector3{0.0f};
        _magnetVelocity = engine::Vector3{0.0f};
        SetListHeight(ListHeight() + pan.Delta.y / ListGeometry::PixelsPerUnit);
        return;
    }
    // The fling speed is the drag's last step: the end report's own Delta is only what moved
    // after it.
    _isPanning = false;
    _panVelocity = {0.0f, ListGeometry::FlingSpeed(pan.LastStepDelta.y), 0.0f};
}

void ScrollView::OnTap(const engine::TapGesture& tap)
{
    if (!_scrollEnabled || _frozen || _selectedLevel < 0) return;
    // The list still slides back from the settings panel: the tap that closed the panel
    // (outside it) opens nothing.
    if (Tweens().IsTweening(GetGameObject())) return;
    engine::Camera* camera = engine::Camera::Main(GetScene());
    if (camera == nullptr) return;
    const engine::Vector3 p = camera->ScreenToViewportPoint({tap.Position.x, tap.Position.y, 0.0f});
    if (glm::length(engine::Vector2{p.x - 0.5f, p.y - 0.5f}) > TapReach) return;
    OpenCentreLevel();
}

void ScrollView::StepList(int step)
{
    if (!_scrollEnabled || _frozen || _selectedLevel < 0 || _isPanning) return;
    // A key pressed again during the glide goes on from where the glide is heading.
    const bool gliding = _stepTarget >= 0 && Tweens().IsTweening(_listMoveId);
    const int from = gliding ? _stepTarget : _selectedLevel;
    const int target = ListGeometry::Neighbour(_bounds.Levels, from, step > 0 ? 1 : -1);
    if (target < 0) return;
    _stepTarget = target;
    // Glides to the level's centre; the selection follows the height on the way, as in a drag.
    _panVelocity = engine::Vector3(0.0f);
    _magnetVelocity = engine::Vector3(0.0f);
    if (Tweens().IsTweening(_listMoveId)) Tweens().Cancel(_listMoveId);
    const float centre = _bounds.Levels[static_cast<std::size_t>(target)].Centre();
    _listMoveId =
        Tweens()
            .MoveLocal(GetGameObject(), {0.0f, centre, 0.0f}, GameDef::Get().MotionTime(ListMoveTime))
            .SetEase(engine::EaseKind::InOutSine)
            .Id();
}

void ScrollView::OpenCentreLevel()
{
    if (!_scrollEnabled || _frozen || _selectedLevel < 0) return;
    if (glm::length(_panVelocity + _magnetVelocity) > TapMaxSpeed) return;
    if (Core::Game::Levels::LockMaxLevel() < _selectedLevel)
    {
        RefuseLocked();
        return;
    }
    EnableScroll();
}

} // namespace View::Control
