// The OpenAL backend on OpenAL Soft's wave-file driver: what the game plays ends up in a WAV
// file, so the test hears it without a sound card. Each test runs in its own process (ctest),
// and OpenAL Soft reads its configuration once, at the first device opened.
#include "platform/openal/OpenAlAudioBackend.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>
#include <unistd.h>

using platform::openal::OpenAlAudioBackend;

namespace
{

// A mono 16-bit sine at 22050 Hz. Its peak of 12000 stays well under 32767, so a single voice at
// volume 1 cannot clip. The sample count is truncated: 0.25 s gives 5512 samples.
std::shared_ptr<const engine::AudioClip> Tone(double seconds, double hz)
{
    const int rate = 22050;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(
            12000.0 * std::sin(2.0 * 3.14159265 * hz * static_cast<double>(i) / rate));
    return std::make_shared<engine::AudioClip>("tone", rate, 1, std::move(samples));
}

// Both variables and the file they point to must be in place before a test calls Open, since the
// configuration is read once; that is why they are set here and not in the tests.
class WaveDevice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.emplace("quorlet-openal-");
        dir = folder->Path();
        wav = dir / "out.wav";
        const auto conf = dir / "alsoft.conf";
        // The unnamed stream is closed at the end of this statement, so the configuration is
        // complete on disk before a device is opened.
        std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=" << wav.string() << "\n";
        ::setenv("ALSOFT_CONF", conf.c_str(), 1);
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
    }
    void TearDown() override { folder.reset(); }

    // Peak absolute sample of the 16-bit data after the 44-byte header.
    int WavPeak() const
    {
        std::ifstream in(wav, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int peak = 0;
        // A missing file leaves bytes empty, so the loop is skipped and the peak is 0. The bound i
        // + 1 drops an odd last byte instead of reading past the end.
        for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
        {
            const auto lo = static_cast<unsigned char>(bytes[i]);
            const auto hi = static_cast<unsigned char>(bytes[i + 1]);
            // Samples are little-endian: bytes 0x18 0xFC join to 0xFC18, which as a signed 16-bit
            // value is -1000.
            const auto s = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | hi << 8));
            // Widened to int before abs, so -32768 becomes 32768 instead of overflowing 16 bits.
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        return peak;
    }

    std::optional<TestSupport::TempFolder> folder;
    std::filesystem::path dir, wav;
};

TEST_F(WaveDevice, PlaysAClipStopsItAndReleasesItsSource)
{
    {
        // The backend lives only in this inner block: it must be gone before WavPeak reads the
        // file it has been writing.
        auto opened = OpenAlAudioBackend::Open();
        ASSERT_TRUE(opened) << opened.Error();
        auto backend = std::move(*opened);
        EXPECT_EQ(backend->Name(), "openal");

        const auto clip = Tone(0.25, 440.0);
        const engine::VoiceId id = backend->Start({clip, 0.8f, false, 0.0, 0.0});
        EXPECT_NE(id, engine::NoVoice);
        EXPECT_TRUE(backend->IsPlaying(id));
        EXPECT_EQ(backend->ActiveVoices(), 1u);

        // The wave driver mixes in real time: let the clip play out.
        std::this_thread::sleep_for(std::chrono::milliseconds(450));
        // The clip lasts 0.25 s, so the 450 ms wait leaves 200 ms of slack for a slow machine.
        backend->Update(0.45);
        EXPECT_FALSE(backend->IsPlaying(id));
        EXPECT_EQ(backend->ActiveVoices(), 0u);

        const engine::VoiceId music = backend->Start({clip, 1.0f, true, 10.0, 0.5}); // offset wraps
        EXPECT_TRUE(backend->IsPlaying(music));
        backend->SetVolume(music, 0.3f);
        backend->Stop(music);
        EXPECT_FALSE(backend->IsPlaying(music));
        backend->Stop(music); // twice is harmless
        backend->Stop(12345);
    }
    // At volume 0.8 the first voice peaks at 12000 * 0.8 = 9600 before mixing. The limit of 4000
    // leaves room for what mixing and resampling take off, while silence still fails.
    EXPECT_GT(WavPeak(), 4000) << "the tone should have reached the device";
}

