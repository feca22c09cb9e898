// The game's synthesised sounds: the clip table's 18 effects and two music tracks, named after
// their clips, clean at both ends, the loops seamless, and the pitch falling with the arc's length.

#include "engine/runtime/Resources.h"
#include "view/audio/GameSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace
{

using View::Control::GameClip;
using View::Control::GameClipName;
using View::Control::GameSounds;
using View::Control::MusicClip;

// The fundamental of a clip's first notes, from the autocorrelation of 40 ms after the attack:
// the shortest lag whose correlation comes within 10 % of the best (so octaves below do not win).
double Pitch(const engine::AudioClip& clip)
{
    const auto& s = clip.Samples();
    const auto rate = static_cast<std::size_t>(clip.SampleRate());
    const std::size_t begin = rate / 50;
    const std::size_t length = rate / 25;
    const std::size_t minLag = rate / 3000;
    const std::size_t maxLag = rate / 150;
    std::vector<double> r(maxLag + 1, 0.0);
    double best = 0.0;
    for (std::size_t lag = minLag; lag <= maxLag; ++lag)
    {
        for (std::size_t i = begin; i < begin + length && i + lag < s.size(); ++i)
            r[lag] += static_cast<double>(s[i]) * static_cast<double>(s[i + lag]);
        best = std::max(best, r[lag]);
    }
    for (std::size_t lag = minLag + 1; lag < maxLag; ++lag)
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1])
            return static_cast<double>(rate) / static_cast<double>(lag);
    return 0.0;
}

TEST(GameSounds, EighteenEffectsAndTwoTracksNamedAfterTheirClips)
{
    const auto& effects = GameSounds::Effects();
    const auto& music = GameSounds::Music();
    ASSERT_EQ(effects.size(), 18u);
    ASSERT_EQ(music.size(), 2u);

    std::set<std::string> names;
    for (std::size_t i = 0; i < effects.size(); ++i)
    {
        const engine::AudioClip& clip = *effects[i];
        SCOPED_TRACE(clip.Name());
        EXPECT_EQ(clip.Name(), GameClipName(static_cast<GameClip>(i)));
        names.insert(clip.Name());
        EXPECT_GT(clip.Length(), 0.05);
        EXPECT_LT(clip.Length(), 2.5) << "effects are short";
        EXPECT_LT(clip.Peak(), 0.99) << "no clipping";
        EXPECT_GT(clip.Peak(), 0.5);
        EXPECT_GT(clip.Rms(), 0.03) << "not silent";
        // Centred on zero (an offset would thump), with short fades at both ends: no click at
        // the start or the end.
        double mean = 0.0;
        for (const std::int16_t v : clip.Samples())
            mean += v / 32768.0;
        EXPECT_LT(std::abs(mean / static_cast<double>(clip.Samples().size())), 0.01);
        EXPECT_LT(std::abs(clip.Samples().front()), 200);
        EXPECT_LT(std::abs(clip.Samples().back()), 200);
    }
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
        int largestStep = 0;
        for (std::size_t i = 1; i < s.size(); ++i)
            largestStep =
                std::max(largestStep, std::abs(static_cast<int>(s[i]) - static_cast<int>(s[i - 1])));
        EXPECT_LE(std::abs(static_cast<int>(s.back()) - static_cast<int>(s.front())), largestStep);
    }
    // The same sounds every run.
    EXPECT_EQ(GameSounds::MakeEffect(GameClip::MovePushMid)->Samples(), effects[7]->Samples());
    EXPECT_EQ(GameSounds::Effect(GameClip::MovePushMid), effects[7]) << "one shared set";
    EXPECT_FALSE(GameSounds::Effect(static_cast<GameClip>(18)));
    EXPECT_FALSE(GameSounds::Music(static_cast<MusicClip>(-1)));
}

// Without a worker (the browser build, or a process that never asked for one) the set is made
// a piece a call: the effects first, then the tracks, the same clips as made in one go. Run on
// its own (as ctest runs each test) no worker exists yet; after a test that started one, the
// calls do nothing and the set comes from the worker instead.
TEST(GameSounds, PieceByPieceWithoutAWorker)
{
    int calls = 0;
    for (; calls < 200 && !GameSounds::ReadyMusic(); ++calls)
    {
        GameSounds::MakeSome();
        if (GameSounds::ReadyMusic() == nullptr && calls < View::Control::GameClipCount - 1 &&
            GameSounds::ReadyEffects() != nullptr)
            ADD_FAILURE() << "the effects were done after only " << calls + 1 << " pieces";
    }
    EXPECT_LT(calls, 200) << "the pieces never finished the set";
    const auto& music = GameSounds::Music();
    EXPECT_EQ(GameSounds::MakeMusic(MusicClip::Ambient01)->Samples(), music[0]->Samples());
    EXPECT_EQ(GameSounds::MakeEffect(GameClip::ArcMoveLow)->Samples(), GameSounds::Effects()[17]->Samples());
}

// The set is made on a worker, the tracks a piece at a time: what the player hears is the same
// as a track made in one go, and asking for the set while the worker runs waits for it.
TEST(GameSounds, TheSetMadeOnTheWorkerIsTheSetMadeInOneGo)
{
    GameSounds::Prepare();
    GameSounds::Prepare(); // a second call starts nothing more
    const auto& music = GameSounds::Music();
    ASSERT_TRUE(GameSounds::ReadyEffects());
    ASSERT_TRUE(GameSounds::ReadyMusic());
    EXPECT_EQ(GameSounds::ReadyMusic(), &music);
    EXPECT_EQ(GameSounds::MakeMusic(MusicClip::Ambient02)->Samples(), music[1]->Samples());
    EXPECT_EQ(GameSounds::MakeEffect(GameClip::GameStart)->Samples(),
              (*GameSounds::ReadyEffects())[0]->Samples());
    GameSounds::MakeSome(); // nothing left to make
}

TEST(GameSounds, LongerArcsSoundLower)
{
    struct Trio
    {
        GameClip High, Mid, Low;
    };
    for (const Trio t : {Trio{GameClip::MovePushHigh, GameClip::MovePushMid, GameClip::MovePushLow},
                         Trio{GameClip::MovePullHigh, GameClip::MovePullMid, GameClip::MovePullLow},
                         Trio{GameClip::ArcMoveHigh, GameClip::ArcMoveMid, GameClip::ArcMoveLow}})
    {
        const double high = Pitch(*GameSounds::Effect(t.High));
        const double mid = Pitch(*GameSounds::Effect(t.Mid));
        const double low = Pitch(*GameSounds::Effect(t.Low));
        EXPECT_GT(high, mid) << GameClipName(t.High);
        EXPECT_GT(mid, low) << GameClipName(t.Mid);
    }
}

TEST(GameSounds, ResourcesByClipName)
{
    engine::Resources resources("");
    GameSounds::RegisterResources(resources);
    EXPECT_EQ(resources.LoadClip("Audio/InvalidRotate"), GameSounds::Effect(GameClip::InvalidRotate));
    EXPECT_EQ(resources.LoadClip("Audio/Ambient02"), GameSounds::Music(MusicClip::Ambient02));
    EXPECT_FALSE(resources.LoadClip("Audio/Beep"));
    EXPECT_FALSE(resources.LoadClip("InvalidRotate"));
}

} // namespace
