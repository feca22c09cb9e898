// The game's sound player and the boards' relays: the music from 32 s in with its fade, the two
// switches kept in the stored preferences (across a restart too), requests dropped while a switch
// is off, and a board whose relay is off kept silent.

#include "ShellScene.h"
#include "engine/log/LogCapture.h"
#include "view/audio/GameAudio.h"
#include "view/audio/GameAudioObject.h"
#include "view/board/GameBoardAudio.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

using shell_test::ShellScene;
using View::Control::GameAudio;
using View::Control::GameBoardAudio;
using View::Control::GameClip;

class GameAudioTest : public ShellScene
{
protected:
    GameAudio& StartAudio()
    {
        auto& audio = *View::Control::CreateGameAudioObject(Scene()).GetComponent<GameAudio>();
        // The player starts its music during this first frame, so stored preferences must be set
        // before StartAudio is called.
        Frame();
        return audio;
    }
    // Looks the voice up again on each call, so the volume read is the present one. It needs an
    // Ambient02 voice to have been started.
    const engine::RecordingAudioBackend::Voice& Music()
    {
        const auto* voice = Recorder().Find(LastVoice("Ambient02"));
        EXPECT_TRUE(voice);
        return *voice;
    }
    engine::VoiceId LastVoice(const std::string& clip)
    {
        const auto voices = Voices(clip);
        // A clip that has not sounded gives NoVoice; otherwise the last entry in the list counts.
        return voices.empty() ? engine::NoVoice : voices.back().Id;
    }
};

TEST_F(GameAudioTest, FirstRunStoresBothSwitchesOnAndFadesTheMusicInFrom32Seconds)
{
    GameAudio& audio = StartAudio();
    // The stored value 0 means on. The fallback of -1 would show if the key had not been written
    // at all.
    EXPECT_EQ(App->Prefs().GetInt("music.status", -1), 0);
    EXPECT_EQ(App->Prefs().GetInt("sfx.status", -1), 0);
    EXPECT_TRUE(audio.MusicEnabled());
    EXPECT_TRUE(audio.SfxEnabled());

    ASSERT_EQ(Voices("Ambient02").size(), 1u);
    EXPECT_TRUE(Music().Loop);
    EXPECT_DOUBLE_EQ(Music().Offset, 32.0);
    EXPECT_EQ(Music().StartVolume, 0.0f);
    // Halfway through the fade the volume must lie strictly between silence and full. The next run
    // brings the total to 3.1 s, by when the fade has ended.
    Run(1.5);
    EXPECT_GT(Music().Volume, 0.05f);
    EXPECT_LT(Music().Volume, 0.15f);
    Run(1.6);
    EXPECT_FLOAT_EQ(Music().Volume, GameAudio::MusicVolume);
    EXPECT_TRUE(Voices("Ambient01").empty()) << "the first track is not played";

    const auto sounds = Events("sound");
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front()["clip"], "Ambient02");
}

TEST_F(GameAudioTest, StoredMusicOffStartsTheTrackMutedAndSwitchingOnRestoresItAtOnce)
{
    // 1 means off, and it is stored before the player exists, so it is read at start-up.
    App->Prefs().SetInt("music.status", 1);
    GameAudio& audio = StartAudio();
    EXPECT_FALSE(audio.MusicEnabled());
    ASSERT_EQ(Voices("Ambient02").size(), 1u) << "the music still starts";
    // Longer than the whole fade-in, so a fade still running would have raised the volume by now.
    Run(3.5);
    EXPECT_EQ(Music().Volume, 0.0f) << "the fade-in was cancelled";

    audio.SetMusicEnabled(true);
    // Checked without running a frame, so the volume must be set within the call itself.
    EXPECT_FLOAT_EQ(Music().Volume, GameAudio::MusicVolume) << "no fade when switched on";
    EXPECT_EQ(App->Prefs().GetInt("music.status"), 0);
    audio.SetMusicEnabled(false);
    EXPECT_EQ(Music().Volume, 0.0f);
    EXPECT_EQ(App->Prefs().GetInt("music.status"), 1);
    audio.SetMusicEnabled(true);
    EXPECT_FLOAT_EQ(Music().Volume, GameAudio::MusicVolume);
    EXPECT_EQ(Voices("Ambient02").size(), 1u) << "one track, muted and unmuted";
    EXPECT_TRUE(Recorder().Find(Music().Id)->StopTime < 0.0) << "still playing";
}

