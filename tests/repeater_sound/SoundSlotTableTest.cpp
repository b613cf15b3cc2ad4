// The slot table: slot rules, play as rewind and start, stop, volume, mixing, wave decoding,
// and running silent without a sound device.
#include <gtest/gtest.h>

#include <cmath>

#include "repeater/sound/SdlAudioDevice.h"
#include "repeater/sound/SoundSlotTable.h"
#include "repeater/sound/WaveFile.h"
#include "tests/support/SoundTestSupport.h"

namespace vek::test {
namespace {

constexpr int kRampFrames = 1000;

std::string StateOf(const SoundSlotTable& sound, int slot) {
    return std::string(
        SoundSlotStateText(sound.SoundTable().at(static_cast<std::size_t>(slot)).state));
}

// The left channel of interleaved stereo.
std::vector<float> Left(const std::vector<float>& stereo) {
    std::vector<float> left;
    for (std::size_t i = 0; i < stereo.size(); i += 2) left.push_back(stereo[i]);
    return left;
}

class SoundSlotTableTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sound.SoundInit());
        ramp = folder.Write("ramp.wav", RampWave(kRampFrames, 0.5f)).string();
    }
    // Where a ramp sample came from: its position in the sound, counted from 0.
    static int RampIndex(float sample) {
        return static_cast<int>(std::lround(sample / 0.5f * kRampFrames)) - 1;
    }

    TempFolder folder;
    PulledAudioDevice device;
    SoundSlotTable sound{device};
    std::string ramp;
};

TEST_F(SoundSlotTableTest, SlotsAreTakenLowestFirstAndTheTableOnlyGrows) {
    ASSERT_EQ(sound.SoundTable().size(), 1u);
    EXPECT_TRUE(sound.SoundTable()[0].free);
    EXPECT_EQ(StateOf(sound, 0), "empty");

    EXPECT_EQ(sound.SoundLoad(ramp), 0);
    EXPECT_EQ(sound.SoundLoad(ramp), 1);
    // A file that cannot be loaded still takes its slot, which stays silent.
    const int missing = sound.SoundLoad((folder.Path() / "missing.wav").string());
    EXPECT_EQ(missing, 2);
    EXPECT_EQ(sound.SoundTable().size(), 3u);

    const SoundSlot& slot = sound.SoundTable()[1];
    EXPECT_FALSE(slot.free);
    EXPECT_EQ(StateOf(sound, 1), "Stopped");
    EXPECT_TRUE(slot.volumeControl && slot.fromFile);
    EXPECT_FALSE(slot.frequencyControl || slot.panControl || slot.looping || slot.notify ||
                 slot.fromResource);
    EXPECT_EQ(slot.fileName, ramp);
    EXPECT_NE(slot.buffer, nullptr);
    EXPECT_EQ(sound.SoundTable()[2].buffer, nullptr);

    sound.SoundPlay(1);
    EXPECT_EQ(StateOf(sound, 1), "playing");
    sound.SoundStop(1);
    EXPECT_EQ(StateOf(sound, 1), "stopped");
    sound.SoundPlay(missing);
    EXPECT_EQ(StateOf(sound, missing), "playing");
    EXPECT_EQ(device.Pull(64), std::vector<float>(128, 0.0f));

    // Slots that do not exist or are free are left alone.
    for (const int nowhere : {-1, 3, 1000}) {
        sound.SoundPlay(nowhere);
        sound.SoundStop(nowhere);
        sound.SoundSetVolume(nowhere, 0);
    }
    EXPECT_EQ(sound.SoundTable().size(), 3u);
}

TEST_F(SoundSlotTableTest, PlayRewindsAndStartsAndOneSlotNeverPlaysTwice) {
    const int slot = sound.SoundLoad(ramp);
    EXPECT_EQ(device.Pull(8), std::vector<float>(16, 0.0f)) << "nothing before play";

    sound.SoundPlay(slot);
    const auto stereo = device.Pull(100);
    EXPECT_EQ(stereo[198], stereo[199]) << "a mono file sounds on both channels";
    auto out = Left(stereo);
    EXPECT_EQ(RampIndex(out[0]), 0);
    EXPECT_EQ(RampIndex(out[99]), 99);

    // Playing again restarts the sound from the beginning instead of adding a second copy.
    sound.SoundPlay(slot);
    out = Left(device.Pull(100));
    EXPECT_EQ(RampIndex(out[0]), 0);
    EXPECT_EQ(RampIndex(out[50]), 50);

    sound.SoundStop(slot);
    EXPECT_EQ(device.Pull(100), std::vector<float>(200, 0.0f));
    sound.SoundPlay(slot);
    EXPECT_EQ(RampIndex(Left(device.Pull(1))[0]), 0) << "stop rewinds";

    // The sound ends by itself and the rest of the buffer is silence.
    out = Left(device.Pull(kRampFrames + 50));
    EXPECT_EQ(RampIndex(out[kRampFrames - 2]), kRampFrames - 1);
    EXPECT_EQ(out[kRampFrames - 1], 0.0f);
}

