#pragma once

// What the buttons show, read from the scene once the game is at rest:
//   - every button whose object is active draws something: a mesh renderer of its own or of an
//     active shape below it (a button whose look was switched off and nothing on shows blank);
//   - a button with two looks (the music and sound switches) shows exactly one of them, the one
//     its switch stands at (the "off" look while the music or the sounds are off);
//   - the two-faced holder has turned to the face of the mode (the restart face in play, the
//     settings face in the list), that face's button lies in front of the other and takes taps,
//     and the hidden face's button takes none.
// Each fault comes back as one line naming the button.

#include <string>
#include <vector>

#include "engine/render/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "view/control/ButtonScript.h"
#include "view/control/ButtonType.h"
#include "view/control/GameAudio.h"
#include "view/control/MenuRotator.h"

namespace TestSupport
{

inline bool DrawsSomething(engine::GameObject& obj)
{
    bool draws = false;
    obj.ForEachInTree(
        [&](engine::GameObject& o)
        {
            if (!o.ActiveInHierarchy()) return;
            if (auto* mesh = o.GetComponent<engine::MeshRenderer>(); mesh != nullptr && mesh->Enabled())
                draws = true;
        });
    return draws;
}

inline bool TakesTaps(engine::GameObject& obj)
{
    const auto* collider = obj.GetComponent<engine::BoxCollider>();
    return obj.ActiveInHierarchy() && collider != nullptr && collider->Enabled();
}

// `listMode`: the level list is shown (the holder's settings face is the one to show).
inline std::vector<std::string> ButtonLookFaults(engine::Scene& scene, bool listMode)
{
    using View::Control::ButtonScript;
    using View::Control::ButtonType;
    std::vector<std::string> faults;
    const auto* audio = View::Control::GameAudio::Find(scene);
    for (ButtonScript* button : scene.FindObjectsOfType<ButtonScript>(true))
    {
        engine::GameObject& obj = button->GetGameObject();
        const std::string name(View::Control::ButtonTypeName(button->ButtonType));
        if (!obj.ActiveInHierarchy()) continue;
        if (!DrawsSomething(obj)) faults.push_back(name + " shows no look (nothing of it is drawn)");
        engine::GameObject* primary = button->ButtonShapePrimary.Get();
        engine::GameObject* secondary = button->ButtonShapeSecondary.Get();
        if (primary == nullptr || secondary == nullptr) continue;
        if (primary->ActiveSelf() == secondary->ActiveSelf())
            faults.push_back(name + (primary->ActiveSelf() ? " shows both looks" : " shows neither look"));
        if (audio == nullptr) continue;
        bool on = true;
        if (button->ButtonType == ButtonType::MusicToggle)
            on = audio->MusicEnabled();
        else if (button->ButtonType == ButtonType::SfxToggle)
            on = audio->SfxEnabled();
        else
            continue;
        if (primary->ActiveSelf() != on)
            faults.push_back(name + " shows its " + (on ? "\"off\"" : "\"on\"") + " look while it is " +
                             (on ? "on" : "off"));
    }
    for (auto* rotator : scene.FindObjectsOfType<View::Control::MenuRotator>(true))
    {
        ButtonScript* top = rotator->TopButton.Get();
        ButtonScript* bottom = rotator->BottomButton.Get();
        if (top == nullptr || bottom == nullptr || !rotator->GetGameObject().ActiveInHierarchy()) continue;
        ButtonScript* shown = listMode ? bottom : top;
        ButtonScript* hidden = listMode ? top : bottom;
        const std::string shownName(View::Control::ButtonTypeName(shown->ButtonType));
        const std::string hiddenName(View::Control::ButtonTypeName(hidden->ButtonType));
        const float expected = listMode ? 180.0f : 0.0f;
        if (rotator->CurrentRotation() != expected)
            faults.push_back("the button holder stands at " + std::to_string(rotator->CurrentRotation()) +
                             " degrees in " + (listMode ? "the list" : "play"));
        // The camera looks along +z: the face in front is the nearer one.
        if (shown->GetTransform().Position().z >= hidden->GetTransform().Position().z)
            faults.push_back("the button holder shows " + hiddenName + " instead of " + shownName);
        if (!TakesTaps(shown->GetGameObject())) faults.push_back(shownName + " is shown but takes no tap");
        if (TakesTaps(hidden->GetGameObject()))
            faults.push_back(hiddenName + " is turned away but takes taps");
    }
    return faults;
}

} // namespace TestSupport
