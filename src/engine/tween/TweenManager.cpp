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

// A pass ends once its progress is this close to 1, so that frames adding up to the duration in
// float arithmetic (two frames of 0.02 s against 0.04 s) end it in the frame they reach it.
constexpr float EndOfPass = 1.0f - 1e-5f;
// A delay ends within the same share of its length, for the same reason: 75 frames of 1/60 s
// add up to a hair below 1.25 s in float arithmetic.
constexpr float DelayTolerance = 1e-5f;

float SafeTime(float seconds)
{
    return (std::isfinite(seconds) && seconds > 0.0f) ? seconds : 0.0f;
}

// Number of UTF-8 code points in `s` (continuation bytes are not counted).
std::size_t CodePoints(const std::string& s)
{
    std::size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0u) != 0x80u ? 1 : 0;
    return n;
}

// Byte offset of code point `index` in `s` (s.size() when past the end).
std::size_t OffsetOf(const std::string& s, std::size_t index)
{
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        if ((static_cast<unsigned char>(s[i]) & 0xC0u) != 0x80u)
        {
            if (seen == index) return i;
            ++seen;
        }
    }
    return s.size();
}

std::optional<float> OwnAlpha(GameObject& obj)
{
    for (const auto& c : obj.Components())
    {
        if (auto a = c->MaterialAlpha()) return a;
    }
    return std::nullopt;
}

} // namespace

// --- Tween (the handle)

Tween::operator bool() const
{
    return _manager && _manager->IsTweening(_id);
}

Tween& Tween::SetEase(EaseKind ease)
{
    if (int s = _manager ? _manager->FindSlot(_id) : -1; s >= 0)
        _manager->EaseOf(s) = static_cast<std::uint8_t>(ease);
    return *this;
}

