/*
 * Settles the language in Start, hands it to GameTexts, and decides there whether a tip offering
 * the other language is due. That decision waits in one static flag until TakeOffer consumes it or
 * Toggle drops it, so Start has to run first. Toggle alone writes the language preference.
 */
#include "infra/texts/LanguageChoice.h"

#include "engine/log/Log.h"
#include "engine/storage/Preferences.h"

#include <string>

GameLanguage LanguageChoice::Start(engine::Preferences* prefs, std::optional<GameLanguage> chosen,
                                   std::string_view deviceLocale)
{
    std::optional<GameLanguage> stored;
    if (prefs != nullptr && prefs->HasKey(PrefsKey))
    {
        const std::string code = prefs->GetString(PrefsKey);
        stored = GameTexts::FromCode(code);
        if (!stored)
            engine::Log::Warning("The stored language is not one the game speaks (\"zh\" or \"en\"); "
                                 "playing in Chinese");
    }
    const GameLanguage language = chosen.value_or(stored.value_or(GameLanguage::Chinese));
    GameTexts::SetLanguage(language);

    const bool offered = prefs != nullptr && prefs->GetInt(OfferedKey, 0) != 0;
    // An unknown stored code leaves `stored` empty and so counts as no choice, but a language
    // asked for in this run, even Chinese, rules the offer out.
    _offerPending = !chosen && !stored && !offered && language == GameLanguage::Chinese &&
                    GameTexts::IsChineseLocale(deviceLocale) == false;
    return language;
}

GameLanguage LanguageChoice::Toggle(engine::Preferences* prefs)
{
    const GameLanguage next =
        GameTexts::Language() == GameLanguage::Chinese ? GameLanguage::English : GameLanguage::Chinese;
    if (prefs != nullptr) prefs->SetString(PrefsKey, GameTexts::Code(next));
    // Once the player has chosen, the offer has done its work.
    _offerPending = false;
    GameTexts::SetLanguage(next);
    return next;
}

bool LanguageChoice::TakeOffer(engine::Preferences* prefs)
{
    if (!_offerPending) return false;
    _offerPending = false;
    if (prefs != nullptr) prefs->SetInt(OfferedKey, 1);
    return true;
}
