// Component lifecycle and the scene: the order of the engine's calls, templates, activation,
// delayed destruction, handles, lookups and scene changes.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/render/Camera.h"

namespace
{

using engine::Component;
using engine::GameObject;
using engine::Handle;

// Builds small scenes in a real engine, steps them in frames of 0.02 s and checks which component
// calls came, in what order, and what lookups and handles give back. The recording components
// write through this pointer into the journal of the running fixture, which sets it when built and
// clears it when destroyed. A test takes the journal, which also empties it, and compares it with
// the expected list, so each comparison covers only the calls since the last one.
std::vector<std::string>* g_journal = nullptr;

// Writes every call it gets to the journal as "<name>.<call>".
class Recorder : public Component
{
public:
    explicit Recorder(std::string name) : _name(std::move(name)) {}
    int Updates = 0;
    int FixedUpdates = 0;
    bool ThrowInUpdate = false;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override
    {
        ++FixedUpdates;
        Note("FixedUpdate");
    }
    void Update() override
    {
        ++Updates;
        Note("Update");
        // Thrown after the count and the journal entry, so a failing update still shows in both.
        if (ThrowInUpdate) throw std::runtime_error("boom");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnPointerDown() override { Note("OnPointerDown"); }

private:
    void Note(const char* what)
    {
        // The pointer is null while the fixture's own engine is torn down, and the calls of that
        // teardown are then dropped.
        if (g_journal) g_journal->push_back(_name + "." + what);
    }
    std::string _name;
};

// Finds its companions at creation, as the game's components do.
class Finder : public Component
{
public:
    // Set once in Awake and not refreshed, so these show what could be found at the moment of
    // waking.
    Recorder* Sibling = nullptr;
    Recorder* Child = nullptr;
    Recorder* Parent = nullptr;

protected:
    void Awake() override
    {
        Sibling = GetComponent<Recorder>();
        // The count is checked first because an object without children has no child 0 to read a
        // component from.
        Child = GetTransform().ChildCount() > 0
                    ? GetTransform().GetChild(0)->GetGameObject().GetComponent<Recorder>()
                    : nullptr;
        // This search starts at the object itself, so it can give the same Recorder as Sibling.
        Parent = GetComponentInParent<Recorder>();
    }
};

class SceneTest : public ::testing::Test
{
protected:
    SceneTest() { g_journal = &journal; }
    // Runs before the members are destroyed, so components that die with the engine no longer
    // write to the journal.
    ~SceneTest() override { g_journal = nullptr; }

    // The expected journals rely on this length: each such frame gives one FixedUpdate and then
    // one Update.
    void Frame() { engine.Frame(0.02f); }
    std::vector<std::string> TakeJournal()
    {
        std::vector<std::string> j;
        // Swapping with an empty vector hands over the entries and clears the journal in one go.
        j.swap(journal);
        return j;
    }

