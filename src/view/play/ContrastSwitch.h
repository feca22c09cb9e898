#pragma once
// The high-contrast switch of the settings panel: the board's colours between the tuning
// record's own (off, the default) and BoardPalette::HighContrast (on). The choice is the stored
// preference "contrast.high" (1 on, 0 or missing off) and holds from one run to the next.
//
//   at creation    the stored choice is written into the tuning record, before any board is
//                  built; when first active the camera's background follows it
//   HighContrast   the button of that type (tagged "Button") flips it: the record, the camera
//                  and every node, arc, field and lattice object already on a board take the new
//                  colours at once, each in the state it shows
//   Set(on)        the same from code (tests)

#include "engine/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "view/board/BoardPalette.h"

#include <string_view>
#include <utility>
#include <vector>

namespace View::Control
{
class ButtonScript;
}

namespace View::Game
{

class ContrastSwitch : public engine::Component
{
public:
    static constexpr std::string_view PrefsKey = "contrast.high";

    bool HighContrast() const { return _on; }
    void Set(bool on);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Apply(bool on);
    void PaintCamera();

    bool _on = false;
    // The tuning record's own colours, for the switch turned off again.
    Items::BoardPalette _standard{};
    std::vector<std::pair<engine::Handle<Control::ButtonScript>, engine::EventToken>> _subscriptions;
};

} // namespace View::Game
