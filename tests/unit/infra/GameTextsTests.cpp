// The game's texts in both languages: every text has both, the Chinese ones are the game's own
// words, the shipped font draws every character of them, the level names table covers the
// shipped pack, and the language is chosen from the run, the stored switch and the device.

#include "core/format/LevelParser.h"
#include "engine/storage/Preferences.h"
#include "infra/texts/GameTexts.h"
#include "infra/texts/LanguageChoice.h"
#include "infra/texts/LevelTexts.h"

#include <gtest/gtest.h>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
// The font test also uses these values as indexes into an entry's Name and Description, so the
// order of the enum and the order of those arrays must agree.
constexpr GameLanguage Both[] = {GameLanguage::Chinese, GameLanguage::English};

// Binary mode keeps the font's bytes as they are on every platform. A file that cannot be opened
// gives an empty string rather than an error, so callers have to check what they got or hand it to
// a parser that refuses it.
std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The code points of a UTF-8 text (the tables hold valid UTF-8 only).
std::vector<char32_t> CodePoints(std::string_view text)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();)
    {
        // Plain char may be signed, and then a byte from 0x80 up would be negative and pass for
        // ASCII in the comparison below.
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte alone tells the length. 第 is E7 AC AC: E7 lies below F0, so the length is
        // 3 and the mask 0x3F >> 2 = 0x0F keeps 7. The two following bytes each add their low six
        // bits, 0x2C and 0x2C, which gives U+7B2C.
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? c : c & (0x3F >> (length - 1));
        // The second condition keeps a sequence cut off at the end of the text from being read
        // past it; i then steps beyond the size and the outer loop ends.
        for (int k = 1; k < length && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// Restores the game's default language after each test: other tests expect Chinese.
class GameTextsTest : public ::testing::Test
{
protected:
    // The language and the level table are static and outlive the fixture, so a test that leaves
    // them changed would decide the result of the next one. TearDown also runs after a failed
    // ASSERT has left the test body early.
    void TearDown() override
    {
        GameTexts::SetLanguage(GameLanguage::Chinese);
        LevelTexts::Clear();
    }
};

TEST_F(GameTextsTest, EveryTextHasBothLanguagesWithTheSamePlaceholderAndAKeyOfItsOwn)
{
    std::set<std::string_view> keys;
    for (const TextRow& row : GameTexts::Table)
    {
        // insert reports false in second when the key is already in the set, which is how a
        // duplicate shows up.
        EXPECT_TRUE(keys.insert(row.Key).second) << "key used twice: " << row.Key;
        // The first text sets the expectation and each language is held to it, so a {0} found in
        // only one of them fails. Only its presence is compared, not how often it occurs.
        const bool placeholder = row.Texts[0].find("{0}") != std::string_view::npos;
        for (GameLanguage language : Both)
        {
            const std::string_view text = GameTexts::Get(row.Id, language);
            EXPECT_FALSE(text.empty()) << row.Key << " has no text in " << GameTexts::Code(language);
            EXPECT_EQ(text.find("{0}") != std::string_view::npos, placeholder)
                << row.Key << " in " << GameTexts::Code(language) << ": \"" << text << "\"";
        }
        EXPECT_NE(row.Texts[0], row.Texts[1]) << row.Key << " is not translated";
    }
    // Fails when the table has more or fewer distinct keys than there are text ids, for instance
    // when an id was added without its row.
    EXPECT_EQ(keys.size(), TextCount);
}

// A tip is one line on a phone: its backdrop holds about 42 Latin characters.
TEST_F(GameTextsTest, EveryEnglishTipFitsOneLineOfTheTipPanel)
{
    // The list is kept by hand: a text newly shown as a tip is only measured once its id is added
    // here.
    const TextId tips[] = {TextId::LockedLevel,     TextId::AllLevelsDone, TextId::StorageUnavailable,
                           TextId::DataFolderInUse, TextId::RestartsLeft,  TextId::HintGaveUp,
                           TextId::HintUnsolvable,  TextId::LanguageOffer, TextId::CannotRestart,
                           TextId::UpdateReady};
    for (TextId id : tips)
    {
        const std::string_view text = GameTexts::Get(id, GameLanguage::English);
        // Counts characters, not bytes. A placeholder counts as its own three characters, whatever
        // the length of the value put in later.
        EXPECT_LE(CodePoints(text).size(), 42u) << "\"" << text << "\"";
    }
}

TEST_F(GameTextsTest, TheChineseTextsAreTheGamesOwnWordsAndTheDefault)
{
    struct Case
    {
        TextId Id;
        std::string_view Chinese;
    };
    const Case cases[] = {
        {TextId::LevelCaption, "第 {0} 关"},
        {TextId::LockedLevel, "请先完成前置关卡！"},
        {TextId::RestartsLeft, "还有{0}次重置机会！"},
        {TextId::AllLevelsDone, "恭喜！所有关卡都已完成！"},
        {TextId::StorageUnavailable, "无法保存进度：本次游戏的进度不会被保留"},
        {TextId::AdTitle, "广告"},
        {TextId::AdNoFill, "暂无可播放的广告"},
        {TextId::AdClose, "关闭"},
        {TextId::MovesLabel, "推动"},
        {TextId::LevelWon, "过关！"},
        {TextId::WinBest, "最佳"},
        {TextId::WinPar, "标准"},
        {TextId::NewBest, "新纪录！"},
        {TextId::AtPar, "完美！"},
        {TextId::TapToOpen, "点击进入"},
        {TextId::Locked, "未解锁"},
        {TextId::BackToPlay, "返回"},
        {TextId::Current, "当前"},
        {TextId::SettingsTitle, "设置"},
        {TextId::SettingsMusic, "音乐"},
        {TextId::SettingsSfx, "音效"},
        {TextId::SettingsHighContrast, "高对比度"},
        {TextId::SettingsReducedMotion, "减少动画"},
        {TextId::SettingsHaptics, "振动"},
        {TextId::AdReward, "观看完整视频可获得奖励："},
        {TextId::AdEarlyClose, "提前关闭将无法获得奖励"},
        {TextId::AdRewarded, "奖励已发放，可以关闭"},
        {TextId::AdRefused, "本次观看未能获得奖励"},
        {TextId::CannotRestart, "这一关无法重新开始：游戏里已没有它的初始布局"},
    };
    // The loop below calls Get without a language and so reads the current one. If that were not
    // Chinese, every row would fail for the same reason, hence the ASSERT before it.
    ASSERT_EQ(GameTexts::Language(), GameLanguage::Chinese);
    // The failure message finds the key by using the id as an index, so it names the right row
    // only while the table stands in the order of TextId.
    for (const Case& c : cases)
        EXPECT_EQ(GameTexts::Get(c.Id), c.Chinese) << GameTexts::Table[static_cast<std::size_t>(c.Id)].Key;
    EXPECT_EQ(GameTexts::Format(TextId::AdCountdown, "5"), "倒计时 5 秒");
}

TEST_F(GameTextsTest, SwitchingTellsTheListenersOnceAndFormatsInTheNewLanguage)
{
    std::vector<GameLanguage> heard;
    const auto token = GameTexts::LanguageChanged().Subscribe([&](GameLanguage l) { heard.push_back(l); });
    GameTexts::SetLanguage(GameLanguage::English);
    // Setting the language already in use must not notify: three calls to SetLanguage leave two
    // entries in heard.
    GameTexts::SetLanguage(GameLanguage::English);
    EXPECT_EQ(GameTexts::Format(TextId::LevelCaption, "12"), "Level 12");
    EXPECT_EQ(GameTexts::Format(TextId::RestartsLeft, "2"), "Restarts left: 2");
    GameTexts::SetLanguage(GameLanguage::Chinese);
    // The listener holds a reference to the local heard, while the event outlives this test. Left
    // subscribed, it would write to a dead vector at the next change of language.
    GameTexts::LanguageChanged().Unsubscribe(token);
    EXPECT_EQ(heard, (std::vector{GameLanguage::English, GameLanguage::Chinese}));
    // This overload takes the text itself. Without a {0} in it the argument is dropped and the
    // text comes back unchanged.
    EXPECT_EQ(GameTexts::Format("no placeholder", "x"), "no placeholder");
}

TEST_F(GameTextsTest, LanguageCodesAndLocales)
{
    struct Case
    {
        std::string_view Text;
        std::optional<GameLanguage> Language;
        // Three answers: true for Chinese, false for another language, and empty when the locale
        // names no language at all. French shows why both columns are needed: the game has no such
        // language, yet the device is known not to be Chinese.
        std::optional<bool> Chinese;
    };
    const Case cases[] = {
        {"zh", GameLanguage::Chinese, true},
        {"zh-CN", GameLanguage::Chinese, true},
        {"zh_TW.UTF-8", GameLanguage::Chinese, true},
        {"ZH-hans", GameLanguage::Chinese, true},
        {"en", GameLanguage::English, false},
        {"en-US", GameLanguage::English, false},
        {"en_GB.UTF-8@euro", GameLanguage::English, false},
        {"fr-FR", std::nullopt, false},
        {"C.UTF-8", std::nullopt, std::nullopt},
        {"POSIX", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GameTexts::FromCode(c.Text), c.Language) << c.Text;
        EXPECT_EQ(GameTexts::IsChineseLocale(c.Text), c.Chinese) << c.Text;
    }
}

// Every character the game may show in either language is in the shipped font subset.
TEST_F(GameTextsTest, TheShippedFontDrawsEveryCharacterOfBothLanguages)
{
    const std::string font = ReadFile(fs::path(QUORLET_ASSETS_DIR) / "fonts/QuorletSans-Subset.otf");
    // An unreadable file arrives here as an empty string, and the font parser must not be given a
    // pointer to no data.
    ASSERT_FALSE(font.empty());
    stbtt_fontinfo info;
    // stb_truetype does not copy the font; info keeps pointing into this buffer, so font has to
    // live until the last glyph lookup.
    const auto* data = reinterpret_cast<const unsigned char*>(font.data());
    ASSERT_TRUE(stbtt_InitFont(&info, data, stbtt_GetFontOffsetForIndex(data, 0)));

    std::vector<std::string> texts;
    for (const TextRow& row : GameTexts::Table)
        for (std::string_view text : row.Texts)
            texts.emplace_back(text);
    ASSERT_TRUE(LevelTexts::Load(ReadFile(fs::path(QUORLET_ASSETS_DIR) / "Texts/LevelTexts.json")));
    for (std::size_t level = 0; level < LevelTexts::Count(); ++level)
        for (GameLanguage language : Both)
        {
            const LevelTexts::Entry& entry = LevelTexts::At(static_cast<int>(level));
            texts.push_back(entry.Name[static_cast<std::size_t>(language)]);
            texts.push_back(entry.Description[static_cast<std::size_t>(language)]);
        }
    // A set reports each missing character once, in code point order, however many texts use it.
    std::set<char32_t> missing;
    // Glyph index 0 is what stb_truetype returns for a character the font lacks. A newline only
    // breaks the line and needs no glyph.
    for (const std::string& text : texts)
        for (char32_t cp : CodePoints(text))
            if (cp != U'\n' && stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) == 0) missing.insert(cp);
    std::ostringstream list;
    for (char32_t cp : missing)
        list << " U+" << std::hex << static_cast<std::uint32_t>(cp);
    EXPECT_TRUE(missing.empty()) << "not in the font (run tools/fonts/make-font-subset.sh):" << list.str();
}

TEST_F(GameTextsTest, TheLevelNamesTableNamesEveryShippedLevelInBothLanguages)
{
    const auto pack = Core::Game::LevelParser::DeserializeLevelPack(
        ReadFile(fs::path(QUORLET_ASSETS_DIR) / "Levels/BeginnerLevels.yaml"));
    ASSERT_TRUE(pack) << pack.Error();
    const auto loaded = LevelTexts::Load(ReadFile(fs::path(QUORLET_ASSETS_DIR) / "Texts/LevelTexts.json"));
    ASSERT_TRUE(loaded) << loaded.Error();
    // Load returns the number of levels it took in. Comparing it with the pack catches entries for
    // levels the pack does not have, which the loop below would never visit.
    EXPECT_EQ(*loaded, pack->Levels().size());
    for (const auto& level : pack->Levels())
    {
        const int n = level.Number();
        // English is the pack's own; Chinese is its translation.
        EXPECT_EQ(LevelTexts::Name(n, level.Name(), GameLanguage::English), level.Name());
        EXPECT_EQ(LevelTexts::Description(n, level.Name(), level.Description(), GameLanguage::English),
                  level.Description());
        const std::string chinese = LevelTexts::Name(n, level.Name(), GameLanguage::Chinese);
        // Name falls back to the pack's own name when the table has no matching entry, so an
        // unequal result proves that a translation was found.
        EXPECT_NE(chinese, level.Name()) << "level " << n << " has no Chinese name";
        EXPECT_NE(LevelTexts::Description(n, level.Name(), level.Description(), GameLanguage::Chinese),
                  level.Description())
            << "level " << n;
    }
    // The game's language decides by default.
    const auto& first = pack->Levels().front();
    // The short overloads take number and name from the level and the language from GameTexts, so
    // the same call changes its answer after SetLanguage.
    EXPECT_EQ(LevelTexts::Name(first), "第一步");
    GameTexts::SetLanguage(GameLanguage::English);
    EXPECT_EQ(LevelTexts::Name(first), "First Steps");
    EXPECT_EQ(LevelTexts::Description(first), first.Description());
}

TEST_F(GameTextsTest, ALevelTheTableDoesNotKnowShowsThePacksOwnName)
{
    ASSERT_TRUE(LevelTexts::Load(
        R"({"levels": [{"level": 1, "en": {"name": "Ring", "description": "Round."},
                                   "zh": {"name": "环", "description": "圆。"}}]})"));
    // The name passed in is compared with the entry's English one. "Ring" matches level 1, so the
    // Chinese text is given; "Square" at the same number does not match and is returned as it is.
    EXPECT_EQ(LevelTexts::Name(1, "Ring"), "环");
    EXPECT_EQ(LevelTexts::Description(1, "Ring", "Round."), "圆。");
    // Another pack, or one reordered: the pack's names stand.
    EXPECT_EQ(LevelTexts::Name(1, "Square"), "Square");
    EXPECT_EQ(LevelTexts::Description(1, "Square", "Four sides."), "Four sides.");
    // Numbers without an entry, be they below the listed one, negative or far beyond it, must fall
    // back as well instead of reaching outside the table.
    EXPECT_EQ(LevelTexts::Name(0, "First"), "First");
    EXPECT_EQ(LevelTexts::Name(-1, "Before"), "Before");
    EXPECT_EQ(LevelTexts::Name(5000, "Far"), "Far");
}

