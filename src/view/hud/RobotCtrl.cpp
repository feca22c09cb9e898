/*
 * Hides the robot by switching its root animator off and scaling it to zero, then switches the
 * animator back on after StartTime; the entrance itself is left to the animator.
 */
#include "view/hud/RobotCtrl.h"

#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace View::Control
{

void RobotCtrl::Start()
{
    engine::Animator* root = robotRootCtrl.Get();
    if (!root) return;
    root->SetEnabled(false);
    root->GetTransform().SetLocalScale(engine::Vector3(0.0f));
    // The delayed call holds a handle, so an animator destroyed during the wait is skipped.
    engine::Handle<engine::Animator> animator = robotRootCtrl;
    Tweens().DelayedCall(&GetGameObject(), StartTime,
                         [animator]
                         {
                             if (engine::Animator* a = animator.Get()) a->SetEnabled(true);
                         });
}

void RobotCtrl::PlayJump()
{
    if (engine::Animator* child = childCtrl.Get()) child->Play("Walk");
}

} // namespace View::Control