Tween& Tween::SetDelay(float seconds)
{
    if (int s = _manager ? _manager->FindSlot(_id) : -1; s >= 0)
    {
        if (!(_manager->FlagsOf(s) & TweenManager::Started))
        {
            const float delay = SafeTime(seconds);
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
    if (int s = _manager ? _manager->FindSlot(_id) : -1; s >= 0) _manager->StepOf(s) = std::move(onUpdate);
    return *this;
}

Tween& Tween::SetOnComplete(std::function<void()> onComplete)
{
    if (int s = _manager ? _manager->FindSlot(_id) : -1; s >= 0)
    {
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
    for (std::size_t i = 0; i < _freeCount; ++i)
        ring.push_back(_free[(_freeHead + i) % _free.size()]);
    for (std::size_t s = old; s < wanted; ++s)
        ring.push_back(static_cast<int>(s));
    _hot.resize(wanted);
    _onUpdate.resize(wanted);
    _cold.resize(wanted);
    _serial.resize(wanted, 0);
    _pos.resize(wanted, 0);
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
    _freeCount = ring.size();
    ring.resize(wanted, -1);
    _free = std::move(ring);
    _freeHead = 0;
    _refusalLogged = false;
}

template <class F> void TweenManager::Guarded(const char* what, F&& call)
{
    try
    {
        call();
    }
    catch (const std::exception& e)
    {
        Log::Error(std::string("A tween's ") + what + " action failed: " + e.what());
    }
    catch (...)
    {
        Log::Error(std::string("A tween's ") + what + " action failed");
    }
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
    const int id = (static_cast<int>(_serial[s] & 0x7FFFu) << 16) | (s + 1);
    c.id = id;
    c.target = target;
    c.from3 = Vector3(0.0f);
    c.to3 = Vector3(0.0f);
    c.rotation0 = IdentityRotation();
    if (target) ++target->_tweenCount;
    ++_liveCount;
    ++_startedCount;
    return {this, id};
}

int TweenManager::FindSlot(int id) const
{
    const int s = (id & 0xFFFF) - 1;
    if (id <= 0 || s < 0 || s >= Capacity()) return -1;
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
    if (flags & Dead) return;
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
        if ((_flags[i] & Dead) || _hot[i].passesLeft < 0) continue;
        const GameObject* target = _cold[static_cast<std::size_t>(_active[i])].target;
        if (target != nullptr && target->GetTransform().IsChildOf(rootTransform))
            return true; // root included
    }
    return false;
}

void TweenManager::Compact()
{
    if (_updating || _deadCount == 0) return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < _active.size(); ++i)
    {
        const int s = _active[i];
        const auto slot = static_cast<std::size_t>(s);
        if (!(_flags[i] & Dead))
        {
            if (out != i)
            {
                _hot[out] = _hot[i];
                _flags[out] = _flags[i];
                _eases[out] = _eases[i];
                _kinds[out] = _kinds[i];
                _elapsed[out] = _elapsed[i];
                _invDuration[out] = _invDuration[i];
                _delaySlack[out] = _delaySlack[i];
                _from[out] = _from[i];
                _to[out] = _to[i];
                _onUpdate[out] = std::move(_onUpdate[i]);
                _active[out] = s;
                _pos[slot] = static_cast<int>(out);
            }
            ++out;
            continue;
        }
        // Free the slot: drop the callbacks (and whatever they captured) now.
        _onUpdate[i] = nullptr;
        Cold& c = _cold[slot];
        c.onStart = nullptr;
        c.onPassStart = nullptr;
        c.onComplete = nullptr;
        c.target = nullptr;
        c.id = 0;
        if (c.text) c.text->onText = nullptr;
        _serial[slot] = static_cast<std::uint16_t>((_serial[slot] + 1u) & 0x7FFFu);
        _free[(_freeHead + _freeCount) % _free.size()] = s;
        ++_freeCount;
    }
    for (std::size_t i = out; i < _active.size(); ++i)
        _onUpdate[i] = nullptr;
    _active.resize(out);
    _deadCount = 0;
}

void TweenManager::Begin(int slot)
{
    const auto s = static_cast<std::size_t>(slot);
    Hot& h = HotOf(s);
    Cold& c = _cold[s];
    std::uint32_t& flags = FlagsOf(s);
    flags |= Started;
    if (GameObject* target = c.target)
    {
        Transform& tr = target->GetTransform();
        const bool hasFrom = flags & HasFrom;
        switch (h.kind)
        {
        case Kind::Move:
            if (!hasFrom) c.from3 = tr.Position();
            break;
        case Kind::MoveLocal:
            if (!hasFrom) c.from3 = tr.LocalPosition();
            break;
        case Kind::MoveAxis:
            if (!hasFrom) FromOf(s) = tr.Position()[h.axis];
            break;
        case Kind::MoveLocalAxis:
            if (!hasFrom) FromOf(s) = tr.LocalPosition()[h.axis];
            break;
        case Kind::Scale:
            if (!hasFrom) c.from3 = tr.LocalScale();
            break;
        case Kind::RotateAround:
            c.rotation0 = tr.LocalRotation();
            if (!hasFrom) FromOf(s) = 0.0f;
            break;
        case Kind::RotateLocal:
        case Kind::Rotate:
        {
            if (!hasFrom) c.from3 = h.kind == Kind::Rotate ? tr.EulerAngles() : tr.LocalEulerAngles();
            for (int i = 0; i < 3; ++i)
                c.to3[i] = c.from3[i] + DeltaAngle(c.from3[i], c.to3[i]);
            break;
        }
        case Kind::Alpha:
        {
            if (hasFrom) break;
            std::optional<float> a = OwnAlpha(*target);
            if (!a)
            {
                target->ForEachInTree(
                    [&](GameObject& obj)
                    {
                        if (!a) a = OwnAlpha(obj);
                    });
            }
            FromOf(s) = a.value_or(1.0f);
            break;
        }
        case Kind::Value:
        case Kind::DelayedCall:
        case Kind::Text:
            break;
        }
    }
    if (c.onStart) Guarded("start", [&] { c.onStart(); });
    if (!(flags & Dead) && c.onPassStart) Guarded("pass start", [&] { c.onPassStart(); });
}

void TweenManager::ApplyText(int slot, float eased)
{
    // n characters of the way: the first n of the new text, then what the old text has beyond
    // them; at the end, exactly the new text.
    TextState& t = *_cold[static_cast<std::size_t>(slot)].text;
    const std::size_t total = std::max(t.toLength, t.fromLength);
    const auto n = static_cast<std::size_t>(std::lround(Clamp01(eased) * static_cast<float>(total)));
    t.scratch.assign(t.to, 0, OffsetOf(t.to, n));
    if (n < t.fromLength) t.scratch.append(t.from, OffsetOf(t.from, n), std::string::npos);
    if (t.scratch == t.shown) return;
    t.shown.swap(t.scratch);
    if (t.onText) Guarded("text", [&] { t.onText(t.shown); });
}

void TweenManager::Apply(int slot, float eased)
{
    const auto s = static_cast<std::size_t>(slot);
    Hot& h = HotOf(s);
    Cold& c = _cold[s];
    const float from = FromOf(s);
    const float to = ToOf(s);
    float reported = eased;
    if (h.kind == Kind::Text)
    {
        ApplyText(slot, eased);
    }
    else if (h.kind == Kind::Alpha)
    {
        reported = from + (to - from) * eased;
        if (c.target)
        {
            c.target->ForEachInTree(
                [&](GameObject& obj)
                {
                    for (const auto& comp : obj.Components())
                        comp->SetMaterialAlpha(reported);
                });
        }
    }
    else if (c.target)
    {
        Transform& tr = c.target->GetTransform();
        switch (h.kind)
        {
        case Kind::Move:
            tr.SetPosition(Lerp(c.from3, c.to3, eased));
            break;
        case Kind::MoveLocal:
            tr.SetLocalPosition(Lerp(c.from3, c.to3, eased));
            break;
        case Kind::MoveAxis:
        {
            Vector3 p = tr.Position();
            reported = p[h.axis] = from + (to - from) * eased;
            tr.SetPosition(p);
            break;
        }
        case Kind::MoveLocalAxis:
        {
            Vector3 p = tr.LocalPosition();
            reported = p[h.axis] = from + (to - from) * eased;
            tr.SetLocalPosition(p);
            break;
        }
        case Kind::Scale:
            tr.SetLocalScale(Lerp(c.from3, c.to3, eased));
            break;
        case Kind::RotateAround:
            reported = from + (to - from) * eased;
            tr.SetLocalRotation(c.rotation0 * AngleAxis(reported, c.to3));
            break;
        case Kind::RotateLocal:
            tr.SetLocalEulerAngles(Lerp(c.from3, c.to3, eased));
            break;
        case Kind::Rotate:
            tr.SetEulerAngles(Lerp(c.from3, c.to3, eased));
            break;
        case Kind::Value:
        case Kind::DelayedCall:
        case Kind::Alpha:
        case Kind::Text:
            break;
        }
    }
    if (auto& step = StepOf(s); step && !(FlagsOf(s) & Dead)) Guarded("step", [&] { step(reported); });
}

void TweenManager::EndPass(int slot)
{
    const auto s = static_cast<std::size_t>(slot);
    Hot& h = HotOf(s);
    if (h.passesLeft == 0)
    {
        // The completion waits until every tween has taken this frame's step; until then the
        // tween counts as running, so that cancelling it (or its target) drops the completion.
        if (_cold[s].onComplete)
            _ending.push_back(slot);
        else
            Kill(slot);
        return;
    }
    if (h.passesLeft > 0) --h.passesLeft;
    // The time past the end of the pass carries into the next (a frame longer than a whole
    // pass does not skip passes).
    float& elapsed = ElapsedOf(s);
    elapsed = h.duration > 0.0f ? std::clamp(elapsed - h.duration, 0.0f, h.duration) : 0.0f;
    std::uint32_t& flags = FlagsOf(s);
    if (flags & PingPong) flags ^= Reverse;
    if (flags & HasPassStart)
    {
        Cold& c = _cold[s];
        if (c.onPassStart) Guarded("pass start", [&] { c.onPassStart(); });
    }
}

void TweenManager::Update(float deltaTime)
{
    if (_updating)
    {
        Log::Error("The tween update was called from inside a tween callback; ignored");
        return;
    }
    const float dt = (std::isfinite(deltaTime) && deltaTime > 0.0f) ? deltaTime : 0.0f;
    Compact();
    _updating = true;
    const std::size_t count = _active.size(); // tweens started by callbacks wait for next frame

    // Pass 1, arithmetic only: advance the clocks of the running tweens (stored in start order)
    // and work out where in its curve each one is. Kept free of callbacks, and on local
    // pointers (the byte stores would otherwise make the compiler reload every vector).
    std::uint32_t* const flags = _flags.data();
    std::uint32_t* const steps = _steps.data();
    float* const easedOut = _eased.data();
    {
        const std::uint8_t* const eases = _eases.data();
        float* const progress = _progress.data();
        float* const clock = _elapsed.data();
        const float* const invDuration = _invDuration.data();
        const float* const delaySlack = _delaySlack.data();
        // Branch-free, on same-width arrays and with signed conversions, so that it becomes
        // vector code (this file is built without floating-point traps for that).
        for (std::size_t i = 0; i < count; ++i)
        {
            const std::uint32_t f = flags[i];
            const std::uint32_t live = (f & (Dead | Fresh)) == 0u ? 1u : 0u;
            const std::uint32_t started = f & Started;
            const float elapsed = clock[i] + static_cast<float>(static_cast<std::int32_t>(live)) * dt;
            clock[i] = elapsed;
            const float raw = elapsed * invDuration[i];
            const float r = raw < EndOfPass ? raw : 1.0f;
            const std::uint32_t end = raw < EndOfPass ? 0u : 1u;
            // Backward passes run the curve from its end.
            const float backward = static_cast<float>(static_cast<std::int32_t>((f >> 2) & 1u)); // Reverse
            const float p = r + backward * (1.0f - 2.0f * r);
            progress[i] = static_cast<float>(static_cast<std::int32_t>(live & started)) * p;
            const std::uint32_t waiting = elapsed + delaySlack[i] >= 0.0f ? StepBegin : StepSkip;
            const std::uint32_t running = StepRun + end; // StepEnd follows StepRun
            steps[i] = live * (started * running + (1u - started) * waiting);
            flags[i] = f & ~static_cast<std::uint32_t>(Fresh);
        }
        // The curves, a run of tweens with the same ease at a time (vector code for the common
        // ones). Skipped entries are evaluated too; their values are not used.
        for (std::size_t i = 0; i < count;)
        {
            std::size_t j = i + 1;
            while (j < count && eases[j] == eases[i])
                ++j;
            Ease::EvaluateRange(static_cast<EaseKind>(eases[i]), progress + i, easedOut + i, j - i);
            i = j;
        }
        // The values of the scalar tweens (vector code too; unused for the others).
        float* const values = _values.data();
        const float* const from = _from.data();
        const float* const to = _to.data();
        for (std::size_t i = 0; i < count; ++i)
            values[i] = from[i] + (to[i] - from[i]) * easedOut[i];
    }

    // Pass 2, in start order: apply the values and run the callbacks, which may cancel tweens
    // further on (those are skipped) or start new ones (they wait for the next frame). The
    // vectors do not move meanwhile: their capacity is fixed by Init.
    // Local pointers: after each callback the compiler must otherwise reload the vectors.
    std::function<void(float)>* const stepActions = _onUpdate.data();
    const float* const values = _values.data();
    const Kind* const kinds = _kinds.data();
    const int* const active = _active.data();
    for (std::size_t i = 0; i < count; ++i)
    {
        std::uint32_t step = steps[i];
        if (step == StepSkip || (flags[i] & Dead)) continue;
        if (step != StepBegin && kinds[i] == Kind::Value)
        {
            // The common case, kept short: a plain float handed to its step action.
            if (std::function<void(float)>& action = stepActions[i])
            {
                try
                {
                    action(values[i]);
                }
                catch (const std::exception& e)
                {
                    Log::Error(std::string("A tween's step action failed: ") + e.what());
                }
                catch (...)
                {
                    Log::Error("A tween's step action failed");
                }
            }
            if (step == StepEnd && !(flags[i] & Dead)) EndPass(active[i]);
            continue;
        }
        const Hot& h = _hot[i];
        const int slot = active[i];
        float eased = easedOut[i];
        if (step == StepBegin)
        {
            Begin(slot);
            if (flags[i] & Dead) continue;
            // A delay that ended within its tolerance starts the pass at its beginning.
            if (_elapsed[i] < 0.0f) _elapsed[i] = 0.0f;
            float r = _elapsed[i] * _invDuration[i];
            step = StepRun;
            if (!(r < EndOfPass))
            {
                r = 1.0f;
                step = StepEnd;
            }
            eased = Ease::Evaluate(static_cast<EaseKind>(_eases[i]), (flags[i] & Reverse) ? 1.0f - r : r);
        }
        if (h.kind == Kind::Value)
        {
            if (std::function<void(float)>& action = stepActions[i])
            {
                const float v = _from[i] + (_to[i] - _from[i]) * eased;
                Guarded("step", [&] { action(v); });
            }
        }
        else if (h.kind != Kind::DelayedCall)
        {
            Apply(slot, eased);
        }
        if (step == StepEnd && !(flags[i] & Dead)) EndPass(slot);
    }

    // Pass 3, in the order the tweens ended: the completions. One whose tween was cancelled
    // since (by id, by target, by its target's destruction) is dropped. Tweens a completion
    // starts take their first step next frame, as in the passes above.
    for (std::size_t k = 0; k < _ending.size(); ++k)
    {
        const int slot = _ending[k];
        if (FlagsOf(static_cast<std::size_t>(slot)) & Dead) continue;
        Kill(slot);
        // The slot is not reused before the next compaction, so the completion may run in place
        // even when it cancels or starts tweens.
        Cold& c = _cold[static_cast<std::size_t>(slot)];
        Guarded("completion", [&] { c.onComplete(); });
    }
    _ending.clear();
    _updating = false;
    _frameOpen = false;
    Compact();
}

void TweenManager::BeginFrame()
{
    _frameOpen = true;
}

} // namespace engine
