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

Input::Input()
{
    for (auto* events : {&_capturedEvents, &_routeScratch, &_gamePointers, &_queued, &_frameEvents})
        events->reserve(ReservedPointers);
    for (auto* ids : {&_capturePointers, &_lostPointers, &_down})
        ids->reserve(ReservedPointers);
    _queuedKeys.reserve(ReservedPointers);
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
    RouteCaptured(previous);
    _frameCaptured = Captured();
}

void Input::RouteCaptured(double previous)
{
    _capturedEvents.clear();
    if (!Captured() && _capturePointers.empty() && _lostPointers.empty())
    {
        // The usual case: nothing captured, every event is the game's. Only the pointers it
        // holds are tracked, so a capture knows what to cancel.
        for (const PointerEvent& e : _frameEvents)
        {
            const auto held = std::find_if(_gamePointers.begin(), _gamePointers.end(),
                                           [&](const PointerEvent& g) { return g.Id == e.Id; });
            if (e.Phase == PointerPhase::Down && held == _gamePointers.end())
                _gamePointers.push_back(e);
            else if (held != _gamePointers.end() &&
                     (e.Phase == PointerPhase::Up || e.Phase == PointerPhase::Cancel))
                _gamePointers.erase(held);
            else if (held != _gamePointers.end())
                held->Position = e.Position;
        }
        return;
    }

    _routeScratch.clear();
    if (Captured())
    {
        // The game lets go of what it held when the capture began.
        for (PointerEvent held : _gamePointers)
        {
            held.Phase = PointerPhase::Cancel;
            held.Time = previous;
            _routeScratch.push_back(held);
            _lostPointers.push_back(held.Id);
        }
        _gamePointers.clear();
    }
    const auto contains = [](const std::vector<int>& ids, int id)
    { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    const auto forget = [](std::vector<int>& ids, int id) { std::erase(ids, id); };
    for (const PointerEvent& e : _frameEvents)
    {
        const bool ends = e.Phase == PointerPhase::Up || e.Phase == PointerPhase::Cancel;
        if (contains(_lostPointers, e.Id))
        {
            if (ends) forget(_lostPointers, e.Id);
            if (e.Phase != PointerPhase::Down) continue;
            forget(_lostPointers, e.Id); // a new press of a lost pointer id: a new pointer
        }
        if (contains(_capturePointers, e.Id) || (Captured() && e.Phase == PointerPhase::Down))
        {
            if (e.Phase == PointerPhase::Down && !contains(_capturePointers, e.Id))
                _capturePointers.push_back(e.Id);
            else if (ends)
                forget(_capturePointers, e.Id);
            _capturedEvents.push_back(e);
            continue;
        }
        if (Captured())
        {
            _capturedEvents.push_back(e); // a hover move: the card's to see
            continue;
        }
        const auto held = std::find_if(_gamePointers.begin(), _gamePointers.end(),
                                       [&](const PointerEvent& g) { return g.Id == e.Id; });
        if (e.Phase == PointerPhase::Down && held == _gamePointers.end())
            _gamePointers.push_back(e);
        else if (held != _gamePointers.end() && ends)
            _gamePointers.erase(held);
        _routeScratch.push_back(e);
    }
    _frameEvents.swap(_routeScratch);
}

bool Input::GetKey(KeyCode key) const
{
    return !KeysCaptured() && CapturedKey(key);
}
bool Input::GetKeyDown(KeyCode key) const
{
    return !KeysCaptured() && CapturedKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) const
{
    return !KeysCaptured() && Index(key) != 0 && _wentUp[Index(key)];
}
bool Input::CapturedKey(KeyCode key) const
{
    return Index(key) != 0 && _held[Index(key)];
}
bool Input::CapturedKeyDown(KeyCode key) const
{
    return Index(key) != 0 && _wentDown[Index(key)];
}

bool Input::GetMouseButton(int button) const
{
    return !KeysCaptured() && button == 0 && _mouseHeld;
}
bool Input::GetMouseButtonDown(int button) const
{
    return !KeysCaptured() && button == 0 && _mouseWentDown;
}
bool Input::GetMouseButtonUp(int button) const
{
    return !KeysCaptured() && button == 0 && _mouseWentUp;
}

} // namespace engine
