// The tween manager's creation API and queries: the slots set up by Init, a tween started in
// a free slot (refused, counted and logged once when none is left), the Tween handle's
// setters, cancelling by id or object, and the "is tweening" questions. The frame's update
// (steps, loops, completions, compaction) is in TweenUpdate.cpp; the contract is in
// TweenManager.h.

#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"

namespace engine
{
namespace
{

// A delay ends once its clock is this share of its length short of it (as a pass does, see
// EndOfPass in TweenUpdate.cpp): 75 frames of 1/60 s add up to a hair below 1.25 s in float arithmetic.
constexpr float DelayTolerance = 1e-5f;

// Negative, NaN and infinite times become 0, which as a duration ends the tween at its first step
// and as a delay means no wait.
float SafeTime(float seconds)
{
    return (std::isfinite(seconds) && seconds > 0.0f) ? seconds : 0.0f;
}

// Number of UTF-8 code points in `s` (continuation bytes are not counted); the text step
// (TweenUpdate.cpp) cuts the texts at code points by the same rule.
std::size_t CodePoints(const std::string& s)
{
    std::size_t n = 0;
    // Bytes of the form 10xxxxxx continue a character: C3 A9 counts as 1, since C3 & C0 is C0 but
    // A9 & C0 is 80.
    for (unsigned char c : s)
        n += (c & 0xC0u) != 0x80u ? 1 : 0;
    return n;
}

} // namespace

// --- Tween (the handle)

Tween::operator bool() const
{
    return _manager && _manager->IsTweening(_id);
}

Tween& Tween::SetEase(EaseKind ease)
{
    // Each setter looks its slot up anew; FindSlot gives -1 for id 0 and for cancelled tweens,
    // which turns the call into a no-op.
    if (int s = _manager ? _manager->FindSlot(_id) : -1; s >= 0)
        _manager->EaseOf(s) = static_cast<std::uint8_t>(ease);
    return *this;
}

Tween& Tween::SetDelay(float seconds)
{
    if (int s = _manager ? _manager->FindSlot(_id) : -1; s >= 0)
    {
        // Once the tween has started there is no delay left to set, so a late call is ignored.
        if (!(_manager->FlagsOf(s) & TweenManager::Started))
        {
            const float delay = SafeTime(seconds);
            // The delay is a negative clock that runs up to 0: for 1.25 s it starts at -1.25, with
            // a slack of 0.0000125 s. A second call replaces the first delay instead of adding to
            // it.
            _manager->ElapsedOf(s) = -delay;
            _manager->_delaySlack[static_cast<std::size_t>(_manager->_pos[static_cast<std::size_t>(s)])] =
                delay * DelayTolerance;
        }
    }
    return *this;
}

Tween& Tween::SetLoopRestart(int passes)
{
    if (int s = _manager ? _manager->FindSlot(_id) : -1; s >= 0)
    {
        auto& h = _manager->HotOf(s);
        _manager->FlagsOf(s) &= ~static_cast<std::uint32_t>(TweenManager::PingPong);
        // Counts the passes still to come after the current one: 3 gives 2, while 0 and 1 both
        // give 0. IsTweeningFinite relies on -1 for endless loops.
        h.passesLeft = passes < 0 ? -1 : std::max(passes, 1) - 1;
    }
    return *this;
}

Tween& Tween::SetLoopPingPong(int roundTrips)
{
    if (int s = _manager ? _manager->FindSlot(_id) : -1; s >= 0)
    {
        auto& h = _manager->HotOf(s);
        _manager->FlagsOf(s) |= TweenManager::PingPong;
        // A round trip is two passes, and the first of them is the current one: 1 gives 1 and 3
        // gives 5.
        h.passesLeft = roundTrips < 0 ? -1 : std::max(roundTrips, 1) * 2 - 1;
    }
    return *this;
}

Tween& Tween::SetOnStart(std::function<void()> onStart)
{
    if (int s = _manager ? _manager->FindSlot(_id) : -1; s >= 0)
        _manager->_cold[s].onStart = std::move(onStart);
    return *this;
}

Tween& Tween::SetOnPassStart(std::function<void()> onPassStart)
{
    if (int s = _manager ? _manager->FindSlot(_id) : -1; s >= 0)
    {
        if (onPassStart)
            _manager->FlagsOf(s) |= TweenManager::HasPassStart;
        else
            _manager->FlagsOf(s) &= ~static_cast<std::uint32_t>(TweenManager::HasPassStart);
        _manager->_cold[s].onPassStart = std::move(onPassStart);
    }
    return *this;
}

Tween& Tween::SetOnUpdate(std::function<void(float)> onUpdate)
{
    // Value stores its step function in this same place, so calling this on a value tween replaces
    // that function.
    if (int s = _manager ? _manager->FindSlot(_id) : -1; s >= 0) _manager->StepOf(s) = std::move(onUpdate);
    return *this;
}

Tween& Tween::SetOnComplete(std::function<void()> onComplete)
{
    if (int s = _manager ? _manager->FindSlot(_id) : -1; s >= 0)
    {
        // For a delayed call this replaces the action itself, which DelayedCall keeps here.
        _manager->_cold[s].onComplete = std::move(onComplete);
    }
    return *this;
}

Tween& Tween::SetFrom(float from)
{
    if (int s = _manager ? _manager->FindSlot(_id) : -1; s >= 0)
    {
        _manager->FromOf(s) = from;
        _manager->FlagsOf(s) |= TweenManager::HasFrom;
    }
    return *this;
}

Tween& Tween::SetFrom(Vector3 from)
{
    if (int s = _manager ? _manager->FindSlot(_id) : -1; s >= 0)
    {
        _manager->_cold[s].from3 = from;
        _manager->FlagsOf(s) |= TweenManager::HasFrom;
    }
    return *this;
}

// --- the manager

TweenManager::TweenManager(int capacity)
{
    Init(capacity);
}

TweenManager::~TweenManager() = default;

// Grows the storage to at least `capacity` slots and never shrinks it. Existing slots keep their
// numbers and running tweens their positions, so ids handed out before stay valid.
void TweenManager::Init(int capacity)
{
    if (capacity > MaxCapacity)
    {
        Log::Warning("Tween capacity " + std::to_string(capacity) + " is above the limit; using " +
                     std::to_string(MaxCapacity));
        capacity = MaxCapacity;
    }
    const auto wanted = static_cast<std::size_t>(std::max(capacity, 1));
    if (wanted <= _hot.size()) return;
    if (_updating)
    {
        Log::Error("The tween capacity cannot change inside a tween callback");
        return;
    }
    const std::size_t old = _hot.size();
    // The ring is rebuilt linear: the free slots in their order, then the new ones.
    std::vector<int> ring;
    ring.reserve(wanted);
    // With 4 slots, the head at 3 and two free, this reads _free[3] and then _free[0]; growing to
    // 6 appends slots 4 and 5.
    for (std::size_t i = 0; i < _freeCount; ++i)
        ring.push_back(_free[(_freeHead + i) % _free.size()]);
    for (std::size_t s = old; s < wanted; ++s)
        ring.push_back(static_cast<int>(s));
    _hot.resize(wanted);
    _onUpdate.resize(wanted);
    _cold.resize(wanted);
    _serial.resize(wanted, 0);
    _pos.resize(wanted, 0);
    // One entry per slot is reserved up front, so StartTween can append without a reallocation,
    // even from a callback during the update.
    _active.reserve(wanted);
    _elapsed.resize(wanted);
    _invDuration.resize(wanted);
    _delaySlack.resize(wanted);
    _ending.reserve(wanted);
    _from.resize(wanted);
    _to.resize(wanted);
    _flags.resize(wanted, Dead);
    _kinds.resize(wanted, Kind::Value);
    _steps.resize(wanted);
    _eases.resize(wanted);
    _progress.resize(wanted);
    _eased.resize(wanted);
    _values.resize(wanted);
    // Taken before the padding with -1, which only fills the ring to its full size and must not
    // count as free.
    _freeCount = ring.size();
    ring.resize(wanted, -1);
    _free = std::move(ring);
    _freeHead = 0;
    _refusalLogged = false;
}

void TweenManager::LogRefusal()
{
    ++_refusedCount;
    if (_refusalLogged) return;
    _refusalLogged = true;
    Log::Error("All " + std::to_string(Capacity()) +
               " tween slots are in use; new tweens are not started until some end (further refusals"
               " are counted, not logged)");
}

Tween TweenManager::StartTween(Kind kind, GameObject* target, float time)
{
    // Cancelled tweens keep their slots until compaction, so a full manager tries that before
    // refusing, though not inside the update, where positions are in use.
    if (_freeCount == 0 && _deadCount > 0 && !_updating) Compact();
    if (_freeCount == 0)
    {
        LogRefusal();
        return {};
    }
    const int s = _free[_freeHead];
    _freeHead = (_freeHead + 1) % _free.size();
    --_freeCount;

    const float duration = SafeTime(time);
    // Running tweens are kept in start order: the new one goes last.
    const std::size_t position = _active.size();
    // A slot is a tween's fixed number and indexes _cold and _serial; a position is its place in
    // _active and indexes arrays such as _hot, _elapsed and _flags. _pos leads from slot to
    // position.
    _active.push_back(s);
    _pos[static_cast<std::size_t>(s)] = static_cast<int>(position);
    Hot& h = _hot[position];
    h = Hot{};
    h.duration = duration;
    // A tween of no duration ends at its first step (its progress is infinite, never below 1).
    _invDuration[position] = duration > 0.0f ? 1.0f / duration : std::numeric_limits<float>::infinity();
    _elapsed[position] = 0.0f;
    _delaySlack[position] = 0.0f;
    _from[position] = 0.0f;
    _to[position] = 0.0f;
    h.kind = kind;
    _kinds[position] = kind;
    _eases[position] = static_cast<std::uint8_t>(DefaultEase);
    // Started during a frame, before the tween phase, it sits out this frame's update (its time
    // starts now, after the frame's clock has moved on); started by a callback inside the update,
    // it lies beyond the positions that update visits anyway.
    _flags[position] = (_frameOpen && !_updating) ? Fresh : 0u;
    _onUpdate[position] = nullptr;

    Cold& c = _cold[s];
    // Slot + 1 in the low 16 bits keeps the id from being 0, and 15 bits of serial above them keep
    // it positive: slot 4 with serial 2 gives 2 * 65536 + 5 = 131077. A different serial gives the
    // same slot a different id, so old handles stop matching.
    const int id = (static_cast<int>(_serial[s] & 0x7FFFu) << 16) | (s + 1);
    c.id = id;
    c.target = target;
    c.from3 = Vector3(0.0f);
    c.to3 = Vector3(0.0f);
    c.rotation0 = IdentityRotation();
    // Balanced by Kill, which reaches the object through the stored pointer; the object therefore
    // has to exist as long as its tweens are live.
    if (target) ++target->_tweenCount;
    ++_liveCount;
    ++_startedCount;
    return {this, id};
}

int TweenManager::FindSlot(int id) const
{
    // Undoes the packing in StartTween: 131077 & 0xFFFF is 5, so slot 4.
    const int s = (id & 0xFFFF) - 1;
    if (id <= 0 || s < 0 || s >= Capacity()) return -1;
    // Comparing the whole id rejects a handle from an earlier use of the slot; the Dead test
    // rejects a tween that was cancelled but not yet compacted.
    if (_cold[static_cast<std::size_t>(s)].id != id || (FlagsOf(static_cast<std::size_t>(s)) & Dead))
        return -1;
    return s;
}

Tween TweenManager::StartTween(Kind kind, GameObject& target, Vector3 to, float time)
{
    Tween t = StartTween(kind, &target, time);
    if (t.Id()) _cold[static_cast<std::size_t>(FindSlot(t.Id()))].to3 = to;
    return t;
}

Tween TweenManager::Move(GameObject& target, Vector3 to, float time)
{
    return StartTween(Kind::Move, target, to, time);
}

Tween TweenManager::MoveLocal(GameObject& target, Vector3 to, float time)
{
    return StartTween(Kind::MoveLocal, target, to, time);
}

Tween TweenManager::MoveAxis(GameObject& target, int axis, float to, float time, bool local)
{
    Tween t = StartTween(local ? Kind::MoveLocalAxis : Kind::MoveAxis, &target, time);
    if (t.Id())
    {
        const auto s = static_cast<std::size_t>(FindSlot(t.Id()));
        Hot& h = HotOf(s);
        ToOf(s) = to;
        h.axis = static_cast<std::uint8_t>(std::clamp(axis, 0, 2));
    }
    return t;
}

Tween TweenManager::Scale(GameObject& target, Vector3 to, float time)
{
    return StartTween(Kind::Scale, target, to, time);
}

Tween TweenManager::RotateAround(GameObject& target, Vector3 axis, float degrees, float time)
{
    Tween t = StartTween(Kind::RotateAround, &target, time);
    if (t.Id())
    {
        const auto s = static_cast<std::size_t>(FindSlot(t.Id()));
        _cold[s].to3 = axis; // the axis
        ToOf(s) = degrees;
    }
    return t;
}

Tween TweenManager::RotateLocal(GameObject& target, Vector3 eulerDegrees, float time)
{
    return StartTween(Kind::RotateLocal, target, eulerDegrees, time);
}

Tween TweenManager::Rotate(GameObject& target, Vector3 eulerDegrees, float time)
{
    return StartTween(Kind::Rotate, target, eulerDegrees, time);
}

Tween TweenManager::Alpha(GameObject& target, float to, float time)
{
    Tween t = StartTween(Kind::Alpha, &target, time);
    if (t.Id()) ToOf(static_cast<std::size_t>(FindSlot(t.Id()))) = to;
    return t;
}

Tween TweenManager::Value(GameObject* target, float from, float to, float time,
                          std::function<void(float)> onStep)
{
    Tween t = StartTween(Kind::Value, target, time);
    if (t.Id())
    {
        const auto s = static_cast<std::size_t>(FindSlot(t.Id()));
        FromOf(s) = from;
        ToOf(s) = to;
        // With HasFrom set, the given start value stands and none has to be read from the target,
        // which may be null.
        FlagsOf(s) |= HasFrom;
        StepOf(s) = std::move(onStep);
    }
    return t;
}

Tween TweenManager::Text(GameObject* target, std::string from, std::string to, float time,
                         std::function<void(const std::string&)> onText)
{
    Tween t = StartTween(Kind::Text, target, time);
    if (t.Id())
    {
        const auto s = static_cast<std::size_t>(FindSlot(t.Id()));
        auto& text = _cold[s].text;
        if (!text) text = std::make_unique<TextState>();
        // Copied first, because the next line moves `from` away; the lengths are likewise counted
        // on the stored strings.
        text->shown = from;
        text->from = std::move(from);
        text->to = std::move(to);
        text->toLength = CodePoints(text->to);
        text->fromLength = CodePoints(text->from);
        text->onText = std::move(onText);
        EaseOf(s) = static_cast<std::uint8_t>(EaseKind::Linear);
    }
    return t;
}

Tween TweenManager::DelayedCall(GameObject* target, float delay, std::function<void()> action)
{
    // The delay is the tween's duration and the action its completion: cancelling the tween drops
    // the action, and a delay of 0 runs it at the first step, not inside this call.
    Tween t = StartTween(Kind::DelayedCall, target, delay);
    if (t.Id())
    {
        const auto s = static_cast<std::size_t>(FindSlot(t.Id()));
        _cold[s].onComplete = std::move(action);
        EaseOf(s) = static_cast<std::uint8_t>(EaseKind::Linear);
    }
    return t;
}

void TweenManager::Kill(int slot)
{
    std::uint32_t& flags = FlagsOf(static_cast<std::size_t>(slot));
    // Without this test a second Kill would lower the live count and the object's count twice.
    if (flags & Dead) return;
    // Only marks the tween; _active is left alone, so the cancel loops can call this while they
    // iterate.
    flags |= Dead;
    ++_deadCount;
    --_liveCount;
    if (GameObject* target = _cold[static_cast<std::size_t>(slot)].target) --target->_tweenCount;
}

void TweenManager::Cancel(int id)
{
    if (const int s = FindSlot(id); s >= 0) Kill(s);
}

void TweenManager::Cancel(const GameObject& target)
{
    if (target._tweenCount <= 0) return;
    for (int s : _active)
    {
        // Kill lowers target._tweenCount through the stored pointer, so the loop ends at the
        // object's last live tween. Dead entries may match too, and Kill ignores them.
        if (_cold[static_cast<std::size_t>(s)].target == &target) Kill(s);
        if (target._tweenCount <= 0) break;
    }
}

void TweenManager::CancelAll()
{
    for (int s : _active)
        Kill(s);
}

bool TweenManager::IsTweening(int id) const
{
    return FindSlot(id) >= 0;
}

bool TweenManager::IsTweening(const GameObject& target) const
{
    return target._tweenCount > 0;
}

bool TweenManager::IsTweeningFinite(const GameObject& root) const
{
    const Transform& rootTransform = root.GetTransform();
    for (std::size_t i = 0; i < _active.size(); ++i)
    {
        // _flags and _hot go by position, _cold by slot. Endless tweens are skipped, while one on
        // its last pass (0 left) or still in its delay counts.
        if ((_flags[i] & Dead) || _hot[i].passesLeft < 0) continue;
        const GameObject* target = _cold[static_cast<std::size_t>(_active[i])].target;
        if (target != nullptr && target->GetTransform().IsChildOf(rootTransform))
            return true; // root included
    }
    return false;
}

} // namespace engine
