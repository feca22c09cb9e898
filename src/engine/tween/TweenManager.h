#pragma once
// The tween library: every motion and colour change of the game is a tween of a value over
// time, bound to the object it moves, so that cancelling an object's tweens stops them.
//
// What the game's views use (all through Engine::Current().Tweens() or Component::Tweens()):
//   Init(30000)                              capacity, set by the level list at creation
//   MoveLocal(obj, to, time)                 boards framing and nudging, captions, HUD slides,
//                                            node waves, body pushes, grid waves, oscillators
//   Move(obj, to, time)                      an arc's hop from node to node (world position)
//   MoveLocalX/Y/Z(obj, v, time)             button presses (z), an arc's lift (z), tips (y),
//                                            the settings slide (x); MoveX/Y/Z in world space
//   Scale(obj, to, time)                     node and field pulses
//   RotateAround(obj, localAxis, deg, time)  node rolls, shakes, nods and spins, the menu
//                                            rotator's half turn, the move display's flip
//   RotateLocal(obj, euler, time)            decorative rotators (shortest way per axis);
//                                            Rotate(obj, euler, time) in world space
//   Alpha(obj, to, time)                     fades of an object and all its descendants
//   Value(obj|nullptr, from, to, time, step) brightness, camera zoom, emission, music volume
//   Text(obj|nullptr, from, to, time, set)   a text revealed over time
//   DelayedCall(obj|nullptr, delay, fn)      "after 0.5 seconds ..."
//   .SetEase .SetDelay .SetLoopRestart .SetLoopPingPong .SetOnStart .SetOnPassStart
//   .SetOnUpdate .SetOnComplete .SetFrom .Id  (see Tween.h)
//   Cancel(id) / Cancel(obj) / CancelAll()   stop without calling completions
//   IsTweening(id) / IsTweening(obj)         running, delay included
//   IsTweeningFinite(root)                   a tween with an end (not an endless loop) runs or
//                                            waits on its delay on root or a descendant: "is
//                                            anything of this still on its way somewhere"
//
// Semantics:
// - Start values are read when a tween starts, after its delay (SetFrom overrides that).
// - A tween started during a frame takes its first step in the next frame's tween phase, so
//   a tween of t seconds ends exactly t seconds of game time after the frame that started it;
//   one started between frames takes its first step in the next frame.
// - A pass ends in the frame whose clock reaches its duration within 1e-5 of it, and a delay
//   ends (the tween starts and takes its first step) in the frame that reaches it within the
//   same share: at 60 frames a second a delay of 1.25 s starts in frame 75, not 76.
// - Completions run after every tween has taken its step of the frame, in the order the
//   tweens ended. A tween whose last step was taken counts as running until its completion
//   runs: cancelling it, or its target, or destroying its target before then (in a later
//   tween's step or an earlier completion) drops the completion. So a completion sees every
//   tween that ends in the same frame at its end value, whether it was started before or after.
// - Cancel by object stops the tweens whose target is that object, not its children's.
//   Destroying an object cancels its tweens (the engine wires the scene's ObjectDestroyed).
// - Callbacks (start, pass start, step, completion) may start and cancel tweens, including
//   the running one: cancelled tweens take no further step and run no completion; tweens
//   started inside a callback take their first step in the next frame. An exception escaping a callback is
//   logged and the tween goes on (or completes) as if the callback had returned.
// - Capacity: the manager never grows by itself. When every slot is taken a new tween is not
//   started: the call returns an inert Tween (Id 0, setters ignored, no callbacks ever run),
//   the refusal is counted (RefusedCount) and logged as an error once (again only after Init
//   has raised the capacity). A game that needs more calls Init early (the game asks 30000).
// - Memory: all slots are allocated by Init; a frame's update allocates nothing (callbacks
//   whose captures exceed std::function's small buffer allocate once, when they are set).
// - Ids are positive 32-bit integers, never 0. Free slots are reused oldest first and an id
//   comes back only after its slot has been reused 32768 times (about a billion tweens at the
//   game's capacity), so a stale id held by a view names no live tween.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/EaseKind.h"
#include "engine/tween/Tween.h"

namespace engine
{

class GameObject;

class TweenManager
{
public:
    static constexpr int DefaultCapacity = 1024;
    /// The largest capacity an id can address.
    static constexpr int MaxCapacity = 65535;
    /// The ease of a tween that sets none.
    static constexpr EaseKind DefaultEase = EaseKind::OutQuad;

