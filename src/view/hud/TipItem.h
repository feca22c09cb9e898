#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <functional>
#include <string>

namespace engine
{
class TextLabel;
}

namespace View::Control
{

// One tip on screen: its label shows the text, waits 0.8 s, then rises to local y 300 in 1.2 s
// and hides; then the callback tells the panel that the item is free again.
class TipItem : public engine::Component
{
public:
    static constexpr float HoldTime = 0.8f;
    static constexpr float RiseTime = 1.2f;
    static constexpr float RiseTo = 300.0f;

    engine::Handle<engine::TextLabel> m_Tip;

    void Show(const std::string& info, std::function<void()> callBack);
    // True from Show until the item has hidden again.
    bool IsShowing() const;

private:
    int _riseId = 0;
};

} // namespace View::Control
