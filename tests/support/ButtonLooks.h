#pragma once
// "Every button at rest shows a look", read from the scene as a player would see it:
//
//   ButtonLookFaults(scene)       one line per fault, empty when every button shows a look
//   EveryButtonShowsALook(scene)  the same as a gtest assertion: EXPECT_TRUE(EveryButtonShowsALook(s))
//
// For every active object tagged "Button" with a ButtonScript: exactly one of its looks is shown
// (a two-look button's primary or secondary shape, the one CurrentShape names; a one-look
// button's shape objects, all of them), and the look shown has something drawn in it. For every
// button holder (MenuRotator) that is not turning: the button on the face it shows faces the
// camera and takes presses, the one on the other face is turned away and takes none. Call it when
// the game is at rest (a press's own animation may still run: a look switches in one step).
//
// Links against the game's view layer (the game scene or the shell's components).

#include "engine/render/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "view/control/ButtonScript.h"
#include "view/control/MenuRotator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TestSupport
{

namespace ButtonLooksDetail
{

inline bool DrawsSomething(const engine::GameObject& look)
{
    for (const engine::MeshRenderer* renderer : look.GetComponentsInChildren<engine::MeshRenderer>())
        if (renderer->IsActiveAndEnabled()) return true;
    return false;
}

// The button's face (its local -z, where the icon sits) points towards the camera.
inline bool FacesCamera(const engine::GameObject& button, const engine::Camera& camera)
{
    const engine::Vector3 face = button.GetTransform().TransformDirection(-engine::Vectors::Forward);
    return glm::dot(face, camera.GetTransform().Forward()) < 0.0f;
}

inline bool ColliderOn(const engine::GameObject& button)
{
    const auto* collider = button.GetComponent<engine::BoxCollider>();
    return collider != nullptr && collider->IsActiveAndEnabled();
}

} // namespace ButtonLooksDetail

inline std::vector<std::string> ButtonLookFaults(const engine::Scene& scene)
{
    using namespace ButtonLooksDetail;
    std::vector<std::string> faults;
    for (engine::GameObject* obj : scene.FindGameObjectsWithTag("Button"))
    {
        const auto* button = obj->GetComponent<View::Control::ButtonScript>();
        if (button == nullptr) continue;
        const std::string name = "\"" + obj->Name() + "\"";
        std::vector<engine::GameObject*> looks;
        if (button->ButtonShapePrimary || button->ButtonShapeSecondary)
        {
            for (const auto* shape : {&button->ButtonShapePrimary, &button->ButtonShapeSecondary})
                if (engine::GameObject* look = shape->Get()) looks.push_back(look);
        }
        else
        {
            // Without alternative looks, the button's shapes are its children.
            for (engine::Transform* child : obj->GetTransform().Children())
                looks.push_back(&child->GetGameObject());
        }
        std::vector<engine::GameObject*> shown;
        for (engine::GameObject* look : looks)
            if (look->ActiveInHierarchy()) shown.push_back(look);
        if (button->ButtonShapePrimary || button->ButtonShapeSecondary)
        {
            if (shown.size() != 1)
                faults.push_back(name + " shows " + std::to_string(shown.size()) + " of its " +
                                 std::to_string(looks.size()) + " looks");
            else if (button->CurrentShape.Get() != shown.front())
                faults.push_back(name + " shows a look other than its current shape");
        }
        else if (shown.empty() || shown.size() != looks.size())
            faults.push_back(name + " shows " + std::to_string(shown.size()) + " of its " +
                             std::to_string(looks.size()) + " shapes");
        for (engine::GameObject* look : shown)
            if (!DrawsSomething(*look))
                faults.push_back(name + "'s look \"" + look->Name() + "\" draws nothing");
    }

    const engine::Camera* camera = engine::Camera::Main(scene);
    for (const View::Control::MenuRotator* rotator : scene.FindObjectsOfType<View::Control::MenuRotator>())
    {
        if (camera == nullptr || rotator->IsTweening()) continue;
        const bool topShown = rotator->CurrentRotation() == 0.0f;
        const View::Control::ButtonScript* front =
            (topShown ? rotator->TopButton : rotator->BottomButton).Get();
        const View::Control::ButtonScript* back =
            (topShown ? rotator->BottomButton : rotator->TopButton).Get();
        if (front != nullptr)
        {
            const std::string name = "\"" + front->GetGameObject().Name() + "\"";
            if (!FacesCamera(front->GetGameObject(), *camera))
                faults.push_back(name + " is on the face its holder shows but turned away");
            if (!ColliderOn(front->GetGameObject()))
                faults.push_back(name + " is on the face its holder shows but takes no press");
        }
        if (back != nullptr)
        {
            const std::string name = "\"" + back->GetGameObject().Name() + "\"";
            if (FacesCamera(back->GetGameObject(), *camera))
                faults.push_back(name + " is on its holder's hidden face but faces the camera");
            if (ColliderOn(back->GetGameObject()))
                faults.push_back(name + " is on its holder's hidden face but takes presses");
        }
    }
    return faults;
}

inline ::testing::AssertionResult EveryButtonShowsALook(const engine::Scene& scene)
{
    const std::vector<std::string> faults = ButtonLookFaults(scene);
    if (faults.empty()) return ::testing::AssertionSuccess();
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    for (const std::string& fault : faults)
        result << fault << "\n";
    return result;
}

} // namespace TestSupport
