/*
 * Puts a lock, a tick with stars, a "current" label and a dimming veil on a puzzle object, then
 * switches them on and off as the level's figures change. AddTo builds the marks once, all hidden,
 * and keeps pointers to them; Awake looks up the play components beside it. Update gathers the
 * figures and copies them into the fields when one differs, and Refresh then draws from those
 * fields, so they must be stored before it runs.
 */
#include "view/list/LevelMark.h"

#include <string>

#include "core/records/Level.h"
#include "core/records/LevelPack.h"
#include "core/store/Levels.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "view/board/PuzzleScale.h"
#include "view/hud/HudTexts.h"
#include "view/hud/TableText.h"
#include "view/play/LevelPars.h"
#include "view/play/PuzzleState.h"
#include "view/tuning/GameDef.h"

namespace View::Control
{

namespace
{

const engine::Color WonColor = engine::Color::FromBytes(245, 184, 72);
const engine::Color CurrentColor = engine::Color::FromBytes(120, 200, 255);
const engine::Color LockColor = engine::Color::FromBytes(170, 178, 196);
// The screen's background, laid over a locked board so that it reads as out of reach.
const engine::Color VeilColor = engine::Color::FromBytes(24, 32, 44).WithAlpha(0.62f);

// The caption's text is CaptionSize (0.9) high and "第 NN 关" about 3.5 of it wide: the marks
// sit clear of it on either side, in the canvas's units.
constexpr float MarkSize = 0.8f;
// Half of a 3.5 wide caption is 1.75, so 2.1 leaves a gap of about 0.35 on each side.
constexpr float RightOfCaption = 2.1f;
constexpr float LeftOfCaption = -2.1f;

engine::GameObject& Box(engine::Scene& scene, engine::Transform* parent, engine::Vector3 pos,
                        engine::Vector3 size, engine::Color color,
                        engine::MeshKind kind = engine::MeshKind::Box)
{
    engine::GameObject& obj = scene.CreateGameObject("LockPart", parent);
    obj.GetTransform().SetLocalPosition(pos);
    obj.GetTransform().SetLocalScale(size);
    obj.AddComponent<engine::MeshRenderer>(kind).GetMaterial()->SetColor(color);
    return obj;
}

// The label starts empty and inactive; Refresh later gives it its text and decides whether it
// shows.
engine::TextLabel& Text(engine::Scene& scene, engine::Transform* parent, const char* name,
                        engine::Vector3 pos, engine::Color color, engine::TextLabel::HorizontalAlign align)
{
    engine::GameObject& obj = scene.CreateGameObject(name, parent);
    obj.GetTransform().SetLocalPosition(pos);
    auto& label = obj.AddComponent<engine::TextLabel>("", MarkSize, color);
    label.HAlign = align;
    obj.SetActive(false);
    return label;
}

} // namespace

LevelMark& LevelMark::AddTo(engine::GameObject& puzzle)
{
    engine::Scene& scene = puzzle.GetScene();
    engine::Scene::CreationBatch batch(scene);
    auto& mark = puzzle.AddComponent<LevelMark>();
    engine::Transform* canvas = puzzle.GetTransform().Find("PuzzleInfo/Canvas");
    // Without a caption canvas the three pointers stay null, which Refresh and the Shown methods
    // check for. The veil hangs on the puzzle itself, so it is made either way.
    if (canvas != nullptr)
    {
        // A padlock: a body and a shackle of three bars.
        engine::GameObject& lock = scene.CreateGameObject("Lock", canvas);
        // The body is 0.62 wide, so moving the centre by 0.35 puts its left edge at 2.14, just
        // past RightOfCaption.
        lock.GetTransform().SetLocalPosition({RightOfCaption + 0.35f, 0.0f, 0.0f});
        Box(scene, &lock.GetTransform(), {0.0f, -0.12f, 0.0f}, {0.62f, 0.46f, 0.1f}, LockColor,
            engine::MeshKind::BevelledBox);
        // The uprights reach from 0.05 to 0.39 and the body's top is at 0.11, so they sink into it
        // and leave no gap. Their outer edges are 0.49 apart, the width of the top bar.
        Box(scene, &lock.GetTransform(), {-0.2f, 0.22f, 0.0f}, {0.09f, 0.34f, 0.08f}, LockColor);
        Box(scene, &lock.GetTransform(), {0.2f, 0.22f, 0.0f}, {0.09f, 0.34f, 0.08f}, LockColor);
        Box(scene, &lock.GetTransform(), {0.0f, 0.37f, 0.0f}, {0.49f, 0.09f, 0.08f}, LockColor);
        // The keyhole's back touches the body's front face at z -0.05; set any deeper it would be
        // hidden inside the body.
        Box(scene, &lock.GetTransform(), {0.0f, -0.14f, -0.06f}, {0.09f, 0.18f, 0.02f},
            engine::Color::FromBytes(40, 50, 70));
        // Hiding the parent hides all five parts, so Refresh has one switch for the lock.
        lock.SetActive(false);
        mark._lock = &lock;
        mark._won = &Text(scene, canvas, "Won", {RightOfCaption, 0.0f, 0.0f}, WonColor,
                          engine::TextLabel::HorizontalAlign::Left);
        mark._current = &Text(scene, canvas, "Current", {LeftOfCaption, 0.0f, 0.0f}, CurrentColor,
                              engine::TextLabel::HorizontalAlign::Right);
        // It follows the language switch, which is made in the list.
        mark._current->GetGameObject().AddComponent<TableText>(TextId::Current);
    }
    engine::GameObject& veil = scene.CreateGameObject("LockVeil", &puzzle.GetTransform());
    veil.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box).GetMaterial()->SetColor(VeilColor);
    veil.SetActive(false);
    mark._veil = &veil;
    return mark;
}

