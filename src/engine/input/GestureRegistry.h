#pragma once

#include "base/SubscriberList.h"
#include "engine/input/GestureRecognizer.h"

#include <memory>
#include <span>
#include <vector>

namespace engine
{

// The recognisers that currently listen to the pointer, in registration order.
//
// Delivery order: every pointer event of a frame is handed to every registered recogniser,
// event by event in arrival order and, for one event, recogniser by recogniser in the order they
// were registered. A recogniser reports at the event that completes its gesture. So when one
// touch completes a swipe and a tap at the same lift (possible only with settings where a tap's
// allowed movement reaches a swipe's minimum length; the defaults keep them apart), the two are
// delivered in the order their recognisers were registered: a component that registers its
// swipe recogniser before its tap recogniser hears the swipe first.
//
// Handlers may register and unregister recognisers while events are delivered, under the one
// multicast rule (Base::SubscriberList): a recogniser registered during delivery sees events
// from the next one on; one unregistered during delivery sees no further events (and is reset),
// even when it is registered again before the event is over.
class GestureRegistry
{
public:
    // Registering one already registered does nothing.
    void Register(std::shared_ptr<GestureRecognizer> recognizer);
    // Unregistering one not registered does nothing.
    void Unregister(const GestureRecognizer* recognizer);
    bool IsRegistered(const GestureRecognizer* recognizer) const;
    std::size_t Count() const { return _recognizers.Count(); }
    void Clear();

    void Process(std::span<const PointerEvent> events, const Screen& screen);

private:
    Base::SubscriberList<std::shared_ptr<GestureRecognizer>> _recognizers;
};

} // namespace engine
