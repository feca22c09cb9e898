// The game's language as a player meets it, on the headless runner: the tips, the captions and
// the settings panel speak the language of the run (Chinese by default, English with --lang en),
// the settings switch changes every label at once and is kept for the next start, a device
// that speaks another language is offered the switch once, and the saved pack and the
// analytics values are the same in either language.

#include "engine/Engine.h"
#include "engine/input/ScriptProbe.h"
#include "engine/render/TextLabel.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/GameScene.h"
#include "infra/texts/GameTexts.h"
#include "platform/headless/HeadlessRunner.h"
#include "support/GameSceneRun.h"
#include "support/TempFolder.h"
#include "view/hud/WinMoment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using nlohmann::json;
using platform::headless::HeadlessRunner;
using platform::headless::InputScript;
using TestSupport::TempFolder;

std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One headless run of the game scene on a data folder that outlives it; the labels and the
// event log are kept, the scene is not.
class LanguageRun : public TestSupport::GameSceneRun
{
public:
    explicit LanguageRun(fs::path data) : GameSceneRun(std::move(data)) {}
    ~LanguageRun() { GameTexts::SetLanguage(GameLanguage::Chinese); }

    void Run(const std::string& script, std::optional<GameLanguage> language = std::nullopt,
             const std::string& deviceLocale = "")
    {
        _labels.clear();
        GameSceneRun::Run(
            script, {.Level = 0, .Language = language, .DeviceLocale = deviceLocale}, {},
            [this](HeadlessRunner& runner)
            {
                // The labels as the run left them, before the scene goes.
                for (const engine::TextLabel* label :
                     runner.GetRuntime().GetEngine().GetScene().FindObjectsOfType<engine::TextLabel>())
                    _labels.insert(label->Text);
            });
        if (!_runner) return;
        const auto& entries = _runner->GetRuntime().App().Events().Entries();
        _events.assign(entries.begin(), entries.end());
        _runner.reset();
    }

    std::vector<json> Events(const std::string& type) const
    {
        std::vector<json> out;
        for (const json& e : _events)
            if (e["type"] == type) out.push_back(e);
        return out;
    }
    std::vector<std::string> Tips() const
    {
        std::vector<std::string> out;
        for (const json& e : Events("tip"))
            out.push_back(e["text"].get<std::string>());
        return out;
    }
    // Every label of an active object when the run ended.
    bool Shows(std::string_view text) const { return _labels.contains(std::string(text)); }
    std::string Labels() const { return json(_labels).dump(); }

private:
    std::set<std::string> _labels;
    std::vector<json> _events;
};

// The stored language switch, from the preferences file.
std::string StoredLanguage(const fs::path& data)
{
    const json prefs = json::parse(ReadFile(data / "prefs.json"), nullptr, false);
    return prefs.is_object() && prefs.contains("language") ? prefs["language"].get<std::string>() : "";
}

// Level 0 won (its tutorial's pull and push), a restart of level 1 (a tip of the restarts left),
// then the list and its settings panel.
const std::string WinRestartSettings = "wait-idle\n"
                                       "swipe-node 2 0 Right\n"
                                       "wait-idle\n"
                                       "swipe-node 2 0 Right\n"
                                       "wait-idle\n"
                                       "tap-object RestartLevel\n"
                                       "wait-idle\n"
                                       "tap-object LevelSelect\n"
                                       "wait-idle\n"
                                       "tap-object Settings\n"
                                       "wait-idle\n";