// Either may be null: without a PuzzleState Update does nothing, and without a PuzzleScale the
// board counts as size zero.
void LevelMark::Awake()
{
    _state = GetComponent<Game::PuzzleState>();
    _scale = GetComponent<Game::PuzzleScale>();
}

// Reads the lock's own active flag, so it tells what Refresh decided, not whether the caption
// around it is visible.
bool LevelMark::LockShown() const
{
    return _lock != nullptr && _lock->ActiveSelf();
}

bool LevelMark::TickShown() const
{
    return _won != nullptr && _won->GetGameObject().ActiveSelf();
}

bool LevelMark::CurrentShown() const
{
    return _current != nullptr && _current->GetGameObject().ActiveSelf();
}

void LevelMark::Update()
{
    if (_state == nullptr || !Core::Game::Levels::IsInitialized()) return;
    const Core::Game::Level* record = _state->Metadata();
    // -1 stands for a board with no level record. The field starts at -2, so the first pass always
    // differs and draws.
    const int level = record != nullptr ? record->Number() : -1;
    const auto& levels = Core::Game::Levels::CurrentLevels().Levels();
    // A level outside the store's list gets a best of 0, which Refresh takes as not won.
    const std::int64_t best = level >= 0 && static_cast<std::size_t>(level) < levels.size()
                                  ? levels[static_cast<std::size_t>(level)].MovesBestScore()
                                  : 0;
    // The highest open level is itself open: with a LockMaxLevel of 4, level 4 can be played and
    // level 5 is locked.
    const bool locked = level > Core::Game::Levels::LockMaxLevel();
    const bool isCurrent = level >= 0 && level == Core::Game::Levels::CurrentLevelNum();
    const bool inPlay = _state->BoardEnabled();
    // The size is among the compared figures because the veil is laid out from it and must follow
    // when the board's dimensions change.
    const engine::Vector2 dims = _scale != nullptr ? _scale->Dimensions : engine::Vector2{0.0f};
    if (level == _level && best == _best && locked == _locked && isCurrent == _isCurrent &&
        inPlay == _inPlay && dims.x == _veilWidth && dims.y == _veilHeight)
        return;
    _level = level;
    _best = best;
    _locked = locked;
    _isCurrent = isCurrent;
    _inPlay = inPlay;
    _veilWidth = dims.x;
    _veilHeight = dims.y;
    Refresh();
}

void LevelMark::Refresh()
{
    const bool known = _level >= 0;
    _stars = known ? Game::LevelPars::Stars(_best, Game::LevelPars::Par(_level)) : 0;
    // The marks belong to the list: a board in play shows none (its caption is put away).
    const bool listed = known && !_inPlay;
    if (_lock != nullptr) _lock->SetActive(listed && _locked);
    if (_won != nullptr)
    {
        // The tick and the lock share the place right of the caption, so a locked level never
        // shows its tick, even with a best score.
        const bool won = listed && !_locked && _best > 0;
        // With no stars the tick stands alone, without a trailing space.
        _won->Text = std::string(HudTexts::Tick) + (_stars > 0 ? " " + HudTexts::Stars(_stars) : "");
        _won->GetGameObject().SetActive(won);
    }
    if (_current != nullptr)
    {
        _current->Text = std::string(GameTexts::Get(TextId::Current));
        _current->GetGameObject().SetActive(listed && _isCurrent && !_locked);
    }
    if (_veil != nullptr)
    {
        // Over the board and its nodes' bodies, a little towards the camera.
        const float node = GameDef::Get().NodeScaling;
        // The board spans from the puzzle's origin to its dimensions, so half of them is its
        // centre.
        _veil->GetTransform().SetLocalPosition({_veilWidth / 2.0f, _veilHeight / 2.0f, -1.0f * node});
        // Just past the node bodies and short of the caption above the top row.
        _veil->GetTransform().SetLocalScale({_veilWidth + 1.4f * node, _veilHeight + 1.4f * node, 0.02f});
        _veil->SetActive(known && _locked && !_inPlay);
    }
}

} // namespace View::Control
