#include "engine/input/Input.h"

#include <algorithm>

namespace engine
{

std::size_t Input::Index(KeyCode key)
{
    const auto i = static_cast<std::size_t>(key);
    return i < KeyCodeCount ? i : 0;
}

void Input::PushPointer(const PointerEvent& event)
{
    if (_queued.size() >= MaxQueuedEvents)
    {
        // A stalled frame: keep every press and release, and let a move stand in for the
        // latest queued move of its pointer (moves only refine a path).
        if (event.Phase == PointerPhase::Move)
        {
            const auto last = std::find_if(_queued.rbegin(), _queued.rend(), [&](const PointerEvent& e) {
                return e.Id == event.Id && e.Phase == PointerPhase::Move;
            });
            if (last != _queued.rend())
                *last = event;
            return;
        }
        const auto move = std::find_if(_queued.begin(), _queued.end(),
                                       [](const PointerEvent& e) { return e.Phase == PointerPhase::Move; });
        _queued.erase(move != _queued.end() ? move : _queued.begin());
    }
    _queued.push_back(event);
}

void Input::PushKey(KeyCode key, bool down)
{
    if (key == KeyCode::None || Index(key) == 0)
        return;
    if (_queuedKeys.size() >= MaxQueuedEvents)
        _queuedKeys.erase(_queuedKeys.begin());
    _queuedKeys.push_back({key, down});
}

void Input::SetMousePosition(glm::vec2 position)
{
    if (!_mouseHeld)
        _mousePosition = position;
}

void Input::BeginFrame(double time)
{
    _time = time;
    _wentDown.fill(false);
    _wentUp.fill(false);
    _mouseWentDown = false;
    _mouseWentUp = false;

    for (const KeyEvent& k : _queuedKeys)
    {
        const std::size_t i = Index(k.Key);
        if (k.Down)
        {
            if (!_held[i])
                _wentDown[i] = true;
            _held[i] = true;
        }
        else
        {
            if (_held[i])
                _wentUp[i] = true;
            _held[i] = false;
        }
    }
    _queuedKeys.clear();

    _frameEvents.swap(_queued);
    _queued.clear();
    for (PointerEvent& e : _frameEvents)
    {
        e.Time = time;
        const auto it = std::find(_down.begin(), _down.end(), e.Id);
        switch (e.Phase)
        {
        case PointerPhase::Down:
            if (it == _down.end())
                _down.push_back(e.Id);
            break;
        case PointerPhase::Up:
        case PointerPhase::Cancel:
            if (it != _down.end())
                _down.erase(it);
            break;
        case PointerPhase::Move:
            break;
        }
        if (e.Id != PointerEvent::MouseId)
            continue;
        _mousePosition = e.Position;
        if (e.Phase == PointerPhase::Down)
        {
            if (!_mouseHeld)
                _mouseWentDown = true;
            _mouseHeld = true;
        }
        else if (e.Phase == PointerPhase::Up || e.Phase == PointerPhase::Cancel)
        {
            if (_mouseHeld)
                _mouseWentUp = true;
            _mouseHeld = false;
        }
    }
}

bool Input::GetKey(KeyCode key) const { return Index(key) != 0 && _held[Index(key)]; }
bool Input::GetKeyDown(KeyCode key) const { return Index(key) != 0 && _wentDown[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) const { return Index(key) != 0 && _wentUp[Index(key)]; }

bool Input::GetMouseButton(int button) const { return button == 0 && _mouseHeld; }
bool Input::GetMouseButtonDown(int button) const { return button == 0 && _mouseWentDown; }
bool Input::GetMouseButtonUp(int button) const { return button == 0 && _mouseWentUp; }

} // namespace engine
