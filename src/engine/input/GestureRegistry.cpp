/*
 * Keeps recognisers in one list and passes pointer events to them; leaving the list, singly or
 * through a clear, ends in a Reset.
 */
#include "engine/input/GestureRegistry.h"

namespace engine
{

void GestureRegistry::Register(std::shared_ptr<GestureRecognizer> recognizer)
{
    // Turning null away here lets the loops below call through each entry unchecked.
    if (!recognizer || IsRegistered(recognizer.get())) return;
    _recognizers.Add(std::move(recognizer));
}

void GestureRegistry::Unregister(const GestureRecognizer* recognizer)
{
    // Keep it alive until this call returns: the caller may be its own handler.
    std::shared_ptr<GestureRecognizer> keep;
    if (!_recognizers.RemoveLast(
            [&](const std::shared_ptr<GestureRecognizer>& r)
            {
                if (r.get() != recognizer) return false;
                // Copied before the list drops its entry, so the Reset below still has an object.
                keep = r;
                return true;
            }))
        return;
    keep->Reset();
}

bool GestureRegistry::IsRegistered(const GestureRecognizer* recognizer) const
{
    return _recognizers.AnyOf([&](const std::shared_ptr<GestureRecognizer>& r)
                              { return r.get() == recognizer; });
}

void GestureRegistry::Clear()
{
    // Taken before the list empties, or there would be nothing left to reset.
    const auto all = _recognizers.Live();
    _recognizers.Clear();
    for (const auto& r : all)
        r->Reset();
}

void GestureRegistry::Process(std::span<const PointerEvent> events, const Screen& screen)
{
    // Events A, B with recognisers 1, 2 run as A1, A2, B1, B2.
    for (const PointerEvent& event : events)
        _recognizers.ForEach([&](const std::shared_ptr<GestureRecognizer>& r)
                             { r->OnPointer(event, screen); });
}

} // namespace engine
