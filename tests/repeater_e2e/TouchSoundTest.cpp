// A touch from the scoring-machine stand-in heard end to end: over the loopback link, through
// the board and the event sounds, out of SDL's disk audio driver into a file. Its own test
// program, since the driver is chosen through the environment.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "repeater/sound/SdlAudioDevice.h"
#include "repeater/sound/WaveFile.h"
#include "tests/support/ComposedRepeater.h"
#include "tests/support/LampTestSupport.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/SoundTestSupport.h"
#include "tests/support/WaitUntil.h"

namespace vek::e2e {
namespace {

using namespace std::chrono_literals;
using testing::WaitUntil;

constexpr int kLevel = 7;
constexpr int kAttenuationOfLevel7 = -1500;  // hundredths of a decibel
constexpr int kHitSoundCode = 1;

// The disk driver writes float frames as it plays them, in real time.
class DiskOutput {
public:
    DiskOutput(std::filesystem::path file, int channels)
        : file_(std::move(file)), frameBytes_(static_cast<long>(sizeof(float)) * channels) {}

    // Frames in the file so far; the driver may hold a few more in its write buffer.
    long Frames() const {
        std::error_code ec;
        const auto bytes = std::filesystem::file_size(file_, ec);
        return ec ? 0 : static_cast<long>(bytes) / frameBytes_;
    }
    bool WaitFor(long frames) const {
        return WaitUntil([&] { return Frames() >= frames; }, 20000);
    }
    std::vector<float> Samples() const {
        std::ifstream in(file_, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        std::vector<float> out(bytes.size() / sizeof(float));
        std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
        return out;
    }

private:
    std::filesystem::path file_;
    long frameBytes_;
};

TEST(TouchSoundEndToEnd, AHitFromTheScoringMachineSoundsAtTheLevelAndStopsAtTheLimit) {
    TestApp();
    test::TempFolder folder;
    const auto outputFile = folder.Path() / "output.raw";
    const test::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    const test::ScopedEnv file("SDL_DISKAUDIOFILE", outputFile.string());

    SdlAudioDevice sdl;
    test::FakeFtdiBus noUsbBoxes;
    test::RecordingParallelPort parallel;
    FixedSerialPortCatalogue noSerialPorts({});
    StandIn stand;
    ASSERT_TRUE(stand.Listening());
    auto repeater = std::make_unique<ComposedRepeater>(
        folder.Path().string(), RepeaterEnds{sdl, noUsbBoxes, parallel, noSerialPorts},
        stand.Ports());
    ASSERT_TRUE(repeater->Start(kLevel));
    ASSERT_EQ(sdl.DriverName(), "disk") << "SDL's disk audio driver is missing";
    const AudioFormat format = *repeater->sound.DeviceFormat();
    repeater->sounds.SetLimitHitSounds(true);

    repeater->ChooseStrip(stand.Strip());
    stand.Announce();
    ASSERT_TRUE(WaitUntil([&] { return stand.greeted == 1; }));

    const DiskOutput output(outputFile, format.Channels);
    ASSERT_TRUE(output.WaitFor(4L * format.BufferFrames));
    const long sentAtFrame = output.Frames();
    const auto sentAt = std::chrono::steady_clock::now();
    stand.Send(Touch(LampFlags::LeftValid, kHitSoundCode));
    ASSERT_TRUE(WaitUntil([&] { return repeater->LeftLampLit(); }));
    EXPECT_TRUE(repeater->sounds.HitSoundTimerEnabled());

    // The limit's timer runs on the real clock: it fires 2 s after the touch was applied.
    ASSERT_TRUE(WaitUntil([&] { return !repeater->sounds.HitSoundTimerEnabled(); }, 10000));
    EXPECT_GE(std::chrono::steady_clock::now() - sentAt, 2000ms);
    // The stop reaches the next buffer; the driver may still hold two in its write buffer.
    const long quietFromFrame = output.Frames() + 8L * format.BufferFrames;
    ASSERT_TRUE(output.WaitFor(quietFromFrame + format.Rate / 4));
    repeater.reset();
    sdl.Close();

    const std::vector<float> out = output.Samples();
    const auto channels = static_cast<long>(format.Channels);
    const auto first = std::find_if(out.begin(), out.end(), [](float v) { return v != 0.0f; });
    ASSERT_NE(first, out.end()) << "the hit sound never came out";
    const long firstFrame = (first - out.begin()) / channels;
    EXPECT_GE(firstFrame, sentAtFrame);
    EXPECT_EQ((first - out.begin()) % channels, 0) << "a frame begins with it";

    // The buzzer sounds from its first sample, so the output lines up with it exactly.
    const auto buzz = DecodeWaveFile(
        DataFolders::Under(folder.Path().string()).SoundsFolder + "buzz1.wav", format);
    ASSERT_TRUE(buzz);
    const float gain = std::pow(10.0f, kAttenuationOfLevel7 / 2000.0f);
    const long compared = format.Rate / 10 * channels;
    ASSERT_GE(out.end() - first, compared);
    for (long i = 0; i < compared; ++i) {
        ASSERT_NEAR(first[i], (*buzz)[static_cast<std::size_t>(i)] * gain, 1e-5) << "sample " << i;
    }

    // Cut well before the buzzer's own end, after more than a second of it, and silence from
    // the limit on.
    const auto last = std::find_if(out.rbegin(), out.rend(), [](float v) { return v != 0.0f; });
    const long heardFrames = (out.rend() - last) / channels - firstFrame;
    const auto buzzFrames = static_cast<long>(buzz->size()) / channels;
    EXPECT_LT(heardFrames, buzzFrames - format.Rate / 10);
    EXPECT_GT(heardFrames, format.Rate);
    ASSERT_GT(static_cast<long>(out.size()), quietFromFrame * channels);
    EXPECT_TRUE(std::all_of(out.begin() + quietFromFrame * channels, out.end(),
                            [](float v) { return v == 0.0f; }));
}

}  // namespace
}  // namespace vek::e2e
