#include "infra/texts/GameTexts.h"

#include <cctype>

namespace
{

// The language part of a tag or locale, lower case: "zh" of "zh-Hans-CN", "en" of "en_US.UTF-8".
std::string LanguagePart(std::string_view tag)
{
    std::string part;
    for (char c : tag)
    {
        if (c == '-' || c == '_' || c == '.' || c == '@') break;
        part.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return part;
}

} // namespace

std::string GameTexts::Format(std::string_view text, std::string_view value)
{
    std::string out(text);
    if (const std::size_t at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, value);
    return out;
}

void GameTexts::SetLanguage(GameLanguage language)
{
    if (language == _language) return;
    _language = language;
    _changed.Invoke(language);
}

std::string_view GameTexts::Code(GameLanguage language)
{
    return language == GameLanguage::English ? "en" : "zh";
}

std::optional<GameLanguage> GameTexts::FromCode(std::string_view code)
{
    const std::string part = LanguagePart(code);
    if (part == "zh") return GameLanguage::Chinese;
    if (part == "en") return GameLanguage::English;
    return std::nullopt;
}

std::optional<bool> GameTexts::IsChineseLocale(std::string_view locale)
{
    const std::string part = LanguagePart(locale);
    if (part.empty() || part == "c" || part == "posix") return std::nullopt;
    return part == "zh";
}
