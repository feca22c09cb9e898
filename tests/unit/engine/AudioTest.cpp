// Audio sources on the recording backend (what was played, when, how loud), and the sounds the
// game synthesises at start.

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

// A mono clip of the given length at 1000 samples per second, so 0.5 s gives 500 samples. The
// tests look at its name and length; the sine only fills it with something other than silence.
std::shared_ptr<const engine::AudioClip> Tone(const std::string& name, double seconds)
{
    const int rate = 1000;
    // The cast drops any fraction of a sample. The lengths used here (0.5, 1.0 and 64.0 s) come
    // out whole, which lets the tests expect exact end times.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(1000.0 * std::sin(static_cast<double>(i)));
    return std::make_shared<engine::AudioClip>(name, rate, 1, std::move(samples));
}

struct AudioFixture : ::testing::Test
{
    // Borrowed: the backend belongs to Audio after SetUp, so this pointer must not be used once
    // Audio has been reset.
    engine::RecordingAudioBackend* Recorder = nullptr;
    std::unique_ptr<engine::AudioSystem> Audio;

    void SetUp() override
    {
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        // The pointer has to be taken before the move below, which leaves `backend` null.
        Recorder = backend.get();
        Audio = std::make_unique<engine::AudioSystem>(std::move(backend));
    }

    // Frames of 1/50 s up to `seconds`.
    void RunTo(double seconds)
    {
        // Update takes the absolute time, so each pass asks for 0.02 s more than now. The 1e-9
        // keeps rounding in the summed steps from adding a frame: 0.28 is reached after 14 frames,
        // not 15. A time already passed runs no frame.
        while (Audio->Now() + 1e-9 < seconds)
            Audio->Update(Audio->Now() + 0.02);
    }
};

TEST_F(AudioFixture, OneShotsPlayNowOrAfterTheirDelayAndEndByThemselves)
{
    const auto win = Tone("WinBoard", 1.0);
    const auto enter = Tone("NodeEnter", 0.5);
    // The arguments after the clip are volume, delay, loop and the start time inside the clip.
    auto now = Audio->PlayClip(win, 1.0f, 0.0, false, 0.0);
    auto later = Audio->PlayClip(enter, 0.3f, 0.3, false, 0.0);

    ASSERT_EQ(Recorder->Voices().size(), 1u) << "no delay: the voice starts in the same call";
    EXPECT_EQ(Recorder->Voices()[0].Clip, "WinBoard");
    EXPECT_TRUE(later->IsPlaying()) << "waiting counts as playing";

    // 0.28 s is the last frame before the 0.3 s delay is up, so there must still be one voice; the
    // very next frame starts the second.
    RunTo(0.28);
    EXPECT_EQ(Recorder->Voices().size(), 1u);
    RunTo(0.30);
    ASSERT_EQ(Recorder->Voices().size(), 2u);
    const auto& v = Recorder->Voices()[1];
    EXPECT_EQ(v.Clip, "NodeEnter");
    EXPECT_NEAR(v.StartTime, 0.30, 1e-9);
    EXPECT_FLOAT_EQ(v.StartVolume, 0.3f);
    EXPECT_FALSE(v.Loop);

    // The first clip started at 0 and lasts 1.0 s. The second started at 0.30 and lasts 0.5 s, so
    // it was over at 0.80.
    RunTo(1.0);
    EXPECT_FALSE(now->IsPlaying()) << "a one-shot ends with its clip";
    EXPECT_NEAR(Recorder->Voices()[0].StopTime, 1.0, 1e-9);
    RunTo(0.8 + 0.02);
    EXPECT_FALSE(later->IsPlaying());
    // The count falls to zero although `now` and `later` still hold their sources: a handle kept
    // by the caller does not keep a source active.
    EXPECT_EQ(Audio->ActiveSources(), 0u) << "finished one-shots are released";
}

