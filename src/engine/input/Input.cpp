#include "engine/input/Input.h"

#include <algorithm>
#include <chrono>

namespace engine
{

std::size_t Input::Index(KeyCode key)
{
    const auto i = static_cast<std::size_t>(key);
    return i < KeyCodeCount ? i : 0;
}

void Input::SetEventClock(std::function<double()> clock)
{
    _eventClock = std::move(clock);
}

double Input::EventClockNow() const
{
    if (_eventClock) return _eventClock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool Input::MakeRoom(bool forMove)
{
    // Drop the oldest move that a later event of the same pointer supersedes: it only refined a
    // path that goes on. Scanning from the newest, remember the pointers already seen.
    std::vector<int> seen;
    auto drop = _queued.end();
    for (auto it = _queued.end(); it != _queued.begin();)
    {
        --it;
        const bool later = std::find(seen.begin(), seen.end(), it->Id) != seen.end();
        if (later && it->Phase == PointerPhase::Move)
            drop = it;
        else if (!later)
            seen.push_back(it->Id);
    }
    if (drop == _queued.end())
        drop = std::find_if(_queued.begin(), _queued.end(),
                            [](const PointerEvent& e) { return e.Phase == PointerPhase::Move; });
    if (drop == _queued.end())
    {
        // Nothing but presses and releases: a move is the one to go; a press or release
        // pushes out the oldest.
        if (forMove) return false;
        drop = _queued.begin();
    }
    _queued.erase(drop);
    return true;
}

void Input::PushPointer(const PointerEvent& event)
{
    PointerEvent stamped = event;
    stamped.Time = EventClockNow();
    if (_queued.size() >= MaxQueuedEvents)
    {
        // A stalled frame. A move stands in for its pointer's latest queued event when that is a
        // move as well (moves only refine a path); one that follows a press of its pointer, like
        // every press and release, needs a place of its own.
        if (event.Phase == PointerPhase::Move)
        {
            const auto last = std::find_if(_queued.rbegin(), _queued.rend(),
                                           [&](const PointerEvent& e) { return e.Id == event.Id; });
            if (last != _queued.rend() && last->Phase == PointerPhase::Move)
            {
                // Taken out and queued anew at the end, so the queue stays in arrival order.
                _queued.erase(std::next(last).base());
                _queued.push_back(stamped);
                return;
            }
        }
        if (!MakeRoom(event.Phase == PointerPhase::Move)) return;
    }
    _queued.push_back(stamped);
}

void Input::PushKey(KeyCode key, bool down)
{
    if (key == KeyCode::None || Index(key) == 0) return;
    if (_queuedKeys.size() >= MaxQueuedEvents) _queuedKeys.erase(_queuedKeys.begin());
    _queuedKeys.push_back({key, down});
}

void Input::SetMousePosition(glm::vec2 position)
{
    if (!_mouseHeld) _mousePosition = position;
}

void Input::BeginFrame(double time)
{
    _wentDown.fill(false);
    _wentUp.fill(false);
    _mouseWentDown = false;
    _mouseWentUp = false;

    for (const KeyEvent& k : _queuedKeys)
    {
        const std::size_t i = Index(k.Key);
        if (k.Down)
        {
            if (!_held[i]) _wentDown[i] = true;
            _held[i] = true;
        }
        else
        {
            if (_held[i]) _wentUp[i] = true;
            _held[i] = false;
        }
    }
    _queuedKeys.clear();

    // Arrival stamps to the frame clock: as long before this frame's time as they came before
    // now, never before the previous frame (its events were taken then) nor after this one.
    const double previous = std::min(_time, time);
    const double now = EventClockNow();
    _time = time;
    _frameEvents.swap(_queued);
    _queued.clear();
    for (PointerEvent& e : _frameEvents)
    {
        e.Time = std::clamp(time - (now - e.Time), previous, time);
        const auto it = std::find(_down.begin(), _down.end(), e.Id);
        switch (e.Phase)
        {
        case PointerPhase::Down:
            if (it == _down.end()) _down.push_back(e.Id);
            break;
        case PointerPhase::Up:
        case PointerPhase::Cancel:
            if (it != _down.end()) _down.erase(it);
            break;
        case PointerPhase::Move:
            break;
        }
        if (e.Id != PointerEvent::MouseId) continue;
        _mousePosition = e.Position;
        if (e.Phase == PointerPhase::Down)
        {
            if (!_mouseHeld) _mouseWentDown = true;
            _mouseHeld = true;
        }
        else if (e.Phase == PointerPhase::Up || e.Phase == PointerPhase::Cancel)
        {
            if (_mouseHeld) _mouseWentUp = true;
            _mouseHeld = false;
        }
    }
}

bool Input::GetKey(KeyCode key) const
{
    return Index(key) != 0 && _held[Index(key)];
}
bool Input::GetKeyDown(KeyCode key) const
{
    return Index(key) != 0 && _wentDown[Index(key)];
}
bool Input::GetKeyUp(KeyCode key) const
{
    return Index(key) != 0 && _wentUp[Index(key)];
}

bool Input::GetMouseButton(int button) const
{
    return button == 0 && _mouseHeld;
}
bool Input::GetMouseButtonDown(int button) const
{
    return button == 0 && _mouseWentDown;
}
bool Input::GetMouseButtonUp(int button) const
{
    return button == 0 && _mouseWentUp;
}

} // namespace engine
