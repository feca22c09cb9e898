/*
 * Checks how callbacks are compared, subscribed, removed and called. A Delegate is equal to
 * another when target and function match, and Action relies on that equality to find the
 * subscription to remove. MyTools::Notify then raises an Action, a single Delegate, an engine
 * event or a std::function: it calls the subscribers in order, turns an exception into one error
 * log entry and goes on with the next. The tests read the outcome from recorded calls, totals and
 * the captured log.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/log/LogCapture.h"
#include "infra/tools/Action.h"
#include "infra/tools/Delegate.h"
#include "infra/tools/MyTools.h"

namespace
{

// Listeners write into one shared list, so the order of calls across several objects can be
// compared. Delegates hold the address of a listener, so it must outlive them.
struct Listener
{
    std::vector<std::string>* calls;
    std::string name;
    void OnPing() { calls->push_back(name + ".ping"); }
    void OnPong() { calls->push_back(name + ".pong"); }
    void OnValue(int v) { calls->push_back(name + "=" + std::to_string(v)); }
};

struct Base1
{
    virtual ~Base1() = default;
    int a = 0;
};
struct Base2
{
    virtual ~Base2() = default;
    int b = 0;
    void Hit() {}
};
// Both bases have data and virtual functions, so the Base2 part normally lies at another address
// than the whole object. The pointer comparison in the identity test needs that difference.
struct Both : Base1, Base2
{
};

// A plain function can capture nothing, so its count is global, and a test that reads it must
// reset it first.
int freeCalls = 0;
void FreeTick()
{
    ++freeCalls;
}
void OtherTick() {}

} // namespace

TEST(Delegate, IdentityIsTargetAndFunction)
{
    std::vector<std::string> calls;
    Listener a{&calls, "a"};
    Listener b{&calls, "b"};
    auto lambda = [] {};
    // A lambda has no object to compare, so identity comes from the delegate made from it: copies
    // of that delegate stay equal, while wrapping the same lambda twice gives two different ones.
    Delegate<void()> fromLambda{lambda};
    Delegate<void()> copyOfLambda = fromLambda;

    struct Case
    {
        const char* what;
        Delegate<void()> x;
        Delegate<void()> y;
        bool equal;
    };
    const Case cases[] = {
        {"same object, same member", {&a, &Listener::OnPing}, {&a, &Listener::OnPing}, true},
        {"same object, other member", {&a, &Listener::OnPing}, {&a, &Listener::OnPong}, false},
        {"other object, same member", {&a, &Listener::OnPing}, {&b, &Listener::OnPing}, false},
        {"same free function", {&FreeTick}, {&FreeTick}, true},
        {"other free function", {&FreeTick}, {&OtherTick}, false},
        {"a lambda and its copy", fromLambda, copyOfLambda, true},
        {"two delegates made from one lambda", Delegate<void()>{lambda}, Delegate<void()>{lambda}, false},
        {"none and none", nullptr, Delegate<void()>{}, true},
        {"none and a function", nullptr, {&FreeTick}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.x == c.y, c.equal) << c.what;

    // The object is the object, whichever base the pointer was taken through.
    Both both;
    Delegate<void()> viaBase{static_cast<Base2*>(&both), &Base2::Hit};
    Delegate<void()> viaDerived{&both, &Base2::Hit};
    EXPECT_TRUE(viaBase == viaDerived);
    // The target is the address of the whole object, not of its Base2 part; otherwise a
    // subscription made through one pointer type could not be removed through the other.
    EXPECT_EQ(viaBase.Target(), static_cast<const void*>(&both));
}

TEST(Delegate, CallsItsTarget)
{
    std::vector<std::string> calls;
    Listener a{&calls, "a"};
    Delegate<void(int)> value{&a, &Listener::OnValue};
    value(7);
    freeCalls = 0;
    Delegate<void()> free{&FreeTick};
    free();
    EXPECT_EQ(calls, std::vector<std::string>{"a=7"});
    EXPECT_EQ(freeCalls, 1);
    // A member function bound to a null object gives an empty delegate, which tests as false.
    Delegate<void()> noTarget{static_cast<Listener*>(nullptr), &Listener::OnPing};
    EXPECT_FALSE(noTarget);
}

// The list is a, b, a before the removal. Taking out the last match leaves a, b; taking out the
// first would leave b, a and reverse the recorded calls.
TEST(Action, UnsubscribeRemovesTheLatestEqualSubscription)
{
    std::vector<std::string> calls;
    Listener a{&calls, "a"};
    Listener b{&calls, "b"};
    Action<> action;
    EXPECT_TRUE(action == nullptr);
    action += {&a, &Listener::OnPing};
    action += {&b, &Listener::OnPing};
    action += {&a, &Listener::OnPing};
    action -= {&a, &Listener::OnPing};
    MyTools::Notify(action);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.ping", "b.ping"}));

    // The object is subscribed, but with another function, so nothing matches and the result is
    // false.
    EXPECT_FALSE(action.Unsubscribe({&a, &Listener::OnPong}));
    EXPECT_TRUE(action.Unsubscribe({&a, &Listener::OnPing}));
    EXPECT_TRUE(action.Unsubscribe({&b, &Listener::OnPing}));
    EXPECT_TRUE(action == nullptr);
}

TEST(Notify, AFailingSubscriberIsLoggedAndTheOthersStillRun)
{
    engine::LogCapture log;
    std::vector<int> seen;
    Action<int, std::string, double> action;
    action += [&](int v, std::string, double) { seen.push_back(v); };
    action += [](int, std::string s, double) { throw std::runtime_error("broken " + s); };
    action += [&](int v, std::string, double d) { seen.push_back(v + static_cast<int>(d)); };

    MyTools::Notify(action, 1, "subscriber", 2.0);

    // The first subscriber adds 1 and the third 1 + 2 = 3, so the one that throws between them has
    // stopped neither.
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(log.Entries()[0].Message, "action通知异常-->broken subscriber");
}

// Each arity adds its own decimal digit, 1 + 10 + 100 + 1000, so a call that is missing or doubled
// shows in the total.
TEST(Notify, EveryArityAndNoneCallbacks)
{
    engine::LogCapture log;
    int total = 0;
    MyTools::Notify(Action<>{[&] { total += 1; }});
    MyTools::Notify(Action<int>{[&](int a) { total += a; }}, 10);
    MyTools::Notify(Action<int, int>{[&](int a, int b) { total += a * b; }}, 10, 10);
    MyTools::Notify(Delegate<void(int, int, int)>{[&](int a, int b, int c) { total += a + b + c; }}, 1000, 0,
                    0);
    // There is no message to read from a thrown int, so the entry holds the prefix alone.
    MyTools::Notify(Delegate<void()>{[] { throw 42; }}); // not a std::exception

    MyTools::Notify(Action<int>{}, 5);
    MyTools::Notify(Delegate<void()>{});

    EXPECT_EQ(total, 1111);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "action通知异常-->"));
    // The one entry is from the thrown int; notifying an empty Action or Delegate logs nothing.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

// Changes made by subscribers during a call: the table in MulticastRuleTests.cpp.

TEST(Notify, EngineEventsAndFunctionsAreGuardedToo)
{
    engine::LogCapture log;
    engine::Event<int> event;
    std::vector<int> seen;
    event.Subscribe([&](int v) { seen.push_back(v); });
    event.Subscribe([](int) { throw std::runtime_error("event subscriber"); });
    event.Subscribe([&](int v) { seen.push_back(-v); });
    MyTools::Notify(event, 4);
    std::function<void(int, int)> plain = [](int, int) { throw std::runtime_error("plain"); };
    MyTools::Notify(plain, 1, 2);
    // Calling an empty std::function would throw std::bad_function_call and add a third error, so
    // the count of 2 shows that it is skipped.
    MyTools::Notify(std::function<void()>{});
    EXPECT_EQ(seen, (std::vector<int>{4, -4}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "action通知异常-->event subscriber"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "action通知异常-->plain"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}