TEST_F(AudioFixture, LoopingMusicFromAStartTimeWithAFadeAndMute)
{
    const auto music = Tone("Ambient02", 64.0);
    auto source = Audio->PlayClip(music, 0.0f, 0.0, true, 32.0);
    ASSERT_EQ(Recorder->Voices().size(), 1u);
    EXPECT_TRUE(Recorder->Voices()[0].Loop);
    EXPECT_DOUBLE_EQ(Recorder->Voices()[0].Offset, 32.0);
    // A fade in ten steps of 0.1 s, from 0.02 up to 0.2. Each step sets a new volume, and the
    // recorder must count one change for each.
    for (int i = 1; i <= 10; ++i)
    {
        source->SetVolume(0.02f * static_cast<float>(i));
        Audio->Update(0.1 * i);
    }
    EXPECT_FLOAT_EQ(Recorder->Voices()[0].Volume, 0.2f);
    EXPECT_EQ(Recorder->Voices()[0].VolumeChanges, 10);
    // Started at 32 s and played for 1 s.
    EXPECT_NEAR(source->Time(), 33.0, 1e-9);

    // About 1950 frames of 0.02 s add up their rounding errors, hence the wider tolerance on the
    // time below.
    RunTo(40.0);
    EXPECT_TRUE(source->IsPlaying()) << "looping music goes on past the clip's end";
    EXPECT_NEAR(source->Time(), 8.0, 1e-6) << "32 s in, then 40 s later: 72 s, wrapped round 64";
    source->SetVolume(0.0f);
    EXPECT_TRUE(Recorder->IsPlaying(Recorder->Voices()[0].Id)) << "muted music keeps playing";
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    // No frame ran since RunTo(40.0), so the stop is recorded at the time the clock already
    // showed.
    EXPECT_NEAR(Recorder->Voices()[0].StopTime, 40.0, 1e-9);
}

TEST_F(AudioFixture, StartTimesAreKeptInsideTheClip)
{
    const auto clip = Tone("Click", 1.0);
    // A looping start time wraps round the clip: 2.25 s in a 1 s clip is 0.25 s.
    Audio->PlayClip(clip, 1.0f, 0.0, true, 2.25);
    // A one-shot is limited to the clip's ends instead of wrapping: 5.0 becomes 1.0, and the -3.0
    // below becomes 0.0.
    Audio->PlayClip(clip, 1.0f, 0.0, false, 5.0);
    Audio->PlayClip(clip, 2.0f, 0.0, false, -3.0);
    ASSERT_EQ(Recorder->Voices().size(), 3u);
    EXPECT_DOUBLE_EQ(Recorder->Voices()[0].Offset, 0.25);
    EXPECT_DOUBLE_EQ(Recorder->Voices()[1].Offset, 1.0);
    EXPECT_DOUBLE_EQ(Recorder->Voices()[2].Offset, 0.0);
    EXPECT_FLOAT_EQ(Recorder->Voices()[2].StartVolume, 1.0f) << "volume is clamped to 0..1";
    // One frame is enough to release the one-shot that had nothing left to play; the looping
    // source and the one started at 0 remain.
    Audio->Update(0.02);
    EXPECT_EQ(Audio->ActiveSources(), 2u) << "the one-shot started at its end is over at once";
}

TEST_F(AudioFixture, StopBeforeTheDelayPlaysNothingAndNullClipsAreHarmless)
{
    auto source = Audio->PlayClip(Tone("GameStart", 1.0), 0.4f, 1.1, false, 0.0);
    RunTo(0.5);
    source->Stop();
    // Runs well past 1.1 s, when the clip would have been due, to show that Stop cancelled the
    // waiting start and did not merely put it off.
    RunTo(2.0);
    EXPECT_TRUE(Recorder->Voices().empty());

    // A null clip still gives a source that can be called, so callers need no check of their own
    // before using the handle.
    auto none = Audio->PlayClip(nullptr, 1.0f, 0.0, false, 0.0);
    EXPECT_FALSE(none->IsPlaying());
    none->Play();
    EXPECT_TRUE(Recorder->Voices().empty());
}

TEST_F(AudioFixture, ListenerAndSourcesOutlivingTheSystem)
{
    std::vector<std::string> started;
    // The listener runs inside PlayClip for a sound without delay, so `started` is filled by the
    // next statement. std::to_string writes six decimals, hence "0.000000" for the delay.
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

// The fundamental of a clip's first notes, from the autocorrelation of 40 ms after the attack:
// the shortest lag whose correlation comes within 10 % of the best (so octaves below do not win).
double Pitch(const engine::AudioClip& clip)
{
    const auto& s = clip.Samples();
    const auto rate = static_cast<std::size_t>(clip.SampleRate());
    // At 48000 Hz, for example, the window starts at sample 960 (20 ms in) and is 1920 samples
    // long, and the lags run from 16 to 320, which covers pitches from 3000 down to 150 Hz.
    const std::size_t begin = rate / 50;
    const std::size_t length = rate / 25;
    const std::size_t minLag = rate / 3000;
    const std::size_t maxLag = rate / 150;
    std::vector<double> r(maxLag + 1, 0.0);
    double best = 0.0;
    for (std::size_t lag = minLag; lag <= maxLag; ++lag)
    {
        // The second condition keeps s[i + lag] inside the clip; a short clip simply sums fewer
        // products.
        for (std::size_t i = begin; i < begin + length && i + lag < s.size(); ++i)
            r[lag] += static_cast<double>(s[i]) * static_cast<double>(s[i + lag]);
        best = std::max(best, r[lag]);
    }
    // The first and last lags are left out because a peak is judged against both neighbours. Lags
    // are whole samples, so the result is stepped: at 48000 Hz, lag 100 gives 480 Hz and lag 101
    // about 475 Hz.
    for (std::size_t lag = minLag + 1; lag < maxLag; ++lag)
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1])
            return static_cast<double>(rate) / static_cast<double>(lag);
    return 0.0;
}

