/*
 * Runs the menus around the board: it routes button presses to the level list or the settings,
 * slides the HUD parts between play and list, and passes notices on as tips. Awake finds the parts
 * by tag or among the children and subscribes to their events; Start then records where they
 * stand, moves them away and slides them in. A press goes through a table from button type to
 * action, followed by a sound. The ids of running slides are kept so that BusyReason can tell the
 * idle check, and through it Calm, whether something here still moves.
 */
#include "view/hud/NavigationScript.h"

#include "engine/input/ScriptProbe.h"
#include "engine/log/Log.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "infra/texts/GameTexts.h"
#include "infra/texts/LanguageChoice.h"
#include "view/audio/GameAudio.h"
#include "view/hud/ButtonScript.h"
#include "view/hud/ILevelList.h"
#include "view/hud/MenuRotator.h"
#include "view/hud/MoveDisplay.h"
#include "view/hud/TapCatcher.h"
#include "view/hud/TipPanel.h"
#include "view/hud/WinMoment.h"
#include "view/tuning/AccessPrefs.h"
#include "view/tuning/GameDef.h"

namespace View::Control
{

namespace
{
// Moves `t` by `offset` along its own axes, in its parent's units (as the slides' targets are).
void MoveAlongOwnAxes(engine::Transform& t, engine::Vector3 offset)
{
    // The offset is turned by the object's own rotation first, so an object rolled by 90 degrees
    // about z and given (1, 0, 0) moves along its parent's y axis.
    t.SetLocalPosition(t.LocalPosition() + t.LocalRotation() * offset);
}

// An action that needs the level list, which a scene may lack (a test, a misbuilt scene).
NavigationScript::ButtonAction OnList(void (ILevelList::*action)(), const char* what)
{
    // The list is handed in at each press and not captured here, so an action built in Awake never
    // holds on to a list that has since gone.
    return [action, what](NavigationScript&, ILevelList* list)
    {
        if (list)
            (list->*action)();
        else
            engine::Log::Warning(std::string("Navigation: no level list for ") + what);
    };
}
} // namespace

NavigationScript* NavigationScript::Find(const engine::Scene& scene)
{
    // Null both when no object has the tag and when the tagged one lacks this component.
    engine::GameObject* obj = scene.FindWithTag(Tag);
    return obj ? obj->GetComponent<NavigationScript>() : nullptr;
}

ILevelList* NavigationScript::LevelList() const
{
    // _scrollView is a bare interface pointer; the component reference beside it decides whether
    // it may still be used. Callers have to cope with null.
    return _scrollViewComponent ? _scrollView : nullptr;
}

void NavigationScript::Awake()
{
    // A type without an entry is logged as a warning and gets no sound. That is why the buttons
    // handled elsewhere still have an entry here, with an empty action.
    _buttonActions = {
        {ButtonType::LevelSelect, OnList(&ILevelList::EnableScroll, "LevelSelect")},
        {ButtonType::RestartLevel, OnList(&ILevelList::RestartLevel, "RestartLevel")},
        {ButtonType::Settings, [](NavigationScript& nav, ILevelList*) { nav.ToggleSettings(); }},
        {ButtonType::MusicToggle, OnList(&ILevelList::ToggleMusic, "MusicToggle")},
        {ButtonType::SfxToggle, OnList(&ILevelList::ToggleSfx, "SfxToggle")},
        // The board in play listens to the hint button itself, the board colours to the
        // high-contrast switch.
        {ButtonType::Hint, [](NavigationScript&, ILevelList*) {}},
        {ButtonType::ReducedMotionToggle,
         [](NavigationScript&, ILevelList*)
         {
             if (engine::Application* app = engine::Application::TryCurrent())
                 AccessPrefs::SetReducedMotion(app->Prefs(), !GameDef::Get().ReducedMotion);
         }},
        {ButtonType::HapticsToggle,
         [](NavigationScript&, ILevelList*)
         {
             if (engine::Application* app = engine::Application::TryCurrent())
                 AccessPrefs::SetHaptics(app->Prefs(), !AccessPrefs::HapticsOn(app->Prefs()));
         }},
        {ButtonType::CloseSettings,
         [](NavigationScript& nav, ILevelList*)
         {
             // Closing is a toggle too, so without this test a press with the panel already closed
             // would open it.
             if (nav.SettingsShown()) nav.ToggleSettings();
         }},
        {ButtonType::HighContrast, [](NavigationScript&, ILevelList*) {}},
        // Every label on the screen that comes from the text table reads itself again.
        {ButtonType::LanguageToggle,
         [](NavigationScript&, ILevelList*)
         {
             engine::Application* app = engine::Application::TryCurrent();
             LanguageChoice::Toggle(app != nullptr ? &app->Prefs() : nullptr);
         }},
    };

    engine::Scene& scene = GetScene();
    _mainView = scene.FindWithTag("MainView");
    if (ILevelList* list = ILevelList::On(_mainView.Get()))
    {
        _scrollView = list;
        // The same object seen as a component. If the cast gives null, LevelList reports no list
        // at all, even though _scrollView is set.
        _scrollViewComponent = dynamic_cast<engine::Component*>(list);
    }
    if (MoveDisplay* display = GetComponentInChildren<MoveDisplay>(true))
        _moveDisplay = &display->GetGameObject();
    for (ButtonScript* button : GetComponentsInChildren<ButtonScript>(true))
        if (button->ButtonType == ButtonType::Hint) _hintButton = &button->GetGameObject();
    _scrollHelper = scene.FindWithTag("ScrollHelper");
    _buttonSelect = GetComponentInChildren<MenuRotator>(true);
    _settings = scene.FindWithTag("Settings");
    _settingsOutside = scene.FindWithTag(SettingsOutsideTag);
    if (engine::GameObject* outside = _settingsOutside.Get())
        if (TapCatcher* catcher = outside->GetComponent<TapCatcher>())
        {
            // A tap outside does not pass through OnButtonPressed, so this handler plays the close
            // button's sound itself. The handle lets the callback find out that this component has
            // gone.
            engine::Handle<NavigationScript> self(this);
            _outsideToken = catcher->Pressed.Subscribe(
                [self]
                {
                    NavigationScript* nav = self.Get();
                    if (!nav || !nav->SettingsShown()) return;
                    nav->ToggleSettings();
                    nav->PlayPressSound(ButtonType::CloseSettings);
                });
        }
    _tipPanel = GetComponentInChildren<TipPanel>(true);

    if (engine::Application* app = engine::Application::TryCurrent())
    {
        engine::Handle<NavigationScript> self(this);
        // Until Start sets _noticesShown, a notice arriving here is dropped; Start picks it up
        // from the application's own list. Showing it in both places would give the same tip
        // twice.
        _noticeToken = app->NoticePosted().Subscribe(
            [self](const engine::Application::Notice& notice)
            {
                NavigationScript* nav = self.Get();
                if (nav && nav->_noticesShown) nav->ShowNotice(notice.Id, notice.Text);
            });
    }

    // Buttons are taken from the whole scene by tag, not only from this object's children. Each
    // token is stored with its button so that OnDestroy can unsubscribe from exactly those still
    // alive.
    for (engine::GameObject* obj : scene.FindGameObjectsWithTag("Button"))
        if (ButtonScript* button = obj->GetComponent<ButtonScript>())
        {
            engine::Handle<NavigationScript> self(this);
            const engine::EventToken token = button->ButtonPressed.Subscribe(
                [self](ButtonType type)
                {
                    if (NavigationScript* nav = self.Get()) nav->OnButtonPressed(type);
                });
            _subscriptions.emplace_back(button, token);
        }
}

void NavigationScript::OnDestroy()
{
    // The idle check captures this object directly and not through a handle, so it has to be
    // removed before the object goes.
    engine::ScriptProbe::Remove(_idleCheck);
    if (engine::Application* app = engine::Application::TryCurrent(); app && _noticeToken != 0)
        app->NoticePosted().Unsubscribe(_noticeToken);
    if (engine::GameObject* outside = _settingsOutside.Get())
        if (TapCatcher* catcher = outside->GetComponent<TapCatcher>())
            catcher->Pressed.Unsubscribe(_outsideToken);
    for (auto& [button, token] : _subscriptions)
        if (ButtonScript* b = button.Get()) b->ButtonPressed.Unsubscribe(token);
    _subscriptions.clear();
}

void NavigationScript::OnButtonPressed(ButtonType type)
{
    const auto it = _buttonActions.find(type);
    if (it == _buttonActions.end())
    {
        engine::Log::Warning("Navigation: no action for button type " +
                             std::to_string(static_cast<int>(type)));
        return;
    }
    // The list is looked up anew for each press and may be null; the actions that need it check
    // for that.
    it->second(*this, LevelList());
    PlayPressSound(type);
}

void NavigationScript::PlayPressSound(ButtonType type)
{
    // The level-select and restart buttons are answered by the list's own sounds (the list
    // opening, a board waving in); the others would be silent. Played after the action, so the
    // sound switch is heard as it is turned on, not as it is turned off.
    switch (type)
    {
    case ButtonType::LevelSelect:
    case ButtonType::RestartLevel:
        return;
    default:
        break;
    }
    if (engine::GameObject* obj = GetScene().FindWithTag(GameAudio::Tag))
        if (GameAudio* audio = obj->GetComponent<GameAudio>())
            audio->Play(GameClip::MenuSelect, 0.0f, PressVolume, 0.0f);
}

void NavigationScript::Start()
{
    // For each part the resting place is recorded before the part is moved away; in the other
    // order the slides would return to the displaced spot. All of this has to come before Show,
    // which uses the recorded places as its targets.
    if (engine::GameObject* display = _moveDisplay.Get())
    {
        _moveDisplayStart = display->GetTransform().LocalPosition();
        MoveAlongOwnAxes(display->GetTransform(), _moveDisplayEnd);
    }
    if (engine::GameObject* hint = _hintButton.Get())
    {
        _hintButtonStart = hint->GetTransform().LocalPosition();
        MoveAlongOwnAxes(hint->GetTransform(), _hintButtonEnd);
    }
    if (engine::GameObject* helper = _scrollHelper.Get())
    {
        _scrollHelperStart = helper->GetTransform().LocalPosition();
        MoveAlongOwnAxes(helper->GetTransform(), _scrollHelperEnd);
    }
    if (MenuRotator* rotator = _buttonSelect.Get())
    {
        _buttonSelectStart = rotator->GetTransform().LocalPosition();
        MoveAlongOwnAxes(rotator->GetTransform(), _buttonSelectEnd);
    }
    if (engine::GameObject* mainView = _mainView.Get())
        _mainViewStart = mainView->GetTransform().LocalPosition();
    if (engine::GameObject* settings = _settings.Get())
        _settingsStart = settings->GetTransform().LocalPosition();
    // The catcher starts in step with the panel's state; ToggleSettings keeps it so from then on.
    if (engine::GameObject* outside = _settingsOutside.Get()) outside->SetActive(_showSettings);
    Show();
    // A null reason means that nothing here is moving.
    _idleCheck = engine::ScriptProbe::AddIdleCheck([this] { return BusyReason(); });

    // Notices posted before the tip panel could show them; later ones come through NoticePosted.
    _noticesShown = true;
    if (engine::Application* app = engine::Application::TryCurrent())
        for (const engine::Application::Notice& notice : app->Notices())
            ShowNotice(notice.Id, notice.Text);

    // A first start on a device that speaks another language: once the first board has come in,
    // say (in English) where the switch is.
    if (LanguageChoice::OfferPending())
    {
        engine::Handle<NavigationScript> self(this);
        Tweens().DelayedCall(
            &GetGameObject(), LanguageOfferDelay,
            [self]
            {
                engine::Application* app = engine::Application::TryCurrent();
                NavigationScript* nav = self.Get();
                // The order of the tests matters: the offer is taken only when this component is
                // still there to show it.
                if (nav != nullptr && LanguageChoice::TakeOffer(app != nullptr ? &app->Prefs() : nullptr))
                    nav->ShowTip(std::string(GameTexts::Get(TextId::LanguageOffer, GameLanguage::English)));
            });
    }
}

// For the ids known here the given text is ignored in favour of the text table. The update notice
// alone is queued, as an id, until Update finds a calm moment.
void NavigationScript::ShowNotice(const std::string& id, const std::string& text)
{
    // The game's own words for the notices it knows; the platform's sentence for the others.
    if (id == "storage.unavailable")
        ShowTip(std::string(GameTexts::Get(TextId::StorageUnavailable)));
    else if (id == engine::Application::DataFolderInUseNotice)
        ShowTip(std::string(GameTexts::Get(TextId::DataFolderInUse)));
    else if (id == engine::Application::UpdateReadyNotice)
        _calmTips.push_back(TextId::UpdateReady); // in the language of the moment it is shown
    else
        ShowTip(text);
}

void NavigationScript::Update()
{
    // The empty test comes first, so the searches in Calm run only while a tip is waiting.
    if (_calmTips.empty() || !Calm()) return;
    // The queue is moved out and emptied before the loop, so each tip is shown once and an id
    // added meanwhile would wait for a later update.
    const std::vector<TextId> tips = std::move(_calmTips);
    _calmTips.clear();
    for (const TextId id : tips)
        ShowTip(std::string(GameTexts::Get(id)));
}

bool NavigationScript::Calm() const
{
    // Each test can only say no; the idle probe decides last. Its answer takes in this class's own
    // slides and turns through the check added in Start. Without an application the pause and
    // input tests are skipped.
    if (_showSettings) return false;
    if (engine::Application* app = engine::Application::TryCurrent())
        if (app->Paused() || app->GetInput().Captured()) return false;
    if (const WinMoment* win = WinMoment::Find(GetScene()); win != nullptr && win->Shown()) return false;
    // A win between its push and the next level's start, a board or the list moving, a slide.
    return engine::ScriptProbe::IsIdle();
}

void NavigationScript::Slide(engine::GameObject* obj, engine::Vector3 to)
{
    // A part the scene lacks is skipped, so Show and Hide need no tests of their own. The id is
    // kept for BusyReason.
    if (!obj) return;
    _slideIds.push_back(Tweens()
                            .MoveLocal(*obj, to, GameDef::Get().MotionTime(TransitionTime))
                            .SetDelay(GameDef::Get().MotionDelay(TransitionDelay))
                            .SetEase(engine::EaseKind::OutSine)
                            .Id());
}

void NavigationScript::Show()
{
    // Only the newest set of slides counts as busy, so the list does not grow with each change of
    // view.
    _slideIds.clear();
    Slide(_moveDisplay.Get(), _moveDisplayStart);
    Slide(_hintButton.Get(), _hintButtonStart);
    // The scroll helper goes against the others: its recorded place is where it stands in the
    // list, so here it is sent off by its offset while they come in.
    Slide(_scrollHelper.Get(), _scrollHelperStart + _scrollHelperEnd);
    if (MenuRotator* rotator = _buttonSelect.Get())
    {
        Slide(&rotator->GetGameObject(), _buttonSelectStart);
        rotator->ShowLevelButtons();
    }
}

void NavigationScript::Hide()
{
    // The reverse of Show: the play parts go to their start plus their offset, the scroll helper
    // comes back to its start, and the rotator turns to its other face.
    _slideIds.clear();
    Slide(_moveDisplay.Get(), _moveDisplayStart + _moveDisplayEnd);
    // A press in the list would do nothing: the hint leaves with the move display.
    Slide(_hintButton.Get(), _hintButtonStart + _hintButtonEnd);
    Slide(_scrollHelper.Get(), _scrollHelperStart);
    if (MenuRotator* rotator = _buttonSelect.Get()) rotator->ShowSettingsButtons();
}

void NavigationScript::ToggleSettings()
{
    engine::TweenManager& tweens = Tweens();
    // A toggle during a slide is ignored as a whole, before any state changes, so the flag, the
    // catcher, the hints and the list's freeze stay in step.
    if (_settingsTweenId != 0 && tweens.IsTweening(_settingsTweenId)) return;
    const bool was = _showSettings;
    _showSettings = !was;
    // Opening sends the main view to MainViewAwayX and the panel to x = 0; closing returns both to
    // the x recorded in Start. Their y and z are left alone.
    const float mainViewX = was ? _mainViewStart.x : MainViewAwayX;
    const float settingsX = was ? _settingsStart.x : 0.0f;
    int mainSlide = 0;
    int settingsSlide = 0;
    if (engine::GameObject* mainView = _mainView.Get())
        mainSlide = tweens.MoveLocalX(*mainView, mainViewX, SettingsSlideTime)
                        .SetEase(engine::EaseKind::InOutSine)
                        .Id();
    if (engine::GameObject* settings = _settings.Get())
        settingsSlide = tweens.MoveLocalX(*settings, settingsX, SettingsSlideTime)
                            .SetEase(engine::EaseKind::InOutSine)
                            .Id();
    // Both slides start together with the same time and easing, so one id stands for the pair. The
    // panel's is used when there is no main view; with neither it is 0 and the next toggle is let
    // through.
    _settingsTweenId = mainSlide != 0 ? mainSlide : settingsSlide;
    // Taps outside the panel close it while it is shown.
    if (engine::GameObject* outside = _settingsOutside.Get()) outside->SetActive(_showSettings);
    // The list's own hints ("点击进入", "返回") would lie over the panel: away while it is up.
    if (engine::GameObject* hints = GetScene().FindWithTag("ListHints"))
        for (engine::Transform* child : hints->GetTransform().Children())
            child->GetGameObject().SetActive(!_showSettings);
    // ToggleFreeze takes no target state, so it must run exactly once for each accepted toggle.
    if (ILevelList* list = LevelList()) list->ToggleFreeze();
}

void NavigationScript::ShowTip(const std::string& info)
{
    if (TipPanel* panel = _tipPanel.Get())
        panel->ShowTip(info);
    else
        engine::Log::Warning("Navigation: no tip panel for \"" + info + "\"");
}

const char* NavigationScript::BusyReason() const
{
    const engine::TweenManager& tweens = Tweens();
    // Ids of finished slides may remain in the list; they no longer count as tweening and do no
    // harm.
    for (const int id : _slideIds)
        if (tweens.IsTweening(id)) return "the menus slide";
    if (_settingsTweenId != 0 && tweens.IsTweening(_settingsTweenId)) return "the settings panel slides";
    if (IsTweening()) return "the menu rotator turns";
    return nullptr;
}

bool NavigationScript::IsTweening() const
{
    // Tells only of the rotator's turn; the menu slides and the settings panel are covered by
    // BusyReason.
    const MenuRotator* rotator = _buttonSelect.Get();
    return rotator && rotator->IsTweening();
}

} // namespace View::Control
