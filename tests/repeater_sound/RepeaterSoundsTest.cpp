// Event sounds on the manual clock: the volume rule, which slots play and stop, rebinding,
// and the hit-sound limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "repeater/sound/DefaultSounds.h"
#include "repeater/sound/RepeaterSounds.h"
#include "tests/support/SoundTestSupport.h"

namespace vek::test {
namespace {

TEST(VolumeLevel, AttenuationInHundredthsOfADecibel) {
    const std::vector<std::pair<double, int>> table{
        {10, 0},  {7, -1500},    {5, -2500},    {0, -5000},   {11, 0},
        {100, 0}, {-10, -10000}, {-11, -10000}, {9.875, -62}, {9.625, -188},  // halves to even
    };
    for (const auto& [level, attenuation] : table) {
        EXPECT_EQ(AttenuationOfLevel(level), attenuation) << level;
    }
}

// Members build on the ones declared before them: the slot table on the device, and the sounds on
// the table, clock and folder. The declaration order must therefore stay. SetUp writes the default
// files before loading them.
class RepeaterSoundsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteDefaultSounds(folder.Path()));
        ASSERT_TRUE(sound.SoundInit());
        sounds.LoadEventSounds();
    }
    // Maps an event index to its current slot through SoundSlots, then names that slot's state.
    std::string State(int index) const {
        const int slot = sounds.SoundSlots()[static_cast<std::size_t>(index)];
        return std::string(
            SoundSlotStateText(sound.SoundTable()[static_cast<std::size_t>(slot)].state));
    }
    // Frames of `ms` milliseconds of output; the largest magnitude among them.
    float Loudest(int ms) {
        // 48 frames per millisecond, i.e. 48000 frames a second. Pulling also advances playback,
        // so consecutive calls hear consecutive stretches.
        const auto out = device.Pull(48 * ms);
        float most = 0;
        for (float v : out) most = std::max(most, std::abs(v));
        return most;
    }

    TempFolder folder;
    PulledAudioDevice device;
    SoundSlotTable sound{device};
    ManualClock clock;
    RepeaterSounds sounds{sound, clock, FolderOf(folder)};
};

// At first, index i is bound to slot i with a loaded buffer. Values outside the event indices,
// such as -1, 12, 13, 254 and 255, must produce no output.
TEST_F(RepeaterSoundsTest, EveryIndexHasASlotOfItsOwnAndOnlyIndicesPlay) {
    for (int i = 0; i < SoundCount; ++i) {
        EXPECT_EQ(sounds.SoundSlots()[static_cast<std::size_t>(i)], i);
        EXPECT_NE(sound.SoundTable()[static_cast<std::size_t>(i)].buffer, nullptr) << i;
    }
    for (const int notAnIndex : {-1, 12, 13, 254, 255}) sounds.PlayEventSound(notAnIndex);
    EXPECT_EQ(Loudest(10), 0.0f);

    sounds.PlayEventSound(9);
    EXPECT_EQ(State(9), "playing");
    EXPECT_GT(Loudest(50), 0.1f);
}

// StopHitSounds covers indices 1, 2 and 10 only; every other playing index keeps playing.
TEST_F(RepeaterSoundsTest, StopHitSoundsStopsTheHitsAndTheSaberBlipOnly) {
    for (int i = 0; i < SoundCount; ++i) sounds.PlayEventSound(i);
    sounds.StopHitSounds();
    for (int i = 0; i < SoundCount; ++i) {
        const bool hit = i == 1 || i == 2 || i == 10;
        EXPECT_EQ(State(i), hit ? "stopped" : "playing") << i;
    }
}

// The limit is on by default. The first touch arms a 2000 ms timer, and the second touch at 1500
// ms does not restart it. Both hits stop together at 2000 ms, while index 8, not a hit sound,
// plays on.
TEST_F(RepeaterSoundsTest, TheLimitCutsBothTouchesTwoSecondsAfterTheFirst) {
    ASSERT_TRUE(sounds.LimitHitSounds()) << "checked at start";
    sounds.PlayEventSound(1);
    sounds.HitSoundLimitAfterTouch();
    EXPECT_GT(Loudest(1500), 0.3f);
    clock.Advance(1500);
    sounds.PlayEventSound(2);
    sounds.HitSoundLimitAfterTouch();  // does not restart the running timer
    sounds.PlayEventSound(8);          // not a hit sound: left to play
    // 1500 + 499 = 1999 ms: one millisecond short of the limit, so both hits still play.
    clock.Advance(499);
    EXPECT_EQ(State(1), "playing");
    EXPECT_EQ(State(2), "playing");
    EXPECT_GT(Loudest(5), 0.3f);

    // The clock reaches 2000 ms, so the timer fires, stops both hits and disarms itself.
    clock.Advance(1);
    EXPECT_EQ(State(1), "stopped");
    EXPECT_EQ(State(2), "stopped");
    EXPECT_EQ(State(8), "playing");
    EXPECT_FALSE(sounds.HitSoundTimerEnabled());
    sounds.StopHitSounds();
    sound.SoundStop(sounds.SoundSlots()[8]);
    EXPECT_EQ(Loudest(100), 0.0f);

    // The next touch starts a new two seconds.
    sounds.HitSoundLimitAfterTouch();
    EXPECT_TRUE(sounds.HitSoundTimerEnabled());
    sounds.PlayEventSound(1);
    clock.Advance(2000);
    EXPECT_EQ(State(1), "stopped");
}

