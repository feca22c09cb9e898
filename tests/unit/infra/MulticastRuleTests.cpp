// The one multicast rule, checked on every kind of multicast the game has: an Action raised
// through MyTools::Notify, an engine::Event raised directly and through Notify, and the gesture
// registry delivering a pointer event. Three subscribers A, B and C; while A runs it changes the
// list; the list is raised twice and the calls of each raise are compared.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/input/GestureRegistry.h"
#include "infra/tools/Action.h"
#include "infra/tools/MyTools.h"

namespace
{

using Calls = std::vector<std::string>;

// What a kind of multicast must offer the table: add a named subscriber that records its name
// and then runs `during`, remove one by name, raise once.
class Multicast
{
public:
    virtual ~Multicast() = default;
    virtual void Add(const std::string& name, std::function<void()> during) = 0;
    virtual void Remove(const std::string& name) = 0;
    virtual void Clear() = 0;
    virtual void Raise() = 0;
    Calls calls;
};

class ActionThroughNotify : public Multicast
{
public:
    void Add(const std::string& name, std::function<void()> during) override
    {
        Delegate<void()> d = [this, name, during]
        {
            calls.push_back(name);
            if (during) during();
        };
        _byName[name] = d;
        action += d;
    }
    void Remove(const std::string& name) override { action -= _byName[name]; }
    void Clear() override { action = nullptr; }
    void Raise() override { MyTools::Notify(action); }

private:
    Action<> action;
    std::map<std::string, Delegate<void()>> _byName;
};

class EventRaised : public Multicast
{
public:
    explicit EventRaised(bool throughNotify) : _throughNotify(throughNotify) {}
    void Add(const std::string& name, std::function<void()> during) override
    {
        _tokens[name] = _event.Subscribe(
            [this, name, during]
            {
                calls.push_back(name);
                if (during) during();
            });
    }
    void Remove(const std::string& name) override { _event.Unsubscribe(_tokens[name]); }
    void Clear() override { _event.Clear(); }
    void Raise() override
    {
        if (_throughNotify)
            MyTools::Notify(_event);
        else
            _event.Invoke();
    }

private:
    bool _throughNotify;
    engine::Event<> _event;
    std::map<std::string, engine::EventToken> _tokens;
};

class GesturesDelivered : public Multicast
{
public:
    class Recorder : public engine::GestureRecognizer
    {
    public:
        Recorder(GesturesDelivered& owner, std::string name, std::function<void()> during)
            : _owner(owner), _name(std::move(name)), _during(std::move(during))
        {
        }
        void OnPointer(const engine::PointerEvent&, const engine::Screen&) override
        {
            _owner.calls.push_back(_name);
            if (_during) _during();
        }
        void Reset() override {}

    private:
        GesturesDelivered& _owner;
        std::string _name;
        std::function<void()> _during;
    };

    void Add(const std::string& name, std::function<void()> during) override
    {
        auto recognizer = std::make_shared<Recorder>(*this, name, std::move(during));
        _byName[name] = recognizer;
        _registry.Register(recognizer);
    }
    void Remove(const std::string& name) override { _registry.Unregister(_byName[name].get()); }
    void Clear() override { _registry.Clear(); }
    void Raise() override
    {
        const engine::PointerEvent event;
        _registry.Process({&event, 1}, engine::Screen{});
    }

private:
    engine::GestureRegistry _registry;
    std::map<std::string, std::shared_ptr<Recorder>> _byName;
};

struct Case
{
    const char* what;
    std::function<void(Multicast&)> duringA; // what A does while it runs (on the first raise)
    Calls first;
    Calls second;
};

TEST(MulticastRule, RemovedAreNotCalledLaterInTheRaiseAndAddedWaitForTheNext)
{
    const Case cases[] = {
        {"nothing changes", nullptr, {"A", "B", "C"}, {"A", "B", "C"}},
        {"A removes B, which has not run yet", [](Multicast& m) { m.Remove("B"); }, {"A", "C"}, {"A", "C"}},
        {"A removes itself", [](Multicast& m) { m.Remove("A"); }, {"A", "B", "C"}, {"B", "C"}},
        {"A adds D", [](Multicast& m) { m.Add("D", nullptr); }, {"A", "B", "C"}, {"A", "B", "C", "D"}},
        {"A removes C and adds it again",
         [](Multicast& m)
         {
             m.Remove("C");
             m.Add("C", nullptr);
         },
         {"A", "B"},
         {"A", "B", "C"}},
        {"A clears the list", [](Multicast& m) { m.Clear(); }, {"A"}, {}},
    };
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<Multicast>()>>> kinds = {
        {"Action through Notify", [] { return std::make_unique<ActionThroughNotify>(); }},
        {"Event raised", [] { return std::make_unique<EventRaised>(false); }},
        {"Event through Notify", [] { return std::make_unique<EventRaised>(true); }},
        {"gesture registry", [] { return std::make_unique<GesturesDelivered>(); }},
    };
    for (const auto& [kind, make] : kinds)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(kind) + ": " + c.what);
            std::unique_ptr<Multicast> m = make();
            bool first = true;
            Multicast* list = m.get();
            m->Add("A",
                   [&, list]
                   {
                       if (first && c.duringA) c.duringA(*list);
                   });
            m->Add("B", nullptr);
            m->Add("C", nullptr);
            m->Raise();
            first = false;
            EXPECT_EQ(m->calls, c.first);
            m->calls.clear();
            m->Raise();
            EXPECT_EQ(m->calls, c.second);
        }
}

// Raising again from inside a subscriber runs a whole inner raise under the same rule, and the
// outer raise goes on where it was.
TEST(MulticastRule, ARaiseFromInsideASubscriberIsWholeAndTheOuterOneGoesOn)
{
    std::vector<std::string> calls;
    engine::Event<int> event;
    event.Subscribe(
        [&](int depth)
        {
            calls.push_back("A" + std::to_string(depth));
            if (depth == 0) event.Invoke(1);
        });
    event.Subscribe([&](int depth) { calls.push_back("B" + std::to_string(depth)); });
    event.Invoke(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"A0", "A1", "B1", "B0"}));
}

} // namespace
