// End to end at the device: the hit sound through SDL's disk audio driver, found in the output
// file at the gain of the chosen level, and silence once the hit-sound limit has cut it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "repeater/sound/DefaultSounds.h"
#include "repeater/sound/RepeaterSounds.h"
#include "repeater/sound/SdlAudioDevice.h"
#include "repeater/sound/WaveFile.h"
#include "tests/support/SoundTestSupport.h"

namespace vek::test {
namespace {

// Passes everything to the real device and counts the frames it hands over, so the test
// can wait for output and tell which frames of the file came after a given moment.
class CountingDevice final : public AudioDevice, private AudioRenderer {
public:
    explicit CountingDevice(AudioDevice& inner) : inner_(inner) {}

    std::optional<AudioFormat> Open(const AudioFormat& wanted, AudioRenderer& renderer) override {
        renderer_ = &renderer;
        return inner_.Open(wanted, *this);
    }
    void Close() override { inner_.Close(); }

    long Frames() const { return frames_.load(); }
    // Waits (on the output, not on a delay) until `count` more frames than `from` went out.
    bool WaitPast(long from, long count) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Frames() < from + count) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::yield();
        }
        return true;
    }

private:
    void Render(float* interleaved, int frames, int channels) noexcept override {
        renderer_->Render(interleaved, frames, channels);
        frames_ += frames;
    }

    AudioDevice& inner_;
    AudioRenderer* renderer_ = nullptr;
    std::atomic<long> frames_{0};
};

TEST(DiskOutput, TheHitSoundComesOutAtItsLevelAndStopsAtTheLimit) {
    TempFolder folder;
    ASSERT_TRUE(WriteDefaultSounds(folder.Path()));
    const auto output = folder.Path() / "output.raw";
    const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    const ScopedEnv file("SDL_DISKAUDIOFILE", output.string());

    SdlAudioDevice sdl;
    CountingDevice device(sdl);
    long playedAt = 0;
    long stoppedAt = 0;
    AudioFormat format;
    const int level = 7;
    {
        SoundSlotTable sound(device);
        ASSERT_TRUE(sound.SoundInit()) << "SDL's disk audio driver is missing";
        format = *sound.DeviceFormat();
        ManualClock clock;
        RepeaterSounds sounds(sound, clock, FolderOf(folder));
        sounds.LoadEventSounds();
        sounds.SetAllVolumes(level);
        ASSERT_TRUE(device.WaitPast(0, format.BufferFrames * 4));

        playedAt = device.Frames();
        sounds.PlayEventSound(kHitSound);
        sounds.HitSoundLimitAfterTouch();
        ASSERT_TRUE(device.WaitPast(playedAt, format.Rate / 4));
        clock.Advance(RepeaterSounds::kHitSoundLimitMs);
        stoppedAt = device.Frames();
        ASSERT_TRUE(device.WaitPast(stoppedAt, format.Rate / 4));
        sdl.Close();
    }

    std::ifstream in(output, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<float> out(bytes.size() / sizeof(float));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
    const auto channels = static_cast<std::size_t>(format.Channels);
    ASSERT_GE(out.size(), static_cast<std::size_t>(stoppedAt) * channels);

    const auto first = std::find_if(out.begin(), out.end(), [](float v) { return v != 0.0f; });
    ASSERT_NE(first, out.end()) << "the hit sound never came out";
    const auto firstFrame = static_cast<long>(first - out.begin()) / static_cast<long>(channels);
    EXPECT_GE(firstFrame, playedAt);
    EXPECT_EQ((first - out.begin()) % static_cast<long>(channels), 0) << "a frame begins with it";

    // The buzzer is non-silent from its first sample, so its start lines up exactly.
    const auto buzz = DecodeWaveFile(FolderOf(folder) + "buzz1.wav", format);
    ASSERT_TRUE(buzz);
    const float gain = std::pow(10.0f, AttenuationOfLevel(level) / 2000.0f);
    const std::size_t compared = static_cast<std::size_t>(format.Rate / 10) * channels;
    for (std::size_t i = 0; i < compared; ++i) {
        ASSERT_NEAR(first[static_cast<long>(i)], (*buzz)[i] * gain, 1e-5) << "sample " << i;
    }

    // The limit's stop reaches the next buffer at the latest; after that, silence to the end.
    const std::size_t quietFrom =
        static_cast<std::size_t>(stoppedAt + 2L * format.BufferFrames) * channels;
    ASSERT_LT(quietFrom, out.size());
    EXPECT_TRUE(std::all_of(out.begin() + static_cast<long>(quietFrom), out.end(),
                            [](float v) { return v == 0.0f; }));
    const std::size_t before = static_cast<std::size_t>(stoppedAt - format.BufferFrames) * channels;
    EXPECT_TRUE(std::any_of(out.begin() + static_cast<long>(before - compared),
                            out.begin() + static_cast<long>(before),
                            [](float v) { return v != 0.0f; }))
        << "still sounding just before the limit";
}

}  // namespace
}  // namespace vek::test