TEST_F(SoundSlotTableTest, AttenuationScalesTheSlotAndOtherSlotsMixIn) {
    const std::string flat =
        folder.Write("flat.wav", PcmWave(std::vector<float>(500, 0.5f), 48000, 1, 16)).string();
    const int a = sound.SoundLoad(flat);
    const int b = sound.SoundLoad(flat);
    const float level = 16383.0f / 32768.0f;  // 0.5 as 16 bits hold it

    struct Case {
        int attenuation;
        float gain;
    };
    for (const Case c :
         {Case{0, 1.0f}, Case{-600, 0.50119f}, Case{-2000, 0.1f}, Case{-5000, 0.0031623f},
          Case{-10000, 0.0f}, Case{-12000, 0.0f}, Case{300, 1.0f}}) {
        sound.SoundSetVolume(a, c.attenuation);
        sound.SoundPlay(a);
        EXPECT_NEAR(device.Pull(1)[0], level * c.gain, 1e-5) << c.attenuation;
    }

    // Two slots add up; the sum is kept within full scale.
    sound.SoundSetVolume(a, 0);
    sound.SoundSetVolume(b, -600);
    sound.SoundPlay(a);
    sound.SoundPlay(b);
    EXPECT_NEAR(device.Pull(1)[0], level * 1.50119f, 1e-4);
    sound.SoundSetVolume(b, 0);
    const std::string loud =
        folder.Write("loud.wav", PcmWave(std::vector<float>(500, 0.9f), 48000, 1, 16)).string();
    const int c = sound.SoundLoad(loud);
    sound.SoundPlay(c);
    EXPECT_FLOAT_EQ(device.Pull(1)[0], 1.0f);
}

TEST(WaveFile, DecodesPcmLayoutsIntoTheDeviceFormat) {
    TempFolder folder;
    const AudioFormat device{.Rate = 48000, .Channels = 2, .BufferFrames = 256};
    // 8-bit stereo at 24000 Hz: left +0.5, right -0.5, doubled in rate.
    std::vector<float> stereo;
    for (int i = 0; i < 2400; ++i) stereo.insert(stereo.end(), {0.5f, -0.5f});
    const auto decoded =
        DecodeWaveFile(folder.Write("s8.wav", PcmWave(stereo, 24000, 2, 8)).string(), device);
    ASSERT_TRUE(decoded);
    EXPECT_NEAR(static_cast<double>(decoded->size()), 4800.0 * 2, 2 * 64);
    EXPECT_EQ(decoded->size() % 2, 0u);
    const std::size_t middle = decoded->size() / 2 & ~std::size_t{1};
    EXPECT_NEAR((*decoded)[middle], 0.5f, 0.02f);
    EXPECT_NEAR((*decoded)[middle + 1], -0.5f, 0.02f);

    // 16-bit mono at 44100 Hz into mono 48000.
    const auto mono = DecodeWaveFile(
        folder.Write("m16.wav", PcmWave(std::vector<float>(44100, 0.25f), 44100, 1, 16)).string(),
        {.Rate = 48000, .Channels = 1, .BufferFrames = 256});
    ASSERT_TRUE(mono);
    EXPECT_NEAR(static_cast<double>(mono->size()), 48000.0, 64);
    EXPECT_NEAR((*mono)[24000], 0.25f, 0.01f);
}

TEST(WaveFile, DamagedFilesLoadNothing) {
    TempFolder folder;
    const std::string good = PcmWave(std::vector<float>(100, 0.5f), 48000, 1, 16);
    const std::vector<std::pair<std::string, std::string>> files{
        {"empty", ""},
        {"text", "not a wave file at all"},
        {"header cut", good.substr(0, 30)},
        {"no data chunk", good.substr(0, 36)},
        {"zero channels", good.substr(0, 22) + std::string(2, '\0') + good.substr(24)},
    };
    for (const auto& [name, bytes] : files) {
        EXPECT_EQ(DecodeWaveFile(folder.Write(name + ".wav", bytes).string(), AudioFormat{}),
                  std::nullopt)
            << name;
    }
    EXPECT_EQ(DecodeWaveFile((folder.Path() / "absent.wav").string(), AudioFormat{}), std::nullopt);
}

TEST(SoundSlotTableWithoutDevice, RunsSilentInsteadOfEndingTheProgram) {
    TempFolder folder;
    const ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    SdlAudioDevice device;
    SoundSlotTable sound(device);
    EXPECT_FALSE(sound.SoundInit());
    EXPECT_EQ(sound.DeviceFormat(), std::nullopt);

    const std::string file = folder.Write("ramp.wav", RampWave(100, 0.5f)).string();
    EXPECT_EQ(sound.SoundLoad(file), 0);
    EXPECT_EQ(sound.SoundLoad(file), 1);
    sound.SoundSetVolume(0, -1500);
    sound.SoundPlay(0);
    sound.SoundStop(1);
    EXPECT_EQ(SoundSlotStateText(sound.SoundTable()[0].state), "playing");
    EXPECT_EQ(sound.SoundTable()[0].buffer, nullptr);
}

}  // namespace
}  // namespace vek::test
