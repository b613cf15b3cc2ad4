// The event sounds of the repeater: which slot plays each event, the volume level, and the
// limit that cuts hit sounds two seconds after a touch.
#pragma once

#include <array>
#include <string>

#include "base/Scheduler.h"
#include "repeater/board/BoardServices.h"
#include "repeater/sound/SoundCatalogue.h"
#include "repeater/sound/SoundSlotTable.h"

namespace vek {

// Attenuation in hundredths of a decibel of a volume level 0 (quietest, -50 dB, still
// audible) to 10 (full): (10 - level) / 10 x -5000, halves rounded to even, kept within
// -10000 to 0.
int AttenuationOfLevel(double level);

class RepeaterSounds final : public EventSounds {
public:
    static constexpr int kHitSoundLimitMs = 2000;

    // `soundsFolder` ends with '/'; the default files of the catalogue are bound.
    RepeaterSounds(SoundSlotTable& sound, Scheduler& scheduler, std::string soundsFolder);
    ~RepeaterSounds() override;
    RepeaterSounds(const RepeaterSounds&) = delete;
    RepeaterSounds& operator=(const RepeaterSounds&) = delete;

    // The binding; set before LoadEventSounds (the settings file does so at start-up).
    std::array<std::string, SoundCount> SoundFiles;
    // The slot of each event index (12 and 13 unused).
    const std::array<int, 14>& SoundSlots() const { return soundSlots_; }

    // Loads every bound file into a slot of its own.
    void LoadEventSounds();
    // Index 0 to 11; any other value plays nothing.
    void PlayEventSound(int index) override;
    // Indices 1, 2 and 10, in this order.
    void StopHitSounds() override;
    void SetEventVolume(int index, double level);
    // The board's name for the same operation.
    void Volume_Changed(int index, double level) { SetEventVolume(index, level); }
    // The board's slider: every index to one level.
    void SetAllVolumes(double level);
    // A new choice in the setup window's list of `index`: the file goes into a new slot (the
    // old one stays loaded and unused) at `level`.
    void RebindEventSound(int index, const std::string& file, double level);

    // The setup window's "Limit hit sounds to 2 Seconds maximum"; checked at start.
    void SetLimitHitSounds(bool checked) { limitHitSounds_ = checked; }
    bool LimitHitSounds() const { return limitHitSounds_; }
    // Starts the limit's timer when the box is checked and the timer is not already running;
    // a running timer is not restarted, so it counts from the first touch.
    void HitSoundLimitAfterTouch() override;
    bool HitSoundTimerEnabled() const { return hitSoundTimer_ != 0; }

private:
    void HitSoundTimerFired();

    SoundSlotTable& sound_;
    Scheduler& scheduler_;
    std::string soundsFolder_;
    std::array<int, 14> soundSlots_{};
    bool limitHitSounds_ = true;
    Scheduler::Token hitSoundTimer_ = 0;  // tmrHitSound; 0 while disabled
};

}  // namespace vek
