#pragma once
// Which language the game speaks, and where that choice is kept:
//
//   Start(prefs, chosen, deviceLocale)  at the start of a game scene: the language asked for in
//                                       this run (--lang, ?lang=), else the stored preference
//                                       "language" ("zh" or "en"), else Chinese
//   Toggle(prefs)                       the settings switch: the other language, stored
//   TakeOffer(prefs)                    true once, on the first start on a device whose
//                                       language is not Chinese, where nobody has chosen yet:
//                                       the navigation then shows the offer tip; stored as
//                                       "language.offered" so it is never shown again
//
// A language asked for in the run is used for that run only; the stored preference changes only
// through the switch. Without preferences (null) the choice lives in memory.

#include "infra/texts/GameTexts.h"

#include <optional>
#include <string_view>

namespace engine
{
class Preferences;
}

class LanguageChoice
{
public:
    static constexpr std::string_view PrefsKey = "language";
    static constexpr std::string_view OfferedKey = "language.offered";

    static GameLanguage Start(engine::Preferences* prefs, std::optional<GameLanguage> chosen,
                              std::string_view deviceLocale);
    static GameLanguage Toggle(engine::Preferences* prefs);
    static bool OfferPending() { return _offerPending; }
    static bool TakeOffer(engine::Preferences* prefs);

private:
    static inline bool _offerPending = false;
};