TEST_F(WaveDevice, NewVoicesTakeTheOldestOneShotWhenAllSourcesAreBusy)
{
    auto opened = OpenAlAudioBackend::Open();
    ASSERT_TRUE(opened) << opened.Error();
    auto backend = std::move(*opened);
    // Two seconds is far longer than the loop below should take, so a one-shot that is no longer
    // playing has lost its source and has not simply ended.
    const auto clip = Tone(2.0, 220.0);
    const engine::VoiceId music = backend->Start({clip, 1.0f, true, 0.0, 0.0});
    engine::VoiceId first = engine::NoVoice, last = engine::NoVoice;
    // With the music holding one source, at most MaxSources - 1 one-shots fit, so at least six of
    // these starts must take a source from an earlier one-shot.
    for (int i = 0; i < OpenAlAudioBackend::MaxSources + 5; ++i)
    {
        last = backend->Start({clip, 0.1f, false, 0.0, 0.0});
        if (i == 0) first = last;
    }
    EXPECT_LE(backend->ActiveVoices(), static_cast<std::size_t>(OpenAlAudioBackend::MaxSources));
    EXPECT_TRUE(backend->IsPlaying(music)) << "looping music keeps its source";
    EXPECT_TRUE(backend->IsPlaying(last));
    EXPECT_FALSE(backend->IsPlaying(first));

    // Forgetting a clip that still plays keeps its buffer until the voices end.
    backend->Forget(*clip);
    EXPECT_TRUE(backend->IsPlaying(music));
    // The one-shots are still playing when the backend goes out of scope, so its destruction with
    // live voices is exercised too.
    backend->Stop(music);
}

TEST_F(WaveDevice, APausedVoiceKeepsItsSourceAndItsPlaceAndGoesOnAfterThePause)
{
    auto opened = OpenAlAudioBackend::Open();
    ASSERT_TRUE(opened) << opened.Error();
    auto backend = std::move(*opened);
    const auto clip = Tone(0.3, 330.0);
    const engine::VoiceId shot = backend->Start({clip, 1.0f, false, 0.0, 0.0});
    backend->SetPaused(true);
    // Longer than the clip: a voice that kept playing would have ended by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(450));
    // Update runs while the voice is paused: taking every source that is not playing for a
    // finished one would release it here.
    backend->Update(0.45);
    EXPECT_TRUE(backend->IsPlaying(shot)) << "held, not finished";
    EXPECT_EQ(backend->ActiveVoices(), 1u) << "a paused source is not handed back";
    const engine::VoiceId during = backend->Start({clip, 1.0f, false, 0.0, 0.0});
    EXPECT_TRUE(backend->IsPlaying(during)) << "a sound started in the pause waits with the others";

    backend->SetPaused(false);
    EXPECT_TRUE(backend->IsPlaying(shot));
    std::this_thread::sleep_for(std::chrono::milliseconds(450));
    // The argument counts both waits, 0.45 + 0.45, not just the last one. One wait is enough for
    // both clips, as they play side by side and neither has more than 0.3 s left.
    backend->Update(0.9);
    EXPECT_FALSE(backend->IsPlaying(shot)) << "played on to its end after the pause";
    EXPECT_FALSE(backend->IsPlaying(during));
    EXPECT_EQ(backend->ActiveVoices(), 0u);
}

TEST_F(WaveDevice, OddClipsGetIdsButNoSound)
{
    auto opened = OpenAlAudioBackend::Open();
    ASSERT_TRUE(opened) << opened.Error();
    auto backend = std::move(*opened);
    using Clip = std::shared_ptr<const engine::AudioClip>;
    // No samples at all, a channel count beyond mono and stereo (600 samples make 100 frames of
    // six), and a null pointer.
    const Clip clips[] = {
        std::make_shared<engine::AudioClip>("empty", 22050, 1, std::vector<std::int16_t>{}),
        std::make_shared<engine::AudioClip>("six channels", 22050, 6, std::vector<std::int16_t>(600)),
        Clip{},
    };
    for (const Clip& clip : clips)
    {
        const engine::VoiceId id = backend->Start({clip, 1.0f, false, 0.0, 0.0});
        EXPECT_NE(id, engine::NoVoice);
        EXPECT_FALSE(backend->IsPlaying(id));
    }
    EXPECT_EQ(backend->ActiveVoices(), 0u);
}

TEST(OpenAlDevice, MissingDeviceGivesOneLineAndNoBackend)
{
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    // The null driver needs no sound hardware, so the result hangs on the device name alone.
    const auto backend = OpenAlAudioBackend::Open("no such sound device");
    ASSERT_FALSE(backend);
    EXPECT_NE(backend.Error().find("without sound"), std::string::npos);
    EXPECT_EQ(backend.Error().find('\n'), std::string::npos);
}

} // namespace
