#pragma once
// Every text the game shows, in each of its languages: one row per text, Chinese first (the
// game's own language and the default), then English.
//
//   GameTexts::Get(TextId::LockedLevel)          the text in the game's language now
//   GameTexts::Get(TextId::LockedLevel, lang)    in a given language
//   GameTexts::Format(TextId::LevelCaption, "3") with "{0}" filled in
//   GameTexts::SetLanguage(lang)                 switches, then raises LanguageChanged
//
// Tips are one line of about 40 characters at most (the tip's backdrop on a phone).
//
// Adding a text: a new TextId before Count, and its row in Table at the same place (the order
// is checked when this header compiles); both languages must be filled in, which the unit tests
// check. Labels that stay on the screen listen to LanguageChanged and read their text again;
// a tip already rising keeps the words it started with.
//
// The language changes only what is shown: level names in the pack, analytics values and the
// saved files never depend on it.

#include "engine/Event.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

enum class GameLanguage
{
    Chinese,
    English,
};

inline constexpr std::size_t GameLanguageCount = 2;

enum class TextId
{
    // The level caption beside a board; {0} is the level's number counted from 1.
    LevelCaption,
    // A tap on a level that is still locked.
    LockedLevel,
    // The last level was won: every level is done.
    AllLevelsDone,
    // The platform's notice "storage.unavailable": the device keeps no saved data.
    StorageUnavailable,
    // The platform's notice "datafolder.inuse": another copy of the game holds the saved data.
    DataFolderInUse,
    // A restart with free restarts left; {0} is how many are left after it.
    RestartsLeft,
    // The hint search ran out of its budget.
    HintGaveUp,
    // The board in play can no longer be won.
    HintUnsolvable,
    // The stand-in rewarded video's card: title, countdown ({0} seconds), no fill, close button.
    AdTitle,
    AdCountdown,
    AdNoFill,
    AdClose,
    // The stand-in banner's strip.
    AdBanner,
    // The settings panel's language switch: its caption and the name of the language shown.
    SettingsLanguage,
    LanguageName,
    // Offered once, on a first start on a device whose language is not Chinese.
    LanguageOffer,
    // The move counter's label on the play screen: it counts pushes only, not pulls.
    MovesLabel,
    // The win moment's card: after the level caption, then its figures and its note.
    LevelWon,
    WinMoves,
    WinBest,
    WinPar,
    NewBest,
    AtPar,
    // The list: under the board at the centre (open or locked), beside the level-select button,
    // and beside the caption of the level the player was last on.
    TapToOpen,
    Locked,
    BackToPlay,
    Current,
    // The settings panel's title and its switches' captions.
    SettingsTitle,
    SettingsMusic,
    SettingsSfx,
    SettingsHighContrast,
    SettingsReducedMotion,
    SettingsHaptics,
    // The stand-in rewarded video's card: the reward line (the reward's name follows), the notice
    // while it counts down, and at zero when the reward is given or refused.
    AdReward,
    AdEarlyClose,
    AdRewarded,
    AdRefused,
    // A restart of a level only the saved progress holds: there is no start to go back to.
    CannotRestart,
    // A new version of the game was fetched in the background: the next start runs it.
    UpdateReady,
    // The settings panel's help line: the keys of keyboard play, a few lines of it.
    KeysHelp,
    // What a watched rewarded video earns, after AdReward; {0} is the number of restarts.
    AdRewardRestarts,
    Count,
};

inline constexpr std::size_t TextCount = static_cast<std::size_t>(TextId::Count);

struct TextRow
{
    TextId Id;
    // The name tests and tools know the text by.
    std::string_view Key;
    std::array<std::string_view, GameLanguageCount> Texts;
};