TEST_F(GameTextsTest, ABadLevelNamesTableIsRefusedWithItsReasonAndNamesNothing)
{
    // One byte over the limit, the shortest name that must be refused.
    const std::string longName(LevelTexts::MaxTextBytes + 1, 'a');
    // The level is passed as text and the Chinese part as a whole JSON object, so a case can put
    // in a number out of range or an object with a missing or mistyped field.
    const auto entry = [](const std::string& level, const std::string& zh)
    {
        return R"({"levels": [{"level": )" + level + R"(, "en": {"name": "A", "description": "B"}, "zh": )" +
               zh + "}]}";
    };
    const std::string good = R"({"name": "甲", "description": "乙"})";
    struct Case
    {
        std::string Text;
        // Only a part of the error message, so its wording around this may change.
        std::string Reason;
    };
    const Case cases[] = {
        {"not json", "not JSON"},
        {"[]", "no \"levels\" list"},
        {R"({"levels": {}})", "no \"levels\" list"},
        {R"({"levels": [{"zh": {}}]})", "no level number"},
        {entry("-1", good), "outside"},
        {entry("10000", good), "outside"},
        {entry("0", R"({"name": "甲"})"), "\"description\" is missing"},
        {entry("0", R"({"name": 3, "description": "乙"})"), "\"name\" is missing or not a text"},
        {entry("0", R"({"name": ")" + longName + R"(", "description": "乙"})"), "longer than"},
        {R"({"levels": [{"level": 0, "en": {"name": "A", "description": "B"}}]})", "\"zh\": missing"},
        {R"({"levels": [{"level": 0, "en": {"name": "A", "description": "B"}, "zh": {"name": "甲", "description": "乙"}},
                        {"level": 0, "en": {"name": "A", "description": "B"}, "zh": {"name": "甲", "description": "乙"}}]})",
         "named twice"},
    };
    for (const Case& c : cases)
    {
        // A good table goes in first so that the checks after the bad one mean something: had the
        // old entry survived, Count would be 1 and level 0 would be called 甲 instead of A.
        ASSERT_TRUE(LevelTexts::Load(entry("0", good)));
        const auto loaded = LevelTexts::Load(c.Text);
        EXPECT_FALSE(loaded) << c.Text;
        EXPECT_NE(loaded.Error().find(c.Reason), std::string::npos) << loaded.Error();
        EXPECT_EQ(LevelTexts::Count(), 0u) << c.Text;
        EXPECT_EQ(LevelTexts::Name(0, "A"), "A");
    }
}