// With the limit off, a touch arms nothing: no timer is pending on the clock. The hit still sounds
// after two seconds of clock time and two seconds of pulled output.
TEST_F(RepeaterSoundsTest, WithoutTheLimitAHitSoundPlaysToItsEnd) {
    sounds.SetLimitHitSounds(false);
    sounds.PlayEventSound(1);
    sounds.HitSoundLimitAfterTouch();
    EXPECT_FALSE(sounds.HitSoundTimerEnabled());
    EXPECT_EQ(clock.Pending(), 0u);
    clock.Advance(5000);
    EXPECT_EQ(State(1), "playing");
    EXPECT_GT(Loudest(2000), 0.3f);
    EXPECT_GT(Loudest(100), 0.3f) << "still sounding after two seconds";
}

// Each rebinding appends a new slot, at SoundCount and then SoundCount + 1. Stopping the hits and
// the limit timer both act on the newest slot, and the first slot is left in its own state.
TEST_F(RepeaterSoundsTest, ARebindingTakesANewSlotThatTheHitStopsReach) {
    const int oldSlot = sounds.SoundSlots()[1];
    sounds.RebindEventSound(1, "bell1.wav", 7);
    const int newSlot = sounds.SoundSlots()[1];
    EXPECT_EQ(newSlot, SoundCount);
    EXPECT_EQ(sounds.SoundFiles[1], "bell1.wav");
    EXPECT_EQ(sound.SoundTable()[static_cast<std::size_t>(newSlot)].fileName,
              FolderOf(folder) + "bell1.wav");

    sounds.RebindEventSound(1, "buzz1.wav", 7);
    EXPECT_EQ(sounds.SoundSlots()[1], SoundCount + 1) << "the earlier slot is not reused";
    const int newest = sounds.SoundSlots()[1];

    sounds.PlayEventSound(1);
    sounds.StopHitSounds();
    EXPECT_EQ(SoundSlotStateText(sound.SoundTable()[static_cast<std::size_t>(newest)].state),
              "stopped");
    EXPECT_EQ(SoundSlotStateText(sound.SoundTable()[static_cast<std::size_t>(oldSlot)].state),
              "Stopped");

    sounds.PlayEventSound(1);
    sounds.HitSoundLimitAfterTouch();
    clock.Advance(RepeaterSounds::kHitSoundLimitMs);
    EXPECT_EQ(SoundSlotStateText(sound.SoundTable()[static_cast<std::size_t>(newest)].state),
              "stopped");
    EXPECT_EQ(Loudest(20), 0.0f);
}

// Level 0 means -5000, an amplitude ratio of 10^-2.5 (about 0.0032). Level 7 means -1500, a ratio
// of 10^-0.75 (about 0.178). Replaying restarts the same stretch, so the peaks are comparable.
TEST_F(RepeaterSoundsTest, TheSliderAtZeroPlaysEverySoundAtMinusFiftyDecibels) {
    sounds.PlayEventSound(1);
    const float full = Loudest(100);
    sounds.SetAllVolumes(0);
    sounds.PlayEventSound(1);  // the same stretch of the same sound again
    const float quiet = Loudest(100);
    EXPECT_GT(quiet, 0.0f) << "not silence";
    EXPECT_NEAR(quiet / full, std::pow(10.0, -5000 / 2000.0), 1e-4);

    sounds.SetEventVolume(1, 7);
    sounds.PlayEventSound(1);
    EXPECT_NEAR(Loudest(100) / full, std::pow(10.0, -1500 / 2000.0), 1e-4);
}

// Playing, stopping or setting volumes before LoadEventSounds has run leaves slot 0 of a fresh
// table free.
TEST_F(RepeaterSoundsTest, NothingPlaysBeforeTheSoundsAreLoaded) {
    TempFolder otherFolder;
    SoundSlotTable fresh(device);
    ASSERT_TRUE(fresh.SoundInit());
    RepeaterSounds unloaded(fresh, clock, FolderOf(otherFolder));
    unloaded.PlayEventSound(0);
    unloaded.StopHitSounds();
    unloaded.SetAllVolumes(5);
    EXPECT_TRUE(fresh.SoundTable()[0].free);
}

}  // namespace
}  // namespace vek::test