    explicit TweenManager(int capacity = DefaultCapacity);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// Makes room for at least `capacity` simultaneous tweens (at most MaxCapacity). Running
    /// tweens and their ids are kept; the capacity never shrinks. Refused, with an error, inside
    /// a tween callback.
    void Init(int capacity);
    int Capacity() const { return static_cast<int>(_hot.size()); }
    /// Tweens running or waiting out their delay (or their completion, during the update).
    int Count() const { return _liveCount; }
    /// Tweens refused because the manager was full, since it was made.
    std::int64_t RefusedCount() const { return _refusedCount; }
    /// Tweens started (delayed calls included) since it was made.
    std::uint64_t StartedCount() const { return _startedCount; }

    // --- starting tweens
    Tween Move(GameObject& target, Vector3 to, float time);
    Tween MoveLocal(GameObject& target, Vector3 to, float time);
    Tween MoveX(GameObject& target, float to, float time) { return MoveAxis(target, 0, to, time, false); }
    Tween MoveY(GameObject& target, float to, float time) { return MoveAxis(target, 1, to, time, false); }
    Tween MoveZ(GameObject& target, float to, float time) { return MoveAxis(target, 2, to, time, false); }
    Tween MoveLocalX(GameObject& target, float to, float time) { return MoveAxis(target, 0, to, time, true); }
    Tween MoveLocalY(GameObject& target, float to, float time) { return MoveAxis(target, 1, to, time, true); }
    Tween MoveLocalZ(GameObject& target, float to, float time) { return MoveAxis(target, 2, to, time, true); }
    Tween Scale(GameObject& target, Vector3 to, float time);
    /// Turns the object by `degrees` about `axis`, given in its own space, from the local
    /// rotation it has when the tween starts (the ease may overshoot or come back).
    Tween RotateAround(GameObject& target, Vector3 axis, float degrees, float time);
    /// Local Euler angles from their value at the start to `eulerDegrees`, each axis the short way.
    Tween RotateLocal(GameObject& target, Vector3 eulerDegrees, float time);
    Tween Rotate(GameObject& target, Vector3 eulerDegrees, float time);
    /// The alpha of the materials of `target` and all its descendants, from the alpha of the
    /// object's own material (the first found below it, else 1) to `to`.
    Tween Alpha(GameObject& target, float to, float time);
    /// A plain float from `from` to `to`; `onStep` receives every value.
    Tween Value(GameObject* target, float from, float to, float time, std::function<void(float)> onStep = {});
    /// Reveals `to` over `time`, character by character (UTF-8 code points): after a share s of
    /// the time, n = s * (the longer length) characters are done: the first n of `to` are shown,
    /// followed by what `from` has beyond its first n; at the end exactly `to`. `onText`
    /// receives the text each time it changes.
    Tween Text(GameObject* target, std::string from, std::string to, float time,
               std::function<void(const std::string&)> onText);
    /// Calls `action` after `delay` seconds of game time.
    Tween DelayedCall(GameObject* target, float delay, std::function<void()> action);

    // --- stopping and asking
    /// Stops the tween without calling its completion; unknown or finished ids are ignored.
    void Cancel(int id);
    /// Stops every tween whose target is `target` (not those of its children).
    void Cancel(const GameObject& target);
    void CancelAll();
    bool IsTweening(int id) const;
    bool IsTweening(const GameObject& target) const;
    // True when a tween that has an end (a finite number of passes) runs, waits on its delay or
    // waits for its completion, with `root` or one of its descendants as target. Endless loops
    // (pulses, a hint's glide) do not count. Walks the running tweens: for idle checks, not for
    // every frame of every object.
    bool IsTweeningFinite(const GameObject& root) const;

    /// One frame's step of every running tween by `deltaTime` seconds (the engine calls it).
    void Update(float deltaTime);
    /// Called by the engine when a frame begins: tweens started from now until this frame's
    /// Update take their first step in the next frame's.
    void BeginFrame();

private:
    friend class Tween;

    enum class Kind : std::uint8_t
    {
        Value,
        DelayedCall,
        Move,
        MoveLocal,
        MoveAxis,
        MoveLocalAxis,
        Scale,
        RotateAround,
        RotateLocal,
        Rotate,
        Alpha,
        Text,
    };
    enum Flags : std::uint32_t
    {
        Started = 1, // must stay 1: the update multiplies by it
        Dead = 2,
        Reverse = 4,
        HasFrom = 8,
        PingPong = 16,
        Fresh = 32,
        HasPassStart = 64, // a pass-start action is set (saves a look at the cold data)
    };