    std::vector<std::string> journal;
    engine::LogCapture log;
    engine::Engine engine;
    // Bound to the engine declared just above, so it has to stay below it.
    engine::Scene& scene = engine.GetScene();
};

using Strings = std::vector<std::string>;

TEST_F(SceneTest, CallsComeInTheEnginesOrder)
{
    auto& obj = scene.CreateGameObject("Obj");
    obj.AddComponent<Recorder>("a");
    // A component on an active object wakes inside AddComponent, without a frame; Start is held
    // back until the next one.
    EXPECT_EQ(TakeJournal(), (Strings{"a.Awake", "a.OnEnable"}));
    // One frame of exactly one fixed step: Start comes before the first fixed step and frame.
    Frame();
    EXPECT_EQ(TakeJournal(), (Strings{"a.Start", "a.FixedUpdate", "a.Update"}));
    Frame();
    EXPECT_EQ(TakeJournal(), (Strings{"a.FixedUpdate", "a.Update"}));
    scene.Destroy(&obj);
    Frame();
    // Destroy without a delay still lets the object take part in the whole frame. It gets its
    // fixed step and update first, then OnDisable and OnDestroy at the end.
    EXPECT_EQ(TakeJournal(), (Strings{"a.FixedUpdate", "a.Update", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(SceneTest, ComponentAddedDuringAFrameStartsBeforeItsFirstUpdate)
{
    struct Spawner : Component
    {
        void Update() override
        {
            // The component is added from inside Update, while the engine is going through the
            // components. The flag limits this to the first frame.
            if (!spawned) GetGameObject().AddComponent<Recorder>("late");
            spawned = true;
        }
        bool spawned = false;
    };
    scene.CreateGameObject("Obj").AddComponent<Spawner>();
    Frame();
    // The newcomer wakes at once but gets no Update in the frame that added it, and Start waits
    // too.
    EXPECT_EQ(TakeJournal(), (Strings{"late.Awake", "late.OnEnable"}));
    Frame();
    EXPECT_EQ(TakeJournal(), (Strings{"late.Start", "late.FixedUpdate", "late.Update"}));
}

TEST_F(SceneTest, ComponentsWithOnlyOneOfTheFrameCallsKeepGettingIt)
{
    struct Stepper : Component
    {
        explicit Stepper(std::string name) : Name(std::move(name)) {}
        void FixedUpdate() override { g_journal->push_back(Name + ".FixedUpdate"); }
        std::string Name;
    };
    struct Ticker : Component
    {
        explicit Ticker(std::string name) : Name(std::move(name)) {}
        void Update() override { g_journal->push_back(Name + ".Update"); }
        std::string Name;
    };
    // Overrides none of the calls, so the engine has no reason to keep calling it; it stands
    // between the others to show that they are unaffected.
    struct Idle : Component
    {
    };
    auto& obj = scene.CreateGameObject("Obj");
    obj.AddComponent<Idle>();
    obj.AddComponent<Ticker>("t");
    obj.AddComponent<Idle>();
    obj.AddComponent<Stepper>("s");
    obj.AddComponent<Recorder>("r");
    Frame();
    // Each phase runs over all components before the next begins, and within a phase they keep the
    // order they were added in. So "s" comes before "r" in the fixed step and "t" before "r" in
    // the update.
    EXPECT_EQ(TakeJournal(), (Strings{"r.Awake", "r.OnEnable", "r.Start", "s.FixedUpdate", "r.FixedUpdate",
                                      "t.Update", "r.Update"}));
    // Several frames, so that a component wrongly dropped or moved along with the idle ones would
    // show up.
    for (int i = 0; i < 3; ++i)
    {
        Frame();
        EXPECT_EQ(TakeJournal(), (Strings{"s.FixedUpdate", "r.FixedUpdate", "t.Update", "r.Update"}));
    }
    // A component added after the idle ones have left the list still comes last.
    obj.AddComponent<Ticker>("late");
    Frame();
    EXPECT_EQ(TakeJournal(),
              (Strings{"s.FixedUpdate", "r.FixedUpdate", "t.Update", "r.Update", "late.Update"}));
}

TEST_F(SceneTest, DisabledComponentsAndInactiveObjectsSkipFrames)
{
    auto& obj = scene.CreateGameObject("Obj");
    auto& rec = obj.AddComponent<Recorder>("a");
    Frame();
    rec.SetEnabled(false);
    Frame();
    Frame();
    // Only the frame before SetEnabled(false) counted; the two after it were skipped.
    EXPECT_EQ(rec.Updates, 1);
    rec.SetEnabled(true);
    Frame();
    EXPECT_EQ(rec.Updates, 2);
    obj.SetActive(false);
    Frame();
    EXPECT_EQ(rec.Updates, 2);
    // The component's own switch is still on here; the inactive object alone makes this false.
    EXPECT_FALSE(rec.IsActiveAndEnabled());
    obj.SetActive(true);
    Frame();
    EXPECT_EQ(rec.Updates, 3);
    // Awake and Start appear once, while OnEnable and OnDisable come again with each switch. The
    // frames spent disabled or inactive leave no entry, not even for the fixed step.
    EXPECT_EQ(TakeJournal(), (Strings{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update",
                                      "a.OnDisable", "a.OnEnable", "a.FixedUpdate", "a.Update", "a.OnDisable",
                                      "a.OnEnable", "a.FixedUpdate", "a.Update"}));
}

TEST_F(SceneTest, ObjectCreatedInactiveWakesWhenFirstActivated)
{
    auto& parent = scene.CreateGameObject("Parent");
    // Switched off before the child exists, so the child's component is added under an inactive
    // parent and cannot wake on being added.
    parent.SetActive(false);
    auto& child = scene.CreateGameObject("Child", &parent.GetTransform());
    auto& rec = child.AddComponent<Recorder>("c");
    Frame();
    EXPECT_TRUE(TakeJournal().empty());
    // The child's own flag stays on; it is inactive only because of its parent.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    parent.SetActive(true);
    // Activation wakes the component inside SetActive, with no frame in between. Start still waits
    // for the next frame.
    EXPECT_EQ(TakeJournal(), (Strings{"c.Awake", "c.OnEnable"}));
    Frame();
    EXPECT_EQ(rec.Updates, 1);
    // Moving under an inactive parent disables it.
    auto& hidden = scene.CreateGameObject("Hidden");
    hidden.SetActive(false);
    child.GetTransform().SetParent(&hidden.GetTransform());
    // The first three entries come from the frame above. OnDisable follows directly from
    // SetParent, before any further frame.
    EXPECT_EQ(TakeJournal(), (Strings{"c.Start", "c.FixedUpdate", "c.Update", "c.OnDisable"}));
}

TEST_F(SceneTest, TemplateComponentsWakeOnceTheWholeTreeIsBuilt)
{
    engine::Template puzzle("PuzzleGame",
                            [](engine::Scene& s) -> GameObject&
                            {
                                auto& root = s.CreateGameObject("PuzzleGame");
                                root.AddComponent<Recorder>("root");
                                auto& finder = s.CreateGameObject("Finder", &root.GetTransform());
                                // Added before its sibling and its child exist. If components woke
                                // as soon as they were added here, Awake would find neither of
                                // them.
                                finder.AddComponent<Finder>();
                                finder.AddComponent<Recorder>(
                                    "sibling"); // added after the Finder, still found
                                auto& child = s.CreateGameObject("Child", &finder.GetTransform());
                                child.AddComponent<Recorder>("child");
                                auto& hidden = s.CreateGameObject("Hidden", &root.GetTransform());
                                // Switched off before the Recorder is added, so "hidden" has to be
                                // missing from the journal even after the tree wakes.
                                hidden.SetActive(false);
                                hidden.AddComponent<Recorder>("hidden");
                                return root;
                            });
    auto& list = scene.CreateGameObject("List");
    // Off the origin on purpose: a copy that kept its world placement instead would read {0, -5,
    // 0} as its local position.
    list.GetTransform().SetPosition({0, 5, 0});
    GameObject* copy = scene.Instantiate(puzzle, &list.GetTransform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().Parent(), &list.GetTransform());
    EXPECT_EQ(copy->GetTransform().LocalPosition(), engine::Vector3(0, 0, 0)); // local kept
    auto* finder = copy->GetComponentInChildren<Finder>();
    ASSERT_NE(finder, nullptr);
    EXPECT_NE(finder->Sibling, nullptr);
    EXPECT_NE(finder->Child, nullptr);
    EXPECT_NE(finder->Parent, nullptr);
    // The tree wakes from parent to child, and each component gets Awake and OnEnable before the
    // next one wakes. The Finder wakes as well but writes no journal.
    EXPECT_EQ(TakeJournal(), (Strings{"root.Awake", "root.OnEnable", "sibling.Awake", "sibling.OnEnable",
                                      "child.Awake", "child.OnEnable"}));
    // Each copy is fresh.
    GameObject* second = scene.Instantiate(puzzle);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, copy);
}

TEST_F(SceneTest, FailedOrMissingTemplatesAreLoggedAndLeaveNothingBehind)
{
    engine::Template broken("Broken",
                            [](engine::Scene& s) -> GameObject&
                            {
                                auto& root = s.CreateGameObject("Broken");
                                root.AddComponent<Recorder>("broken");
                                s.CreateGameObject("Part", &root.GetTransform());
                                // Thrown with two objects and a component already built, so there
                                // is half a tree to clear away.
                                throw std::runtime_error("missing material");
                            });
    EXPECT_EQ(scene.Instantiate(broken), nullptr);
    // Counts both the root and its part, so neither may be left in the scene.
    EXPECT_EQ(scene.ObjectCount(), 0u);
    // Waking waits for the builder to return, which it did not. A component that never woke gets
    // no OnDisable or OnDestroy either.
    EXPECT_TRUE(TakeJournal().empty()); // never awoken
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "missing material"));
    // A template without a builder and a name that was not registered both give null instead of an
    // exception.
    EXPECT_EQ(scene.Instantiate(engine::Template()), nullptr);
    EXPECT_EQ(scene.Instantiate("Prefabs/Nothing"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Prefabs/Nothing"));

    engine.Templates().Register("Prefabs/TipItem", engine::Template("TipItem",
                                                                    [](engine::Scene& s) -> GameObject& {
                                                                        return s.CreateGameObject("TipItem");
                                                                    }));
    GameObject* tip = scene.Instantiate("Prefabs/TipItem");
    ASSERT_NE(tip, nullptr);
    // The registered path serves only to find the template; the object does not take it as its
    // name.
    EXPECT_EQ(tip->Name(), "TipItem");
}

TEST_F(SceneTest, DelayedDestructionHappensAtTheEndOfTheFrameTheDelayRunsOut)
{
    auto& node = scene.CreateGameObject("Node");
    auto& rec = node.AddComponent<Recorder>("n");
    auto& arc = scene.CreateGameObject("Arc", &node.GetTransform());
    // Taken while the objects live. After the last frame the references node, arc and rec dangle,
    // and only the handles may be asked.
    Handle<GameObject> nodeHandle(node);
    Handle<GameObject> arcHandle(arc);
    Handle<Recorder> recHandle(rec);
    scene.Destroy(&node, 0.1f); // five frames of 0.02 s
    for (int frame = 1; frame <= 4; ++frame)
    {
        // Four frames make 0.08 s, still short of the delay of 0.1 s; the fifth reaches it.
        Frame();
        ASSERT_TRUE(nodeHandle) << "destroyed early, in frame " << frame;
    }
    Frame();
    EXPECT_FALSE(nodeHandle);
    EXPECT_FALSE(arcHandle); // children go with it
    EXPECT_FALSE(recHandle);
    EXPECT_EQ(recHandle.Get(), nullptr);
    // Get reports a dead target as null, while access through the arrow throws instead of reading
    // freed memory.
    EXPECT_THROW((void)recHandle->Updates, engine::MissingReferenceError);
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(SceneTest, EarliestDestroyRequestWinsAndComponentsCanGoAlone)
{
    auto& obj = scene.CreateGameObject("Obj");
    Handle<GameObject> h(obj);
    scene.Destroy(&obj, 1.0f);
    // Replaces the wait of 1 s. One frame of 0.02 s is then enough, whereas a rule of last or
    // longest delay would not be told apart if the calls asked for the same time.
    scene.Destroy(&obj, 0.0f);
    Frame();
    EXPECT_FALSE(h);

    auto& keep = scene.CreateGameObject("Keep");
    auto& rec = keep.AddComponent<Recorder>("r");
    Handle<Recorder> rh(rec);
    Frame();
    // Throws away the entries for waking, Start and the first frame, so the last check sees only
    // the frame of the destruction.
    TakeJournal();
    scene.Destroy(&rec);
    EXPECT_TRUE(rh); // until the end of the frame
    Frame();
    EXPECT_FALSE(rh);
    // The component is gone while its object stays and can still be asked.
    EXPECT_EQ(keep.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(TakeJournal(), (Strings{"r.FixedUpdate", "r.Update", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(SceneTest, DestroyingDuringCallbacksIsSafe)
{
    // A component that destroys itself and a neighbour at once while the frame runs over them.
    struct Wrecker : Component
    {
        // Dangles after the first Update. It is not read again, because the wrecker is destroyed
        // in that same call.
        GameObject* victim = nullptr;
        void Update() override
        {
            GetScene().DestroyImmediate(victim);
            // Its own object goes last, so no statement of this component follows its own
            // destruction.
            GetScene().DestroyImmediate(&GetGameObject());
        }
    };
    auto& victim = scene.CreateGameObject("Victim");
    victim.AddComponent<Recorder>("v");
    auto& wrecker = scene.CreateGameObject("Wrecker");
    wrecker.AddComponent<Wrecker>().victim = &victim;
    // Created last, so the walk has already lost an earlier entry and the current one when it gets
    // here. Two updates in two frames mean that it was neither skipped nor called twice.
    auto& later = scene.CreateGameObject("Later");
    auto& survivor = later.AddComponent<Recorder>("s");
    Frame();
    Frame();
    EXPECT_EQ(scene.ObjectCount(), 1u);
    EXPECT_EQ(survivor.Updates, 2);
}

TEST_F(SceneTest, AnExceptionInAComponentIsLoggedAndTheFrameGoesOn)
{
    auto& bad = scene.CreateGameObject("Bad").AddComponent<Recorder>("bad");
    bad.ThrowInUpdate = true;
    auto& good = scene.CreateGameObject("Good").AddComponent<Recorder>("good");
    // The failing component was created first, so its exception comes before the other one's
    // update in the same frame.
    Frame();
    Frame();
    EXPECT_EQ(good.Updates, 2);
    // A component that throws is not switched off; it is called again in the next frame.
    EXPECT_EQ(bad.Updates, 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Recorder.Update on 'Bad' failed: boom"));
}

TEST_F(SceneTest, FindsByTagTypeAndLooksUpComponents)
{
    auto& nav = scene.CreateGameObject("Navigation");
    nav.SetTag("Navigation");
    auto& hud = scene.CreateGameObject("Hud", &nav.GetTransform());
    hud.SetTag("MoveDisplay");
    auto& off = scene.CreateGameObject("Off", &nav.GetTransform());
    off.SetTag("MoveDisplay");
    // Has the same tag as the Hud but is inactive, so the tag lookups below must pass over it.
    off.SetActive(false);
    auto& deep = scene.CreateGameObject("Deep", &off.GetTransform());
    // The only Recorder so far, on an object that is active itself but sits under an inactive
    // parent.
    deep.AddComponent<Recorder>("deep");
    auto& button1 = scene.CreateGameObject("B1");
    button1.SetTag("Button");
    auto& button2 = scene.CreateGameObject("B2");
    button2.SetTag("Button");

    EXPECT_EQ(scene.FindWithTag("Navigation"), &nav);
    EXPECT_EQ(scene.FindWithTag("MoveDisplay"), &hud);
    EXPECT_EQ(scene.FindWithTag("Nothing"), nullptr);
    EXPECT_EQ(scene.FindGameObjectsWithTag("Button"), (std::vector<GameObject*>{&button1, &button2}));
    EXPECT_EQ(scene.FindGameObjectsWithTag("MoveDisplay").size(), 1u); // inactive ones are not found
    EXPECT_EQ(scene.Find("B2"), &button2);

    EXPECT_EQ(nav.GetComponentInChildren<Recorder>(), nullptr);
    // The argument true takes in inactive objects. Without it the search stops short of "Deep", as
    // the line above shows.
    EXPECT_NE(nav.GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(scene.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(scene.FindObjectOfType<Recorder>(true), nullptr);
    // The upward search looks at the object itself before any parent matters: none of the objects
    // above "Deep" has a Recorder.
    EXPECT_EQ(deep.GetComponentInParent<Recorder>(true), deep.GetComponent<Recorder>());

    auto& a = button1.AddComponent<Recorder>("a");
    auto& b = button1.AddComponent<Recorder>("b");
    // All matches on one object come in the order they were added.
    EXPECT_EQ(button1.GetComponents<Recorder>(), (std::vector<Recorder*>{&a, &b}));
    EXPECT_EQ(button1.GetComponent<Finder>(), nullptr);
}

TEST_F(SceneTest, TagLookupsWithATestOrIntoAVectorKeepTreeOrder)
{
    // Tree order: r1, its child c1 (under an inactive parent: not found), r2, its child c2.
    auto& r1 = scene.CreateGameObject("R1");
    r1.SetTag("MainCamera");
    auto& off = scene.CreateGameObject("Off", &r1.GetTransform());
    off.SetActive(false);
    auto& c1 = scene.CreateGameObject("C1", &off.GetTransform());
    c1.SetTag("MainCamera");
    auto& r2 = scene.CreateGameObject("R2");
    auto& c2 = scene.CreateGameObject("C2", &r2.GetTransform());
    c2.SetTag("MainCamera");
    auto& r3 = scene.CreateGameObject("R3");
    r3.SetTag("MainCamera");

    std::vector<GameObject*> visited;
    // Notes each object it is offered and refuses the first, so the search has to go on. This
    // shows both which objects reach the test and where the walk ends.
    auto accept = [&](GameObject& obj)
    {
        visited.push_back(&obj);
        return &obj != &r1;
    };
    EXPECT_EQ(scene.FindWithTag("MainCamera", accept), &c2);
    // C1 is missing because its parent is inactive, and R3 because C2 was already accepted.
    EXPECT_EQ(visited, (std::vector<GameObject*>{&r1, &c2})) << "the walk stops at the first match";
    EXPECT_EQ(scene.FindWithTag("MainCamera", [](GameObject&) { return false; }), nullptr);

    // Filled with three wrong entries, as many as there are matches, so the size alone could not
    // reveal that old content was kept.
    std::vector<GameObject*> found{&off, &off, &off};
    scene.FindGameObjectsWithTag("MainCamera", found);
    EXPECT_EQ(found, (std::vector<GameObject*>{&r1, &c2, &r3})) << "emptied first, then filled";
    EXPECT_EQ(found, scene.FindGameObjectsWithTag("MainCamera"));
    scene.FindGameObjectsWithTag("Nothing", found);
    // The vector is emptied even when nothing matches, so a caller does not see the last result
    // again.
    EXPECT_TRUE(found.empty());

    // The main camera is the first tagged object whose camera is active and enabled.
    EXPECT_EQ(engine::Camera::Main(scene), nullptr);
    auto& disabled = r1.AddComponent<engine::Camera>();
    // R1 comes first in the tree but its camera is off, and C2 has the tag but no camera, so the
    // choice falls on R3.
    disabled.SetEnabled(false);
    auto& second = r3.AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::Main(scene), &second);
    disabled.SetEnabled(true);
    // The choice is made anew from the present state: R1 takes over from R3 as soon as its camera
    // is on.
    EXPECT_EQ(engine::Camera::Main(scene), &disabled);
}

TEST_F(SceneTest, TagLookupsFollowTheTreeAsItChanges)
{
    // Tagged in one order, placed in another: the lookups follow the tree, not the tagging.
    auto& list = scene.CreateGameObject("List");
    auto& late = scene.CreateGameObject("Late", &list.GetTransform());
    late.SetTag("Button");
    auto& early = scene.CreateGameObject("Early", &list.GetTransform());
    early.SetTag("Button");
    // Puts the object that was created and tagged second in front of the first.
    early.GetTransform().SetAsFirstSibling();
    auto& hud = scene.CreateGameObject("Hud");
    EXPECT_EQ(scene.FindGameObjectsWithTag("Button"), (std::vector<GameObject*>{&early, &late}));

    // Moved under a later root, retagged, deactivated and back, destroyed.
    early.GetTransform().SetParent(&hud.GetTransform(), false);
    // Hud is a later root than List, so whatever lies under it now comes after "Late".
    EXPECT_EQ(scene.FindGameObjectsWithTag("Button"), (std::vector<GameObject*>{&late, &early}));
    late.SetTag("Settings");
    EXPECT_EQ(scene.FindWithTag("Button"), &early);
    EXPECT_EQ(scene.FindWithTag("Settings"), &late);
    // Only the root is switched off, yet the tagged child below it must vanish from the lookup
    // too.
    hud.SetActive(false);
    EXPECT_EQ(scene.FindWithTag("Button"), nullptr);
    hud.SetActive(true);
    EXPECT_EQ(scene.FindWithTag("Button"), &early);
    // Takes effect without a frame, so the very next lookup must not return the destroyed object.
    scene.DestroyImmediate(&early);
    EXPECT_EQ(scene.FindWithTag("Button"), nullptr);
    late.SetTag(std::string(GameObject::UntaggedTag));
    EXPECT_EQ(scene.FindWithTag("Settings"), nullptr);
    // "Late" has no tag now either, but its parent List comes before it in tree order.
    EXPECT_EQ(scene.FindWithTag(GameObject::UntaggedTag), &list) << "untagged objects are found by the walk";
}

TEST_F(SceneTest, PointerPressReachesActiveEnabledComponents)
{
    auto& button = scene.CreateGameObject("Button");
    auto& on = button.AddComponent<Recorder>("on");
    auto& off = button.AddComponent<Recorder>("off");
    off.SetEnabled(false);
    // Drops the calls made while the two components were set up.
    TakeJournal();
    button.SendPointerDown();
    EXPECT_EQ(TakeJournal(), (Strings{"on.OnPointerDown"}));
    button.SetActive(false);
    // Drops the OnDisable that SetActive has just caused, so an empty journal means that no press
    // arrived.
    TakeJournal();
    button.SendPointerDown();
    EXPECT_TRUE(TakeJournal().empty());
    (void)on;
}

TEST_F(SceneTest, SceneChangeKeepsOnlyPersistentRoots)
{
    auto& timers = scene.CreateGameObject("TimeMgr");
    // Marks the root as one that outlives UnloadScene; the two other roots are not marked.
    timers.SetPersistent(true);
    Handle<GameObject> keep(timers);
    Handle<GameObject> gone(scene.CreateGameObject("Level"));
    auto& pending = scene.CreateGameObject("Pending");
    // Still waiting when the scene is unloaded. The request has to go with its object, or the
    // pending count below would stay at 1.
    scene.Destroy(&pending, 5.0f);
    scene.UnloadScene();
    EXPECT_TRUE(keep);
    EXPECT_FALSE(gone);
    EXPECT_EQ(scene.PendingDestroyCount(), 0u);
    EXPECT_EQ(scene.ObjectCount(), 1u);
}

TEST_F(SceneTest, TearingDownTheEngineDestroysEverything)
{
    {
        // A second engine beside the fixture's. It is the current one while it lives, and the
        // fixture's engine is current again once it is gone.
        engine::Engine local;
        local.GetScene().CreateGameObject("X").AddComponent<Recorder>("x");
        local.Frame(0.02f);
        EXPECT_EQ(&engine::Engine::Current(), &local);
    }
    EXPECT_EQ(&engine::Engine::Current(), &engine);
    // The journal is still attached while the inner engine dies, so its last calls are seen: a
    // live component gets OnDisable before OnDestroy.
    EXPECT_EQ(TakeJournal(), (Strings{"x.Awake", "x.OnEnable", "x.Start", "x.FixedUpdate", "x.Update",
                                      "x.OnDisable", "x.OnDestroy"}));
}

} // namespace
