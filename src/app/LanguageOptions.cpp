#include "LanguageOptions.h"

#include <cstdlib>
#include <string_view>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// The bodies are JavaScript, which the C++ formatter would break.
// clang-format off
// The browser's language ("en-US") into `out` (of `size` bytes); empty when it has none.
EM_JS(void, quorlet_browser_language, (char* out, int size), {
    var lang = (typeof navigator !== 'undefined' && navigator.language) ? String(navigator.language) : "";
    stringToUTF8(lang.slice(0, 64), out, size);
});

// Tells the page the game's language ("zh" or "en").
EM_JS(void, quorlet_page_language, (const char* code), {
    if (typeof Module.quorletLanguage === 'function') Module.quorletLanguage(UTF8ToString(code));
});
// clang-format on
#endif

namespace app
{

std::string TakeLanguageOption(int& argc, char** argv, std::optional<GameLanguage>& language)
{
    if (argc < 1) return {};
    int kept = 1;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view arg = argv[i] != nullptr ? argv[i] : "";
        std::optional<std::string_view> value;
        if (arg.starts_with("--lang="))
            value = arg.substr(7);
        else if (arg != "--lang")
        {
            argv[kept++] = argv[i];
            continue;
        }
        if (!value)
        {
            if (i + 1 >= argc || argv[i + 1] == nullptr) return "option --lang needs a value (zh or en)";
            value = argv[++i];
        }
        // Only the plain codes: a region or encoding here is more likely a slip than a choice.
        if (*value != "zh" && *value != "en")
            return "--lang needs zh or en (got \"" + std::string(value->substr(0, 40)) + "\")";
        language = GameTexts::FromCode(*value);
    }
    argc = kept;
    return {};
}

std::string DeviceLocale(bool readEnvironment)
{
#if defined(__EMSCRIPTEN__)
    (void)readEnvironment;
    char text[72] = {};
    quorlet_browser_language(text, static_cast<int>(sizeof text));
    return std::string(text);
#else
    if (!readEnvironment) return {};
    // The order the C library reads them in for messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0')
            return std::string(std::string_view(value).substr(0, 64));
    return {};
#endif
}

void FollowPageLanguage()
{
#if defined(__EMSCRIPTEN__)
    const auto tell = [](GameLanguage language)
    {
        const std::string code(GameTexts::Code(language));
        quorlet_page_language(code.c_str());
    };
    tell(GameTexts::Language());
    static bool following = false;
    if (!following) GameTexts::LanguageChanged().Subscribe(tell);
    following = true;
#endif
}

} // namespace app
