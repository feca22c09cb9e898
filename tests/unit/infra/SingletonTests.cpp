#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/log/LogCapture.h"
#include "infra/tools/Singleton.h"

namespace
{

// Each test has singleton types of its own: a destroyed singleton stays destroyed for the process.
struct MadeOnDemand : Singleton<MadeOnDemand>
{
    int wakes = 0;
    void WakeUp() override
    {
        Singleton<MadeOnDemand>::WakeUp();
        ++wakes;
    }
};

struct AlreadyThere : Singleton<AlreadyThere>
{
};

struct FoundAsleep : Singleton<FoundAsleep>
{
};

struct Lasting : Singleton<Lasting>
{
    Lasting() { LoadSceneIsDestory = false; }
};

template <class T> struct Generic : Singleton<Generic<T>>
{
};

struct NoEngineYet : Singleton<NoEngineYet>
{
};

} // namespace

TEST(Singleton, InstanceCreatesOneObjectNamedAfterTheType)
{
    engine::Engine eng;
    MadeOnDemand* first = MadeOnDemand::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->wakes, 1); // woken during the call
    EXPECT_EQ(first->GetGameObject().Name(), "MadeOnDemand");
    EXPECT_EQ(first->GetTransform().Parent(), nullptr);
    EXPECT_EQ(MadeOnDemand::Instance(), first);
    EXPECT_EQ(eng.GetScene().FindObjectsOfType<MadeOnDemand>().size(), 1u);
    EXPECT_EQ(Generic<int>::ObjectName(), "Generic");

    // It goes with the scene (LoadSceneIsDestory), and from then on there is none.
    EXPECT_FALSE(first->GetGameObject().IsPersistent());
    EXPECT_FALSE(MadeOnDemand::IsDestoried);
    eng.GetScene().UnloadScene();
    EXPECT_TRUE(MadeOnDemand::IsDestoried);
    EXPECT_EQ(MadeOnDemand::Instance(), nullptr);
    EXPECT_TRUE(eng.GetScene().FindObjectsOfType<MadeOnDemand>().empty());
}

TEST(Singleton, InstanceTakesTheObjectAlreadyInTheScene)
{
    engine::Engine eng;
    auto& holder = eng.GetScene().CreateGameObject("Designer object");
    holder.SetActive(false); // not woken yet, so only a search can find it
    AlreadyThere& placed = holder.AddComponent<AlreadyThere>();
    EXPECT_EQ(AlreadyThere::Instance(), &placed);
    EXPECT_EQ(eng.GetScene().FindObjectsOfType<AlreadyThere>(true).size(), 1u);
}

TEST(Singleton, AnObjectFoundAsleepAndDestroyedBeforeItWakesIsLetGo)
{
    // Found on an inactive object, so it never woke and no TearDown runs when the object goes:
    // Instance must not hand out the freed object afterwards (AddressSanitizer reported a
    // use after free here).
    engine::Engine eng;
    auto& holder = eng.GetScene().CreateGameObject("Designer object");
    holder.SetActive(false);
    FoundAsleep& placed = holder.AddComponent<FoundAsleep>();
    ASSERT_EQ(FoundAsleep::Instance(), &placed);
    eng.GetScene().DestroyImmediate(&holder);
    FoundAsleep* next = FoundAsleep::Instance();
    ASSERT_NE(next, nullptr) << "nothing that had woken was destroyed, so a new one is made";
    EXPECT_EQ(next->GetGameObject().Name(), "FoundAsleep");
    EXPECT_EQ(eng.GetScene().FindObjectsOfType<FoundAsleep>(true).size(), 1u);
    EXPECT_FALSE(FoundAsleep::IsDestoried);
}

TEST(Singleton, AnObjectThatDoesNotGoWithItsSceneSurvivesSceneLoads)
{
    engine::Engine eng;
    Lasting* lasting = Lasting::Instance();
    ASSERT_NE(lasting, nullptr);
    EXPECT_TRUE(lasting->GetGameObject().IsPersistent());
    eng.GetScene().UnloadScene();
    EXPECT_EQ(Lasting::Instance(), lasting);
    EXPECT_FALSE(Lasting::IsDestoried);
}

TEST(Singleton, WithoutAnEngineThereIsNothingToFindOrCreate)
{
    if (engine::Engine::TryCurrent() != nullptr) GTEST_SKIP() << "an engine is current";
    EXPECT_EQ(NoEngineYet::Instance(), nullptr);
    EXPECT_FALSE(NoEngineYet::IsDestoried);
}
