// The default sounds: one for every file of the catalogue, distinct, loud enough, the hit
// buzzer instant and long enough to be cut; written as wave files next to the programs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "repeater/sound/DefaultSounds.h"
#include "repeater/sound/SoundCatalogue.h"
#include "repeater/sound/WaveFile.h"
#include "tests/support/SoundTestSupport.h"

namespace vek::test {
namespace {

// Largest absolute sample value; 0 for an empty vector.
float Peak(const std::vector<float>& samples) {
    float most = 0;
    for (float v : samples) most = std::max(most, std::abs(v));
    return most;
}

// For every default sound, the test checks length, peak and ending. It then checks that each
// catalogue entry's default file is among the made sounds.
TEST(DefaultSounds, EveryCatalogueFileIsMadeAndEachSoundsDifferent) {
    const auto sounds = MakeDefaultSounds();
    std::set<std::string_view> names;
    // A set of whole sample vectors: two identical sounds would collapse into one entry.
    std::set<std::vector<float>> distinct;
    for (const DefaultSound& s : sounds) {
        names.insert(s.FileName);
        distinct.insert(s.Samples);
        // Duration as sample count over kDefaultSoundRate. This treats the samples as one channel,
        // matching the Channels = 1 used to decode them below.
        const double seconds = static_cast<double>(s.Samples.size()) / kDefaultSoundRate;
        EXPECT_GT(seconds, 0.05) << s.FileName;
        EXPECT_LT(seconds, 3.0) << s.FileName;
        EXPECT_GT(Peak(s.Samples), 0.5f) << s.FileName;
        // The peak must stay at or below 0.9, leaving room when several sounds are mixed.
        EXPECT_LE(Peak(s.Samples), 0.9f) << s.FileName << ": headroom for mixing";
        EXPECT_LT(std::abs(s.Samples.back()), 0.01f) << s.FileName << " ends without a click";
    }
    for (const CatalogueEntry& entry : kSoundCatalogue)
        EXPECT_TRUE(names.contains(entry.DefaultFile)) << entry.DefaultFile;
    // Equal set sizes mean no file name repeats and no two sounds share the same samples.
    EXPECT_EQ(names.size(), sounds.size());
    EXPECT_EQ(distinct.size(), sounds.size());
}

TEST(DefaultSounds, TheHitBuzzerSoundsFromItsFirstSampleForOverTwoSeconds) {
    const auto sounds = MakeDefaultSounds();
    const auto buzz = std::find_if(sounds.begin(), sounds.end(),
                                   [](const DefaultSound& s) { return s.FileName == "buzz1.wav"; });
    ASSERT_NE(buzz, sounds.end());
    EXPECT_GT(std::abs(buzz->Samples.front()), 0.2f);
    // Loud all the way past the two-second limit, so cutting it is heard.
    const std::size_t step = kDefaultSoundRate / 10;
    for (std::size_t at = 0; at + step <= kDefaultSoundRate * 21 / 10; at += step) {
        const std::vector<float> part(buzz->Samples.begin() + static_cast<long>(at),
                                      buzz->Samples.begin() + static_cast<long>(at + step));
        EXPECT_GT(Peak(part), 0.4f) << "at " << at;
    }
}

// Each written wave file must decode, at the rate it was written and one channel, to the same
// sample count. Every 97th sample must lie within 1/16384 of the original.
TEST(DefaultSounds, WaveFilesDecodeToTheSamples) {
    TempFolder folder;
    ASSERT_TRUE(WriteDefaultSounds(folder.Path() / "made"));
    const AudioFormat asWritten{.Rate = kDefaultSoundRate, .Channels = 1, .BufferFrames = 256};
    for (const DefaultSound& s : MakeDefaultSounds()) {
        const auto decoded =
            DecodeWaveFile((folder.Path() / "made" / s.FileName).string(), asWritten);
        ASSERT_TRUE(decoded) << s.FileName;
        ASSERT_EQ(decoded->size(), s.Samples.size()) << s.FileName;
        for (std::size_t i = 0; i < decoded->size(); i += 97) {
            ASSERT_NEAR((*decoded)[i], s.Samples[i], 1.0 / 16384) << s.FileName << " at " << i;
        }
    }
    // Writing into "sounds" below a regular file cannot create the folder, so the call must report
    // failure.
    EXPECT_FALSE(WriteDefaultSounds(folder.Write("a file", "") / "sounds"));
}

// Looks in bin/NetRepData/sounds of the build tree named by VEK_BINARY_DIR for each catalogue
// default file.
TEST(DefaultSounds, TheBuildPutsThemNextToThePrograms) {
    const std::filesystem::path folder =
        std::filesystem::path(std::getenv("VEK_BINARY_DIR")) / "bin" / "NetRepData" / "sounds";
    for (const CatalogueEntry& entry : kSoundCatalogue) {
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / entry.DefaultFile))
            << entry.DefaultFile;
    }
}

}  // namespace
}  // namespace vek::test
