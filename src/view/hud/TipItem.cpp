/*
 * Shows one tip by filling the label, activating the object and starting a delayed rise, whose
 * completion hides the object, puts it back and then calls the owner.
 */
#include "view/hud/TipItem.h"

#include "engine/render/TextLabel.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "infra/tools/MyTools.h"

namespace View::Control
{

void TipItem::Show(const std::string& info, std::function<void()> callBack)
{
    if (engine::TextLabel* label = m_Tip.Get()) label->Text = info;
    engine::GameObject& self = GetGameObject();
    self.SetActive(true);
    // The rise names its ease: the library's default could change under it.
    engine::Handle<engine::GameObject> item(self);
    // Held 0.8 s and risen for 1.2 s, a tip takes 2 s in all.
    _riseId = Tweens()
                  .MoveLocalY(self, RiseTo, RiseTime)
                  .SetDelay(HoldTime)
                  .SetEase(engine::EaseKind::OutQuad)
                  .SetOnComplete(
                      [item, callBack = std::move(callBack)]
                      {
                          if (engine::GameObject* obj = item.Get())
                          {
                              // The object is hidden before it jumps back, so the jump is not
                              // seen. The reset is needed because the next rise ends at a fixed y
                              // of 300 and would otherwise have no distance to cover.
                              obj->SetActive(false);
                              obj->GetTransform().SetLocalPosition(engine::Vector3(0.0f));
                          }
                          MyTools::Notify(callBack);
                      })
                  .Id();
}

bool TipItem::IsShowing() const
{
    // The id is not cleared when the rise ends, so the tween manager is asked whether it still
    // runs.
    return _riseId != 0 && Tweens().IsTweening(_riseId);
}

} // namespace View::Control
