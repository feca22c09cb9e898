#include "engine/input/GestureRegistry.h"

#include <algorithm>

namespace engine
{

void GestureRegistry::Register(std::shared_ptr<GestureRecognizer> recognizer)
{
    if (!recognizer || IsRegistered(recognizer.get()))
        return;
    _recognizers.push_back(std::move(recognizer));
}

void GestureRegistry::Unregister(const GestureRecognizer* recognizer)
{
    const auto it = std::find_if(_recognizers.begin(), _recognizers.end(),
                                 [&](const auto& r) { return r.get() == recognizer; });
    if (it == _recognizers.end())
        return;
    // Keep it alive until this call returns: the caller may be its own handler.
    const std::shared_ptr<GestureRecognizer> keep = *it;
    _recognizers.erase(it);
    keep->Reset();
}

bool GestureRegistry::IsRegistered(const GestureRecognizer* recognizer) const
{
    return std::any_of(_recognizers.begin(), _recognizers.end(),
                       [&](const auto& r) { return r.get() == recognizer; });
}

void GestureRegistry::Clear()
{
    const auto all = _recognizers;
    _recognizers.clear();
    for (const auto& r : all)
        r->Reset();
}

void GestureRegistry::Process(std::span<const PointerEvent> events, const Screen& screen)
{
    for (const PointerEvent& event : events)
    {
        // Handlers may change the registry; deliver to a copy and skip the ones unregistered
        // on the way. The copy also keeps each recogniser alive while it reports.
        _snapshot = _recognizers;
        for (const auto& r : _snapshot)
        {
            if (IsRegistered(r.get()))
                r->OnPointer(event, screen);
        }
    }
    _snapshot.clear();
}

} // namespace engine