class GameTexts
{
public:
    // clang-format off
    static constexpr std::array<TextRow, TextCount> Table = {{
        {TextId::LevelCaption, "LevelCaption", {"第 {0} 关", "Level {0}"}},
        {TextId::LockedLevel, "LockedLevel", {"请先完成前置关卡！", "Finish the level before this one first!"}},
        {TextId::AllLevelsDone, "AllLevelsDone", {"恭喜！所有关卡都已完成！", "Well done! Every level is complete!"}},
        {TextId::StorageUnavailable, "StorageUnavailable",
         {"无法保存进度：本次游戏的进度不会被保留", "This game's progress cannot be saved"}},
        {TextId::DataFolderInUse, "DataFolderInUse",
         {"游戏已经开启：本次游戏的进度不会被保留", "Game already open: this one won't save"}},
        {TextId::RestartsLeft, "RestartsLeft", {"还有{0}次重置机会！", "Restarts left: {0}"}},
        {TextId::HintGaveUp, "HintGaveUp", {"局面太复杂，暂时给不出提示", "Too tangled for a hint just now"}},
        {TextId::HintUnsolvable, "HintUnsolvable",
         {"此局已无法完成，请重新开始本关", "No win from here: restart the level"}},
        {TextId::AdTitle, "AdTitle", {"广告", "Advertisement"}},
        {TextId::AdCountdown, "AdCountdown", {"倒计时 {0} 秒", "{0} s left"}},
        {TextId::AdNoFill, "AdNoFill", {"暂无可播放的广告", "No video to show right now"}},
        {TextId::AdClose, "AdClose", {"关闭", "Close"}},
        {TextId::AdBanner, "AdBanner", {"广告", "Ad"}},
        {TextId::SettingsLanguage, "SettingsLanguage", {"语言", "Language"}},
        {TextId::LanguageName, "LanguageName", {"中文", "EN"}},
        {TextId::LanguageOffer, "LanguageOffer",
         {"可在设置中切换语言：English", "English: level list > settings > 中文"}},
        {TextId::MovesLabel, "MovesLabel", {"推动", "Pushes"}},
        {TextId::LevelWon, "LevelWon", {"过关！", "cleared!"}},
        {TextId::WinMoves, "WinMoves", {"推动", "Pushes"}},
        {TextId::WinBest, "WinBest", {"最佳", "Best"}},
        {TextId::WinPar, "WinPar", {"标准", "Par"}},
        {TextId::NewBest, "NewBest", {"新纪录！", "New best!"}},
        {TextId::AtPar, "AtPar", {"完美！", "Perfect!"}},
        {TextId::TapToOpen, "TapToOpen", {"点击进入", "Tap to play"}},
        {TextId::Locked, "Locked", {"未解锁", "Locked"}},
        {TextId::BackToPlay, "BackToPlay", {"返回", "Back"}},
        {TextId::Current, "Current", {"当前", "Current"}},
        {TextId::SettingsTitle, "SettingsTitle", {"设置", "Settings"}},
        {TextId::SettingsMusic, "SettingsMusic", {"音乐", "Music"}},
        {TextId::SettingsSfx, "SettingsSfx", {"音效", "Sounds"}},
        {TextId::SettingsHighContrast, "SettingsHighContrast", {"高对比度", "High contrast"}},
        {TextId::SettingsReducedMotion, "SettingsReducedMotion", {"减少动画", "Less motion"}},
        {TextId::SettingsHaptics, "SettingsHaptics", {"振动", "Vibration"}},
        {TextId::AdReward, "AdReward", {"观看完整视频可获得奖励：", "Watch it all to earn: "}},
        {TextId::AdEarlyClose, "AdEarlyClose", {"提前关闭将无法获得奖励", "Close early and you earn nothing"}},
        {TextId::AdRewarded, "AdRewarded", {"奖励已发放，可以关闭", "Reward given: you may close"}},
        {TextId::AdRefused, "AdRefused", {"本次观看未能获得奖励", "No reward for this viewing"}},
        {TextId::CannotRestart, "CannotRestart",
         {"这一关无法重新开始：游戏里已没有它的初始布局", "No start to restart this level from"}},
        {TextId::UpdateReady, "UpdateReady",
         {"新版本已准备好：下次打开游戏时启用", "New version ready for your next start"}},
        {TextId::KeysHelp, "KeysHelp",
         {"方向键：移动焦点 · H：提示 · Esc：关闭游戏\n"
          "Shift+方向键（或先按空格再按方向键）：滑动\n"
          "Tab：切换按钮 · Enter：按下",
          "Arrows: move the focus · H: hint · Esc: quit\n"
          "Shift+arrow (or Space, then an arrow): swipe\n"
          "Tab: next button · Enter: press it"}},
        {TextId::AdRewardRestarts, "AdRewardRestarts", {"{0}次重置机会", "{0} restarts"}},
    }};
    // clang-format on

    // The text in the game's language now, and in a given one.
    static std::string_view Get(TextId id) { return Get(id, _language); }
    static constexpr std::string_view Get(TextId id, GameLanguage language)
    {
        const auto i = static_cast<std::size_t>(id);
        return i < TextCount ? Table[i].Texts[static_cast<std::size_t>(language)] : std::string_view{};
    }
    // The Chinese text, the game's default: what the constants of older call sites name.
    static constexpr std::string_view Chinese(TextId id) { return Get(id, GameLanguage::Chinese); }

    // The text with its first "{0}" replaced by `value` (the text as it is without one).
    static std::string Format(TextId id, std::string_view value) { return Format(Get(id), value); }
    static std::string Format(std::string_view text, std::string_view value);

    static GameLanguage Language() { return _language; }
    // Switches the language (raising LanguageChanged when it changed).
    static void SetLanguage(GameLanguage language);
    static engine::Event<GameLanguage>& LanguageChanged() { return _changed; }

    // "zh" and "en"; and back, from a language tag or a locale name ("zh", "zh-CN", "en-US",
    // "en_GB.UTF-8", case aside). None for anything else, including "C" and "POSIX".
    static std::string_view Code(GameLanguage language);
    static std::optional<GameLanguage> FromCode(std::string_view code);
    // The language named by a device's locale ("zh-TW" and "zh_CN.UTF-8" are Chinese, "fr-FR" is
    // not), or none when the locale names no language ("", "C", "POSIX").
    static std::optional<bool> IsChineseLocale(std::string_view locale);

private:
    static inline GameLanguage _language = GameLanguage::Chinese;
    static inline engine::Event<GameLanguage> _changed;
};

namespace GameTextsDetail
{
constexpr bool RowsInOrder()
{
    for (std::size_t i = 0; i < TextCount; ++i)
        if (static_cast<std::size_t>(GameTexts::Table[i].Id) != i) return false;
    return true;
}
static_assert(RowsInOrder(), "GameTexts::Table must list its rows in TextId order");
} // namespace GameTextsDetail