TEST_F(GameAudioTest, SettingTheSameMusicValueKeepsTheFadeRunning)
{
    GameAudio& audio = StartAudio();
    Run(1.0);
    const float early = Music().Volume;
    // The music is already on, so this must change nothing. Were it treated as a real switch, it
    // would cut the fade short. In total 3.5 s pass, enough for the fade to reach full volume.
    audio.SetMusicEnabled(true);
    Run(2.5);
    EXPECT_GT(early, 0.0f);
    EXPECT_FLOAT_EQ(Music().Volume, GameAudio::MusicVolume);
}

TEST_F(GameAudioTest, StoredSoundSwitchReadsOnOnlyForZero)
{
    struct Case
    {
        std::optional<int> Stored;
        bool On;
    };
    // Only 0 or a missing key reads as on. A stored 2 or -1 reads as off and is then written back
    // as 1.
    for (const Case c :
         {Case{std::nullopt, true}, Case{0, true}, Case{1, false}, Case{2, false}, Case{-1, false}})
    {
        SCOPED_TRACE(c.Stored ? std::to_string(*c.Stored) : "absent");
        // Preferences outlive a restart, so each case sets or deletes the key itself; otherwise it
        // would read what the case before it had written.
        Restart();
        if (c.Stored)
            App->Prefs().SetInt("sfx.status", *c.Stored);
        else
            App->Prefs().DeleteKey("sfx.status");
        GameAudio& audio = StartAudio();
        EXPECT_EQ(audio.SfxEnabled(), c.On);
        audio.Play(GameClip::MenuSelect, 0.0f, 0.3f, 0.0f);
        Frame();
        EXPECT_EQ(Voices("MenuSelect").size(), c.On ? 1u : 0u);
        // The fallback of -9 is neither 0 nor 1, so a key that was not written back fails the
        // check.
        EXPECT_EQ(App->Prefs().GetInt("sfx.status", -9), c.On ? 0 : 1) << "written back as 0 or 1";
    }
}

TEST_F(GameAudioTest, EffectsPlayWithTheirDelayAndVolumeAndAreDroppedWhileSoundIsOff)
{
    GameAudio& audio = StartAudio();
    audio.Play(GameClip::GameStart, 0.5f, 0.4f, 0.0f);
    // After 0.25 s the 0.5 s delay is still running; the next run brings the total to 0.6 s, past
    // it.
    Run(0.25);
    EXPECT_TRUE(Voices("GameStart").empty()) << "waiting out its delay";
    Run(0.35);
    ASSERT_EQ(Voices("GameStart").size(), 1u);
    EXPECT_FLOAT_EQ(Voices("GameStart")[0].StartVolume, 0.4f);
    EXPECT_FALSE(Voices("GameStart")[0].Loop);

    audio.SetSfxEnabled(false);
    EXPECT_EQ(App->Prefs().GetInt("sfx.status"), 1);
    audio.Play(GameClip::WinBoard);
    // Sound is back on before any frame runs, so a request that had merely been queued would be
    // heard in the next half second.
    audio.SetSfxEnabled(true);
    Run(0.5);
    EXPECT_TRUE(Voices("WinBoard").empty()) << "dropped, not delayed";

    // The sound switch is on at this point, so the silence comes from the disabled component
    // alone.
    audio.SetEnabled(false);
    audio.Play(GameClip::WinBoard);
    Run(0.1);
    EXPECT_TRUE(Voices("WinBoard").empty()) << "the component is switched off";
}