TEST(SynthesisedSounds, EighteenEffectsAndTwoTracks)
{
    const auto effects = engine::SoundSynth::AllEffects();
    const auto music = engine::SoundSynth::AllMusic();
    ASSERT_EQ(effects.size(), 18u);
    ASSERT_EQ(music.size(), 2u);

    std::set<std::string> names;
    for (std::size_t i = 0; i < effects.size(); ++i)
    {
        const engine::AudioClip& clip = *effects[i];
        SCOPED_TRACE(clip.Name());
        // The position in AllEffects must match EffectNames, since the sounds are also fetched by
        // index.
        EXPECT_EQ(clip.Name(), engine::SoundSynth::EffectNames[i]);
        names.insert(clip.Name());
        EXPECT_GT(clip.Length(), 0.05);
        EXPECT_LT(clip.Length(), 2.5) << "effects are short";
        EXPECT_LT(clip.Peak(), 0.99) << "no clipping";
        EXPECT_GT(clip.Peak(), 0.5);
        EXPECT_GT(clip.Rms(), 0.03) << "not silent";
        // Centred on zero (an offset would thump), with short fades at both ends: no click at
        // the start or the end.
        double mean = 0.0;
        // Dividing by 32768 brings the samples to -1..1, so the limit below is 1 % of full scale.
        for (const std::int16_t v : clip.Samples())
            mean += v / 32768.0;
        EXPECT_LT(std::abs(mean / static_cast<double>(clip.Samples().size())), 0.01);
        EXPECT_LT(std::abs(clip.Samples().front()), 200);
        EXPECT_LT(std::abs(clip.Samples().back()), 200);
    }
    // The set drops duplicates, so 18 entries mean that no two effects share a name.
    EXPECT_EQ(names.size(), 18u);

    EXPECT_EQ(music[0]->Name(), "Ambient01");
    EXPECT_EQ(music[1]->Name(), "Ambient02");
    EXPECT_GE(music[1]->Length(), 64.0) << "the game starts it 32 s in";
    EXPECT_GE(music[0]->Length(), 32.0);
    for (const auto& track : music)
    {
        SCOPED_TRACE(track->Name());
        EXPECT_LT(track->Peak(), 0.99);
        EXPECT_GT(track->Rms(), 0.05);
        // It loops without a jump: from the last sample to the first is no bigger a step than
        // the track takes anywhere else.
        const auto& s = track->Samples();
        // The limit comes from the track itself: the biggest step between neighbouring samples.
        // The seam from last to first may not exceed it.
        int largestStep = 0;
        for (std::size_t i = 1; i < s.size(); ++i)
            largestStep =
                std::max(largestStep, std::abs(static_cast<int>(s[i]) - static_cast<int>(s[i - 1])));
        EXPECT_LE(std::abs(static_cast<int>(s.back()) - static_cast<int>(s.front())), largestStep);
    }
    // The same sounds every run.
    EXPECT_EQ(engine::SoundSynth::Effect(7)->Samples(), effects[7]->Samples());
    // Valid effect indices are 0 to 17. An index past the end or below zero gives an empty result.
    EXPECT_FALSE(engine::SoundSynth::Effect(18));
    EXPECT_FALSE(engine::SoundSynth::Music(-1));
}

TEST(SynthesisedSounds, LongerArcsSoundLower)
{
    struct Trio
    {
        // Indices that work for both Effect and EffectNames.
        int High, Mid, Low;
    };
    // MovePush*, MovePull*, ArcMove*: indices of the High, Mid and Low variants.
    for (const Trio t : {Trio{4, 7, 9}, Trio{5, 6, 8}, Trio{10, 16, 17}})
    {
        const double high = Pitch(*engine::SoundSynth::Effect(t.High));
        const double mid = Pitch(*engine::SoundSynth::Effect(t.Mid));
        const double low = Pitch(*engine::SoundSynth::Effect(t.Low));
        // Both comparisons are strict, so two variants with the same measured pitch fail. The
        // message names the variant that should have been the higher of the pair.
        EXPECT_GT(high, mid) << engine::SoundSynth::EffectNames[static_cast<std::size_t>(t.High)];
        EXPECT_GT(mid, low) << engine::SoundSynth::EffectNames[static_cast<std::size_t>(t.Mid)];
    }
}

} // namespace
