#pragma once

#include "engine/Event.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "infra/texts/GameTexts.h"
#include "view/hud/ButtonType.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine
{
class GameObject;
}

namespace View::Control
{

class ButtonScript;
class ILevelList;
class MenuRotator;
class MoveDisplay;
class TipPanel;

// The shell's menus, on the object tagged "Navigation": it maps every button's type to an
// action of the level list, slides the move display, the scroll helper and the menu rotator in
// and out when the mode changes, slides the settings panel in and out, and shows tips.
//
//   Show()            play mode: move display, hint button and rotator in, scroll helper out,
//                     play face
//   Hide()            list mode: move display and hint button out, scroll helper in, list face
//   ToggleSettings()  the settings panel in (the list slides away to x -40) or out, and the
//                     level list's freeze flipped; ignored while the last slide runs. While the
//                     panel is shown, its close control and a tap outside it (on the catcher
//                     tagged "SettingsOutside", behind the panel and the HUD's buttons) close
//                     it; its own button stays where it is and closes it too
//   presses           the presses the level list answers without a sound of its own (the hint,
//                     the settings button, the panel's switches and close control) play
//                     MenuSelect once the press is taken
//   ShowTip(info)     through the tip panel
//   IsTweening()      the menu rotator is turning (the list waits for it to enter play mode)
//
// The platform's notices (the browser keeps no saved data, ...) are shown as tips, in the game's
// language: it listens from its creation, so the page leaves them to the game, and at start it
// shows those posted before. The one that a new version waits for the next start is news, not a
// warning: it is held until a calm moment (no win played out or on its card, no card holding the
// input, the settings panel closed, the game at rest and not paused) and shown once then.
//
// It finds, at creation: the level list on the object tagged "MainView", the move display, the
// hint button (only the board in play answers it, so it leaves with the move display), the
// menu rotator and the tip panel among its own descendants, the scroll helper and the settings
// panel by their tags ("ScrollHelper", "Settings"), and every button tagged "Button" (active
// objects only: the settings panel stays active, slid off-screen).
class NavigationScript : public engine::Component
{
public:
    static constexpr std::string_view Tag = "Navigation";
    static constexpr std::string_view SettingsOutsideTag = "SettingsOutside";
    static constexpr float PressVolume = 0.3f;
    static constexpr float TransitionTime = 1.0f;
    static constexpr float TransitionDelay = 0.2f;
    static constexpr float SettingsSlideTime = 0.4f;
    static constexpr float MainViewAwayX = -40.0f;
    // Seconds after the start before a device in another language is told where the language
    // switch is: by then the first board has come in.
    static constexpr float LanguageOfferDelay = 2.0f;

    using ButtonAction = std::function<void(NavigationScript&, ILevelList*)>;

    void Show();
    void Hide();
    void ToggleSettings();
    void ShowTip(const std::string& info);
    bool IsTweening() const;

    bool SettingsShown() const { return _showSettings; }
    ILevelList* LevelList() const;
    TipPanel* Tips() const { return _tipPanel.Get(); }

    // Why the menus are not at rest (a slide of the move display, the hint button, the scroll
    // helper, the rotator or the settings panel, or the rotator's turn), or nullptr; a script's
    // wait-idle waits for it, since a button ignores presses while it slides.
    const char* BusyReason() const;

    // The navigation on the active object tagged "Navigation"; null when there is none.
    static NavigationScript* Find(const engine::Scene& scene);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Nothing on the screen that a tip would talk over; see the top of this file.
    bool Calm() const;
    void OnButtonPressed(View::Control::ButtonType type);
    void PlayPressSound(View::Control::ButtonType type);
    void ShowNotice(const std::string& id, const std::string& text);
    void Slide(engine::GameObject* obj, engine::Vector3 to);

    engine::Handle<engine::Component> _scrollViewComponent;
    ILevelList* _scrollView = nullptr; // valid while _scrollViewComponent is
    engine::Handle<engine::GameObject> _mainView;
    engine::Handle<engine::GameObject> _moveDisplay;
    engine::Handle<engine::GameObject> _hintButton;
    engine::Handle<engine::GameObject> _scrollHelper;
    engine::Handle<MenuRotator> _buttonSelect;
    engine::Handle<engine::GameObject> _settings;
    engine::Handle<engine::GameObject> _settingsOutside;
    engine::EventToken _outsideToken = 0;
    engine::Handle<TipPanel> _tipPanel;
    engine::Vector3 _moveDisplayStart{0.0f};
    engine::Vector3 _hintButtonStart{0.0f};
    engine::Vector3 _scrollHelperStart{0.0f};
    engine::Vector3 _buttonSelectStart{0.0f};
    engine::Vector3 _moveDisplayEnd{-4.0f, 1.5f, 0.0f};
    engine::Vector3 _hintButtonEnd{0.0f, 2.0f, 0.0f}; // up past the top edge
    engine::Vector3 _buttonSelectEnd{3.0f, 1.5f, 0.0f};
    engine::Vector3 _scrollHelperEnd{5.0f, 0.0f, 0.0f};
    bool _showSettings = false;
    int _settingsTweenId = 0;
    engine::Vector3 _mainViewStart{0.0f};
    engine::Vector3 _settingsStart{0.0f};
    std::map<View::Control::ButtonType, ButtonAction> _buttonActions;
    std::vector<std::pair<engine::Handle<ButtonScript>, engine::EventToken>> _subscriptions;
    std::vector<int> _slideIds; // the last mode change's slides
    std::uint64_t _idleCheck = 0;
    engine::EventToken _noticeToken = 0;
    bool _noticesShown = false;    // the ones posted before Start are shown
    std::vector<TextId> _calmTips; // notices waiting for a calm moment
};

} // namespace View::Control
