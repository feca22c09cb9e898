// The tip panel: one item per tip on screen at once, items reused oldest first once they are
// done, each tip held 0.8 s, risen to 300 in 1.2 s and hidden, and a "tip" entry for each.

#include "ShellScene.h"
#include "engine/render/TextLabel.h"
#include "view/hud/TipItem.h"
#include "view/hud/TipPanel.h"

#include <gtest/gtest.h>

namespace
{

using shell_test::ShellScene;
using View::Control::TipItem;
using View::Control::TipPanel;

// Serves twice: once for the template item under the panel, and once as the factory inside
// TipItemTemplate, so both kinds of item have the same shape, with m_Tip pointing at the child
// label.
engine::GameObject& BuildItem(engine::Scene& scene)
{
    auto& item = scene.CreateGameObject("TipItem");
    auto& label = scene.CreateGameObject("Tip", &item.GetTransform());
    item.AddComponent<TipItem>().m_Tip = &label.AddComponent<engine::TextLabel>();
    return item;
}

class TipPanelTest : public ShellScene
{
protected:
    void SetUp() override
    {
        ShellScene::SetUp();
        {
            // As a scene is built: every value set before the components wake.
            engine::Scene::CreationBatch batch(Scene());
            auto& panelObj = Create("TipPanel");
            auto& templateItem = BuildItem(Scene());
            templateItem.GetTransform().SetParent(&panelObj.GetTransform(), false);
            Panel = &panelObj.AddComponent<TipPanel>();
            Panel->m_TipItem = templateItem.GetComponent<TipItem>();
            Panel->TipItemTemplate = engine::Template("TipItem", BuildItem);
        }
        // The batch's scope has ended by now, so the components have their values; one frame
        // passes before a test body looks at them.
        Frame();
    }
    // The template hangs under the same parent, so it has to be left out by hand. The order is
    // that of the panel's children, which the reuse test indexes into.
    std::vector<TipItem*> Items() const
    {
        std::vector<TipItem*> items;
        for (engine::Transform* child : Panel->GetTransform().Children())
            if (auto* item = child->GetGameObject().GetComponent<TipItem>();
                item && item != Panel->m_TipItem.Get())
                items.push_back(item);
        return items;
    }
    TipPanel* Panel = nullptr;
};

TEST_F(TipPanelTest, ATipHoldsRisesAndHides)
{
    EXPECT_FALSE(Panel->m_TipItem->GetGameObject().ActiveSelf()) << "the template item is hidden";
    Panel->ShowTip("请先完成前置关卡！");
    ASSERT_EQ(Items().size(), 1u);
    TipItem& item = *Items()[0];
    EXPECT_TRUE(item.GetGameObject().ActiveSelf());
    EXPECT_EQ(item.m_Tip->Text, "请先完成前置关卡！");
    // 0.75 s is 45 frames, just short of the hold; the next 0.6 s brings the clock to 1.35 s,
    // partway through the rise.
    Run(0.75);
    EXPECT_EQ(item.GetTransform().LocalPosition().y, 0.0f) << "held for 0.8 s";
    Run(0.6);
    EXPECT_GT(item.GetTransform().LocalPosition().y, 0.0f);
    ASSERT_TRUE(RunUntil([&] { return !item.IsShowing(); }));
    EXPECT_FALSE(item.GetGameObject().ActiveSelf());
    // The hidden item is back at its origin, so its next tip does not start from where the last
    // one ended.
    EXPECT_EQ(item.GetTransform().LocalPosition(), engine::Vector3(0.0f));
    EXPECT_EQ(Panel->IdleCount(), 1u);

    const auto tips = Events("tip");
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0]["text"], "请先完成前置关卡！");
}

TEST_F(TipPanelTest, ThreeTipsAtOnceMakeThreeItemsAndTheFirstDoneIsReusedFirst)
{
    Panel->ShowTip("one");
    // The third tip comes 0.6 s after the first, inside the first one's 0.8 s hold, so no item is
    // idle and each tip needs its own. The gaps also fix the order in which they finish.
    Run(0.3);
    Panel->ShowTip("two");
    Run(0.3);
    Panel->ShowTip("three");
    EXPECT_EQ(Panel->ItemCount(), 3u);
    const auto items = Items();
    ASSERT_EQ(items.size(), 3u);
    ASSERT_TRUE(RunUntil([&] { return Panel->IdleCount() == 3u; }));

    Panel->ShowTip("four");
    EXPECT_EQ(Panel->ItemCount(), 3u) << "no new item";
    EXPECT_EQ(items[0]->m_Tip->Text, "four") << "the item that finished first";
    EXPECT_TRUE(items[0]->IsShowing());
    // Entries count tips shown, not items made: four against three.
    EXPECT_EQ(Events("tip").size(), 4u);
}

} // namespace
