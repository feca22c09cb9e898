#pragma once

// Keeps what hangs below its object out of sight while a tip is on the screen of a screen taller
// than wide: there the list's "点击进入" hint lies in the way of the tips, which rise from the
// bottom across most of the width. On a wider screen the hint sits in the top left corner, which
// no tip reaches, and stays. It only hides and shows the children; whether its object is shown at all
// is its owner's choice.

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace View::Control
{

class TipPanel;

class ClearOfTips : public engine::Component
{
protected:
    void Update() override;
    void OnDisable() override;

private:
    void ShowChildren(bool shown);

    engine::Handle<TipPanel> _tips;
    bool _searched = false;
    bool _hidden = false;
};

} // namespace View::Control