TEST(LanguageScene, TipsCaptionsAndSettingsSpeakTheRunsLanguageAndNothingSavedDependsOnIt)
{
    TempFolder dir;
    struct Case
    {
        std::optional<GameLanguage> Asked;
        GameLanguage Shown;
    };
    const Case cases[] = {{std::nullopt, GameLanguage::Chinese},
                          {GameLanguage::English, GameLanguage::English}};
    std::vector<std::string> saved;
    std::vector<std::string> analytics;
    for (const Case& c : cases)
    {
        const std::string code(GameTexts::Code(c.Shown));
        SCOPED_TRACE(code);
        LanguageRun run(dir.Path() / code);
        run.Run(WinRestartSettings, c.Asked);
        EXPECT_TRUE(run.Events("error").empty()) << json(run.Events("error")).dump();
        ASSERT_EQ(run.Events("win").size(), 1u);
        EXPECT_EQ(run.Tips(), std::vector<std::string>{
                                  GameTexts::Format(GameTexts::Get(TextId::RestartsLeft, c.Shown), "1")});
        for (const std::string& text : {GameTexts::Format(GameTexts::Get(TextId::LevelCaption, c.Shown), "2"),
                                        std::string(GameTexts::Get(TextId::SettingsLanguage, c.Shown)),
                                        std::string(GameTexts::Get(TextId::LanguageName, c.Shown)),
                                        std::string(GameTexts::Get(TextId::KeysHelp, c.Shown))})
            EXPECT_TRUE(run.Shows(text)) << text << " not among " << run.Labels();

        saved.push_back(ReadFile(run.Data() / "SavedLevels.yaml"));
        std::string values;
        for (const json& e : run.Events("analytics"))
            values += e.dump() + "\n";
        analytics.push_back(values);
    }
    // The pack keeps its own names, whatever the language.
    EXPECT_NE(saved[0].find("name: \"First Steps\""), std::string::npos) << saved[0].substr(0, 300);
    EXPECT_EQ(saved[0], saved[1]);
    EXPECT_NE(analytics[0].find("First Steps"), std::string::npos) << analytics[0];
    EXPECT_EQ(analytics[0], analytics[1]);
}

TEST(LanguageScene, TheSwitchChangesEveryLabelAtOnceAndTheNextStartKeepsIt)
{
    TempFolder dir;
    LanguageRun first(dir.Path() / "data");
    first.Run("wait-idle\ntap-object LevelSelect\nwait-idle\ntap-object Settings\nwait-idle\n"
              "tap-object LanguageToggle\nwait-idle\ntap-object CloseSettings\nwait-idle\n");
    EXPECT_TRUE(first.Events("error").empty()) << json(first.Events("error")).dump();
    for (std::string_view text : {std::string_view("Level 1"), std::string_view("Level 2"),
                                  GameTexts::Get(TextId::SettingsLanguage, GameLanguage::English),
                                  GameTexts::Get(TextId::LanguageName, GameLanguage::English)})
        EXPECT_TRUE(first.Shows(text)) << text << " not among " << first.Labels();
    // The panel's other captions, the list's hints (back once the panel is closed) and the move
    // counter follow at once too.
    for (TextId id : {TextId::SettingsTitle, TextId::SettingsMusic, TextId::SettingsSfx,
                      TextId::SettingsHighContrast, TextId::SettingsReducedMotion, TextId::SettingsHaptics,
                      TextId::KeysHelp, TextId::TapToOpen, TextId::BackToPlay, TextId::MovesLabel})
    {
        EXPECT_TRUE(first.Shows(GameTexts::Get(id, GameLanguage::English)))
            << GameTexts::Get(id, GameLanguage::English) << " not among " << first.Labels();
        EXPECT_FALSE(first.Shows(GameTexts::Get(id, GameLanguage::Chinese)))
            << GameTexts::Get(id, GameLanguage::Chinese) << " still among " << first.Labels();
    }
    EXPECT_FALSE(first.Shows("第 1 关")) << first.Labels();
    EXPECT_EQ(StoredLanguage(first.Data()), "en");

    LanguageRun second(dir.Path() / "data");
    second.Run("wait-idle\ntap-object RestartLevel\nwait-idle\n");
    EXPECT_EQ(second.Tips(), std::vector<std::string>{"Restarts left: 1"});
    // A run that asks for Chinese speaks Chinese and leaves the stored choice alone.
    LanguageRun third(dir.Path() / "data");
    third.Run("wait-idle\n", GameLanguage::Chinese);
    EXPECT_TRUE(third.Shows("第 1 关")) << third.Labels();
    EXPECT_FALSE(third.Shows("Level 1")) << third.Labels();
    EXPECT_EQ(StoredLanguage(third.Data()), "en");
}