TEST_F(GameAudioTest, SwitchesAreKeptAcrossARestart)
{
    {
        // The inner block keeps this reference from being used after Restart, when a new player is
        // created under the same name.
        GameAudio& audio = StartAudio();
        audio.SetMusicEnabled(false);
        audio.SetSfxEnabled(false);
    }
    Restart();
    GameAudio& audio = StartAudio();
    EXPECT_FALSE(audio.MusicEnabled());
    EXPECT_FALSE(audio.SfxEnabled());
    Run(3.5);
    EXPECT_EQ(Music().Volume, 0.0f);
    audio.Play(GameClip::MenuSelect);
    Frame();
    EXPECT_TRUE(Voices("MenuSelect").empty());
}

TEST_F(GameAudioTest, AMusicSwitchWithoutAMusicSourceOnlyStoresTheChoice)
{
    // A sound player switched off from the start never starts its music.
    auto& obj = View::Control::CreateGameAudioObject(Scene());
    // StartAudio is not used here, because its frame would start the music. The component is
    // switched off before any frame has run.
    GameAudio& audio = *obj.GetComponent<GameAudio>();
    audio.SetEnabled(false);
    Run(0.1);
    EXPECT_FALSE(audio.MusicSource());
    audio.SetMusicEnabled(false);
    EXPECT_EQ(App->Prefs().GetInt("music.status"), 1);
    audio.SetMusicEnabled(true);
    // Switching on stores the choice but does not start the missing track, as the next check
    // shows.
    EXPECT_EQ(App->Prefs().GetInt("music.status"), 0);
    EXPECT_TRUE(Voices("Ambient02").empty());
}

TEST_F(GameAudioTest, AClipMissingFromTheTableIsAnErrorLoggedOnce)
{
    GameAudio& audio = StartAudio();
    // Cuts the table to ten entries, which leaves ArcMoveLow without one; the value 40 used below
    // lies outside it as well.
    audio.SfxClips.resize(10);
    // Listening starts after the player is up, so only messages from the Play calls are counted.
    engine::LogCapture log;
    audio.Play(GameClip::ArcMoveLow);
    audio.Play(GameClip::ArcMoveLow);
    audio.Play(static_cast<GameClip>(40));
    Frame();
    EXPECT_TRUE(Voices("ArcMoveLow").empty());
    // Three requests but two errors: the repeated ArcMoveLow is reported once, and the unknown
    // value gets its own report.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

TEST_F(GameAudioTest, ABoardWhoseRelayIsOffStaysSilentWhileTheListStillSounds)
{
    // The player is made before the boards, so the relays have one to find.
    GameAudio& audio = StartAudio();
    auto& boardA = Create("Puzzle 0");
    auto& relayA = boardA.AddComponent<GameBoardAudio>();
    auto& boardB = Create("Puzzle 1");
    auto& relayB = boardB.AddComponent<GameBoardAudio>();
    relayB.SetEnabled(false);
    EXPECT_EQ(relayA.Audio(), &audio);

    relayA.Play(GameClip::NodeEnter, 0.0f, 1.0f, 0.0f);
    relayB.Play(GameClip::NodeLeave, 0.0f, 1.0f, 0.0f);
    // Goes to the player directly, past both relays, so the disabled board has no effect on it.
    audio.Play(GameClip::LevelEnable);
    Frame();
    EXPECT_EQ(Voices("NodeEnter").size(), 1u);
    EXPECT_TRUE(Voices("NodeLeave").empty());
    EXPECT_EQ(Voices("LevelEnable").size(), 1u);

    audio.SetSfxEnabled(false);
    relayA.Play(GameClip::NodeEnter);
    Frame();
    // The single voice is the one from before the switch; the second request added none.
    EXPECT_EQ(Voices("NodeEnter").size(), 1u) << "the relay goes through the sound switch";
}

TEST_F(GameAudioTest, ARelayWithoutASoundPlayerDoesNothing)
{
    auto& board = Create("Puzzle 0");
    auto& relay = board.AddComponent<GameBoardAudio>();
    EXPECT_FALSE(relay.Audio());
    // With no player in the scene the request is simply ignored, and no voice of any clip is
    // started.
    relay.Play(GameClip::NodeEnter);
    Frame();
    EXPECT_TRUE(Recorder().Voices().empty());
}

} // namespace