TEST_F(GameTextsTest, TheLanguageComesFromTheRunThenTheSwitchThenChinese)
{
    struct Case
    {
        const char* What;
        // Stored, Chosen, Locale and Offered are the inputs; the Language and Offer below are the
        // results expected from them.
        std::optional<std::string> Stored;
        std::optional<GameLanguage> Chosen;
        std::string Locale;
        bool Offered;
        GameLanguage Language;
        bool Offer;
    };
    const Case cases[] = {
        {"fresh, Chinese device", std::nullopt, std::nullopt, "zh-CN", false, GameLanguage::Chinese, false},
        {"fresh, English device", std::nullopt, std::nullopt, "en-US", false, GameLanguage::Chinese, true},
        {"fresh, French device", std::nullopt, std::nullopt, "fr_FR.UTF-8", false, GameLanguage::Chinese,
         true},
        {"fresh, unknown locale", std::nullopt, std::nullopt, "C.UTF-8", false, GameLanguage::Chinese, false},
        {"offered before", std::nullopt, std::nullopt, "en-US", true, GameLanguage::Chinese, false},
        {"switched to English", "en", std::nullopt, "en-US", false, GameLanguage::English, false},
        {"switched back to Chinese", "zh", std::nullopt, "en-US", false, GameLanguage::Chinese, false},
        {"asked for in the run", "zh", GameLanguage::English, "", false, GameLanguage::English, false},
        {"asked for, English device", std::nullopt, GameLanguage::Chinese, "en", false, GameLanguage::Chinese,
         false},
        {"a stored code it does not speak", "xx", std::nullopt, "zh", false, GameLanguage::Chinese, false},
    };
    for (const Case& c : cases)
    {
        // Built anew for each case, so no key written by one case reaches the next.
        engine::Preferences prefs{fs::path()};
        // The keys are written only where the case has them, since an absent key and a stored
        // value are told apart further down.
        if (c.Stored) prefs.SetString(LanguageChoice::PrefsKey, *c.Stored);
        if (c.Offered) prefs.SetInt(LanguageChoice::OfferedKey, 1);
        // Start has to come before TakeOffer, because it weighs the device's locale. With nothing
        // stored or chosen, "en-US" still starts in Chinese but leaves an offer; "C.UTF-8" names
        // no language and leaves none.
        EXPECT_EQ(LanguageChoice::Start(&prefs, c.Chosen, c.Locale), c.Language) << c.What;
        EXPECT_EQ(GameTexts::Language(), c.Language) << c.What;
        EXPECT_EQ(LanguageChoice::TakeOffer(&prefs), c.Offer) << c.What;
        // Offered once at most; the store remembers it; the run's choice is never stored.
        EXPECT_FALSE(LanguageChoice::TakeOffer(&prefs)) << c.What;
        // The condition groups as (Offer || Offered) ? 1 : 0, so the mark is set either by the
        // offer just taken or by the earlier one the case began with.
        EXPECT_EQ(prefs.GetInt(LanguageChoice::OfferedKey, 0), c.Offer || c.Offered ? 1 : 0) << c.What;
        // Start must neither add nor remove the stored language: English asked for in the run
        // leaves no trace, and the unknown "xx" is ignored but stays.
        EXPECT_EQ(prefs.HasKey(LanguageChoice::PrefsKey), c.Stored.has_value()) << c.What;
    }
}