TEST(LanguageScene, ADeviceInAnotherLanguageIsOfferedTheSwitchOnceInEnglish)
{
    TempFolder dir;
    const std::string offer(GameTexts::Get(TextId::LanguageOffer, GameLanguage::English));
    struct Case
    {
        const char* Locale;
        std::size_t FirstStart;
    };
    const Case cases[] = {{"en-US", 1}, {"fr_FR.UTF-8", 1}, {"zh-CN", 0}, {"", 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Locale);
        const fs::path data = dir.Path() / (std::string("device-") + c.Locale);
        for (int start = 0; start < 2; ++start)
        {
            LanguageRun run(data);
            run.Run("wait-idle\nwait 1\n", std::nullopt, c.Locale);
            const std::vector<std::string> tips = run.Tips();
            EXPECT_EQ(static_cast<std::size_t>(std::count(tips.begin(), tips.end(), offer)),
                      start == 0 ? c.FirstStart : 0u)
                << "start " << start << ": " << json(tips).dump();
            // The game itself stays in Chinese until the player switches.
            EXPECT_TRUE(run.Shows("第 1 关")) << run.Labels();
        }
    }
}

// The browser's news that a new version waits for the next start, arriving as level 0 is won:
// the game says it once, in its own language, when the win has been played out and its card is
// gone, not over it.
TEST(LanguageScene, TheNewVersionNoticeWaitsForTheWinToBePlayedOutAndIsShownOnce)
{
    TempFolder dir;
    for (const GameLanguage language : {GameLanguage::Chinese, GameLanguage::English})
    {
        const std::string code(GameTexts::Code(language));
        SCOPED_TRACE(code);
        engine::RunOptions options;
        options.RunMode = engine::RunOptions::Mode::Headless;
        options.DataDir = dir.Path() / code;
        options.AssetsDir = fs::path(QUORLET_TEST_ASSETS_DIR);
        const auto script =
            InputScript::Parse("wait-idle\nswipe-node 2 0 Right\nwait-idle\nswipe-node 2 0 Right\n"
                               "wait 0.5\nwait-idle\nwait 4\nwait-idle\n");
        ASSERT_TRUE(script) << script.Error();
        const std::string words(GameTexts::Get(TextId::UpdateReady, language));
        struct Seen
        {
            bool Posted = false;
            bool BusyWhenPosted = false;
            int FramesSincePost = 0;
            int Tips = 0;
            bool OverTheCard = false;
            bool Idle = false;
        } seen;
        HeadlessRunner runner(options);
        ASSERT_TRUE(runner.Start(
            [&](engine::Engine& e)
            {
                app::game::BuildGameScene(e, {.Level = 0, .Language = language});
                e.AddHook(engine::FramePhase::EndOfFrame,
                          [&seen, &e, &words]
                          {
                              engine::Application& app = engine::Application::Current();
                              int tips = 0;
                              bool won = false;
                              for (const json& entry : app.Events().Entries())
                              {
                                  won = won || entry["type"] == "win";
                                  tips += entry["type"] == "tip" && entry["text"] == words;
                              }
                              if (seen.Posted) ++seen.FramesSincePost;
                              if (tips > seen.Tips && seen.Tips == 0)
                              {
                                  const auto* card = View::Control::WinMoment::Find(e.GetScene());
                                  seen.OverTheCard = card != nullptr && card->Shown();
                                  seen.Idle = engine::ScriptProbe::IsIdle();
                                  // The same news again (a second tab, the page asking twice).
                                  app.PostNotice(engine::Application::UpdateReadyNotice,
                                                 engine::Application::UpdateReadyText);
                              }
                              seen.Tips = tips;
                              if (won && !seen.Posted)
                              {
                                  seen.Posted = true;
                                  seen.BusyWhenPosted = !engine::ScriptProbe::IsIdle();
                                  app.PostNotice(engine::Application::UpdateReadyNotice,
                                                 engine::Application::UpdateReadyText);
                              }
                          });
            },
            *script));
        runner.Run();
        const auto& entries = runner.GetRuntime().App().Events().Entries();
        const std::size_t wins = static_cast<std::size_t>(
            std::count_if(entries.begin(), entries.end(), [](const json& e) { return e["type"] == "win"; }));
        runner.Finish();
        ASSERT_EQ(wins, 1u);
        ASSERT_TRUE(seen.Posted);
        EXPECT_TRUE(seen.BusyWhenPosted) << "posted while the win plays";
        EXPECT_EQ(seen.Tips, 1) << "shown once, in the game's words";
        EXPECT_FALSE(seen.OverTheCard);
        EXPECT_TRUE(seen.Idle);
    }
}

} // namespace