    // Layout. A tween lives in a slot (its id names the slot); the running tweens are also kept
    // in start order, by position, in dense arrays that the update walks front to back. The
    // arrays the update's arithmetic touches are separate (structure of arrays) so that it
    // becomes vector code; compaction, once per update when some tween ended, keeps the order.
    struct Hot
    { // by position
        float duration = 0.0f;
        std::int32_t passesLeft = 0; // further passes after this one; -1 without end
        Kind kind = Kind::Value;
        std::uint8_t axis = 0;
    };
    struct TextState
    {
        std::string from, to, shown, scratch;
        std::size_t toLength = 0; // in code points
        std::size_t fromLength = 0;
        std::function<void(const std::string&)> onText;
    };
    // By slot: what is used at start and completion, and by the transform tweens.
    struct Cold
    {
        int id = 0;
        GameObject* target = nullptr;
        Vector3 from3{0.0f};
        Vector3 to3{0.0f};
        Quaternion rotation0{1.0f, 0.0f, 0.0f, 0.0f};
        std::function<void()> onStart;
        std::function<void()> onPassStart;
        std::function<void()> onComplete;
        std::unique_ptr<TextState> text; // kept once made, for the slot's later text tweens
    };

    Tween StartTween(Kind kind, GameObject* target, float time);
    // StartTween for the kinds whose end is a 3-vector (position, scale, Euler angles).
    Tween StartTween(Kind kind, GameObject& target, Vector3 to, float time);
    Tween MoveAxis(GameObject& target, int axis, float to, float time, bool local);
    int FindSlot(int id) const;
    void Kill(int slot);
    void Begin(int slot);
    void Apply(int slot, float eased);
    void ApplyText(int slot, float eased);
    void EndPass(int slot);
    void Compact();
    void LogRefusal();
    template <class F> void Guarded(const char* what, F&& call);

    Hot& HotOf(std::size_t slot) { return _hot[static_cast<std::size_t>(_pos[slot])]; }
    const Hot& HotOf(std::size_t slot) const { return _hot[static_cast<std::size_t>(_pos[slot])]; }
    std::function<void(float)>& StepOf(std::size_t slot)
    {
        return _onUpdate[static_cast<std::size_t>(_pos[slot])];
    }
    std::uint32_t& FlagsOf(std::size_t slot) { return _flags[static_cast<std::size_t>(_pos[slot])]; }
    std::uint32_t FlagsOf(std::size_t slot) const { return _flags[static_cast<std::size_t>(_pos[slot])]; }
    std::uint8_t& EaseOf(std::size_t slot) { return _eases[static_cast<std::size_t>(_pos[slot])]; }
    float& ElapsedOf(std::size_t slot) { return _elapsed[static_cast<std::size_t>(_pos[slot])]; }
    float& FromOf(std::size_t slot) { return _from[static_cast<std::size_t>(_pos[slot])]; }
    float& ToOf(std::size_t slot) { return _to[static_cast<std::size_t>(_pos[slot])]; }

    // By position:
    std::vector<Hot> _hot;
    std::vector<std::uint32_t> _flags; // Flags
    std::vector<float> _elapsed;       // seconds into the current pass; negative during the delay
    std::vector<float> _invDuration;   // 1 / duration (infinite for a tween of no duration)
    std::vector<float> _delaySlack;    // how far short of its end a delay may count as over
    std::vector<float> _from;          // the scalar tweens' range
    std::vector<float> _to;
    std::vector<std::uint8_t> _eases; // EaseKind
    std::vector<Kind> _kinds;         // as in Hot, for the update's byte-wide scan
    std::vector<std::function<void(float)>> _onUpdate;
    std::vector<int> _active; // position -> slot (dead ones until compacted)
    // The update's scratch, by position:
    enum Step : std::uint32_t
    {
        StepSkip = 0,
        StepBegin = 1,
        StepRun = 2,
        StepEnd = 3
    };
    std::vector<std::uint32_t> _steps; // what the second pass does with the tween
    std::vector<float> _progress;      // progress through the pass, backward passes mirrored
    std::vector<float> _eased;         // the curve's value
    std::vector<float> _values;        // from + (to - from) * eased
    // By slot:
    std::vector<Cold> _cold;
    std::vector<int> _pos;              // slot -> position
    std::vector<std::uint16_t> _serial; // advanced each time the slot is freed
    std::vector<int> _free;             // ring buffer of free slots, oldest freed first
    std::vector<int> _ending;           // slots whose completion is due this update, in order
    std::size_t _freeHead = 0;
    std::size_t _freeCount = 0;
    int _liveCount = 0;
    int _deadCount = 0;
    bool _updating = false;
    bool _frameOpen = false;
    bool _refusalLogged = false;
    std::int64_t _refusedCount = 0;
    std::uint64_t _startedCount = 0;
};

} // namespace engine