TEST_F(GameTextsTest, TheSwitchStoresTheOtherLanguageAndEndsAPendingOffer)
{
    engine::Preferences prefs{fs::path()};
    LanguageChoice::Start(&prefs, std::nullopt, "en-US");
    // Without a pending offer the check after the first Toggle would pass for nothing.
    ASSERT_TRUE(LanguageChoice::OfferPending());
    EXPECT_EQ(LanguageChoice::Toggle(&prefs), GameLanguage::English);
    EXPECT_EQ(prefs.GetString(LanguageChoice::PrefsKey), "en");
    // The player has found the switch without help, so the offer is gone although it was never
    // taken.
    EXPECT_FALSE(LanguageChoice::TakeOffer(&prefs));
    EXPECT_EQ(LanguageChoice::Toggle(&prefs), GameLanguage::Chinese);
    EXPECT_EQ(prefs.GetString(LanguageChoice::PrefsKey), "zh");
    // The next start keeps the choice.
    EXPECT_EQ(LanguageChoice::Start(&prefs, std::nullopt, "en-US"), GameLanguage::Chinese);
    // The same English device had an offer pending at the first start. Now "zh" is stored, and a
    // choice once made counts even when it equals the default.
    EXPECT_FALSE(LanguageChoice::OfferPending());
}

} // namespace
