// Audio sources on the recording backend (what was played, when, how loud), and the building
// blocks of synthesised sounds.

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

namespace
{

std::shared_ptr<const engine::AudioClip> Tone(const std::string& name, double seconds)
{
    const int rate = 1000;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(1000.0 * std::sin(static_cast<double>(i)));
    return std::make_shared<engine::AudioClip>(name, rate, 1, std::move(samples));
}

struct AudioFixture : ::testing::Test
{
    engine::RecordingAudioBackend* Recorder = nullptr;
    std::unique_ptr<engine::AudioSystem> Audio;

    void SetUp() override
    {
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        Recorder = backend.get();
        Audio = std::make_unique<engine::AudioSystem>(std::move(backend));
    }

    // Frames of 1/50 s up to `seconds`.
    void RunTo(double seconds)
    {
        while (Audio->Now() + 1e-9 < seconds)
            Audio->Update(Audio->Now() + 0.02);
    }
};

TEST_F(AudioFixture, OneShotsPlayNowOrAfterTheirDelayAndEndByThemselves)
{
    const auto win = Tone("WinBoard", 1.0);
    const auto enter = Tone("NodeEnter", 0.5);
    auto now = Audio->PlayClip(win, 1.0f, 0.0, false, 0.0);
    auto later = Audio->PlayClip(enter, 0.3f, 0.3, false, 0.0);

    ASSERT_EQ(Recorder->Voices().size(), 1u) << "no delay: the voice starts in the same call";
    EXPECT_EQ(Recorder->Voices()[0].Clip, "WinBoard");
    EXPECT_TRUE(later->IsPlaying()) << "waiting counts as playing";

    RunTo(0.28);
    EXPECT_EQ(Recorder->Voices().size(), 1u);
    RunTo(0.30);
    ASSERT_EQ(Recorder->Voices().size(), 2u);
    const auto& v = Recorder->Voices()[1];
    EXPECT_EQ(v.Clip, "NodeEnter");
    EXPECT_NEAR(v.StartTime, 0.30, 1e-9);
    EXPECT_FLOAT_EQ(v.StartVolume, 0.3f);
    EXPECT_FALSE(v.Loop);

    RunTo(1.0);
    EXPECT_FALSE(now->IsPlaying()) << "a one-shot ends with its clip";
    EXPECT_NEAR(Recorder->Voices()[0].StopTime, 1.0, 1e-9);
    RunTo(0.8 + 0.02);
    EXPECT_FALSE(later->IsPlaying());
    EXPECT_EQ(Audio->ActiveSources(), 0u) << "finished one-shots are released";
}

TEST_F(AudioFixture, LoopingMusicFromAStartTimeWithAFadeAndMute)
{
    const auto music = Tone("Ambient02", 64.0);
    auto source = Audio->PlayClip(music, 0.0f, 0.0, true, 32.0);
    ASSERT_EQ(Recorder->Voices().size(), 1u);
    EXPECT_TRUE(Recorder->Voices()[0].Loop);
    EXPECT_DOUBLE_EQ(Recorder->Voices()[0].Offset, 32.0);
    for (int i = 1; i <= 10; ++i)
    {
        source->SetVolume(0.02f * static_cast<float>(i));
        Audio->Update(0.1 * i);
    }
    EXPECT_FLOAT_EQ(Recorder->Voices()[0].Volume, 0.2f);
    EXPECT_EQ(Recorder->Voices()[0].VolumeChanges, 10);
    EXPECT_NEAR(source->Time(), 33.0, 1e-9);

    RunTo(40.0);
    EXPECT_TRUE(source->IsPlaying()) << "looping music goes on past the clip's end";
    EXPECT_NEAR(source->Time(), 8.0, 1e-6) << "32 s in, then 40 s later: 72 s, wrapped round 64";
    source->SetVolume(0.0f);
    EXPECT_TRUE(Recorder->IsPlaying(Recorder->Voices()[0].Id)) << "muted music keeps playing";
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_NEAR(Recorder->Voices()[0].StopTime, 40.0, 1e-9);
}

TEST_F(AudioFixture, StartTimesAreKeptInsideTheClip)
{
    const auto clip = Tone("Click", 1.0);
    Audio->PlayClip(clip, 1.0f, 0.0, true, 2.25);
    Audio->PlayClip(clip, 1.0f, 0.0, false, 5.0);
    Audio->PlayClip(clip, 2.0f, 0.0, false, -3.0);
    ASSERT_EQ(Recorder->Voices().size(), 3u);
    EXPECT_DOUBLE_EQ(Recorder->Voices()[0].Offset, 0.25);
    EXPECT_DOUBLE_EQ(Recorder->Voices()[1].Offset, 1.0);
    EXPECT_DOUBLE_EQ(Recorder->Voices()[2].Offset, 0.0);
    EXPECT_FLOAT_EQ(Recorder->Voices()[2].StartVolume, 1.0f) << "volume is clamped to 0..1";
    Audio->Update(0.02);
    EXPECT_EQ(Audio->ActiveSources(), 2u) << "the one-shot started at its end is over at once";
}

TEST_F(AudioFixture, StopBeforeTheDelayPlaysNothingAndNullClipsAreHarmless)
{
    auto source = Audio->PlayClip(Tone("GameStart", 1.0), 0.4f, 1.1, false, 0.0);
    RunTo(0.5);
    source->Stop();
    RunTo(2.0);
    EXPECT_TRUE(Recorder->Voices().empty());

    auto none = Audio->PlayClip(nullptr, 1.0f, 0.0, false, 0.0);
    EXPECT_FALSE(none->IsPlaying());
    none->Play();
    EXPECT_TRUE(Recorder->Voices().empty());
}

TEST_F(AudioFixture, ListenerAndSourcesOutlivingTheSystem)
{
    std::vector<std::string> started;
    Audio->SetStartListener([&](const engine::AudioSource& s, const engine::VoiceStart& v)
                            { started.push_back(v.Clip->Name() + "@" + std::to_string(s.Delay)); });
    auto held = Audio->PlayClip(Tone("LevelEnable", 1.0), 1.0f, 0.0, false, 0.0);
    EXPECT_EQ(started, std::vector<std::string>{"LevelEnable@0.000000"});
    Audio.reset();
    EXPECT_FALSE(held->IsPlaying());
    held->Play(); // the system is gone: nothing happens, nothing breaks
    held->SetVolume(0.5f);
    EXPECT_FALSE(held->IsPlaying());
}

// The engine's synthesis blocks: a note lands on its pitch, Finish normalises to the peak asked
// for with fades at both ends, a looping buffer folds a tail that runs past its end back onto
// its start, and noise is the same on every run.
TEST(SoundSynth, BlocksMakeNormalisedClipsAndLoopsWrap)
{
    EXPECT_NEAR(engine::SoundSynth::Note(9), 440.0, 1e-3);

    engine::SoundSynth::Buffer b(8000, 0.5);
    engine::SoundSynth::AddPartial(b, 0.0, 440.0, 1.0, 0.01, 0.1, 0.5);
    const auto clip = engine::SoundSynth::Finish("tone", b, 0.5, true);
    EXPECT_EQ(clip->Name(), "tone");
    EXPECT_EQ(clip->SampleRate(), 8000);
    EXPECT_NEAR(clip->Peak(), 0.5, 0.01);
    EXPECT_EQ(clip->Samples().front(), 0);
    EXPECT_EQ(clip->Samples().back(), 0);

    const auto loudestOfFirst = [](const engine::SoundSynth::Buffer& buffer, std::size_t n)
    {
        float most = 0.0f;
        for (std::size_t i = 0; i < n; ++i)
            most = std::max(most, std::abs(buffer.Data[i]));
        return most;
    };
    engine::SoundSynth::Buffer loop(8000, 0.5, true);
    engine::SoundSynth::AddPartial(loop, 0.4, 440.0, 1.0, 0.01, 0.5, 0.3);
    EXPECT_GT(loudestOfFirst(loop, 800), 0.1f) << "the tail past the end is heard at the start";
    engine::SoundSynth::Buffer once(8000, 0.5);
    engine::SoundSynth::AddPartial(once, 0.4, 440.0, 1.0, 0.01, 0.5, 0.3);
    EXPECT_EQ(loudestOfFirst(once, 800), 0.0f);

    engine::SoundSynth::Noise n1(7), n2(7);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(n1.Next(), n2.Next());
}

} // namespace
