// Event sounds over the slot table, the volume rule and the hit-sound limit timer.
#include "repeater/sound/RepeaterSounds.h"

#include <algorithm>
#include <cmath>

namespace vek {

// Level 5 gives (5/10) x -5000 = -2500 and level 0 gives -5000; level 12 gives +1000 and level -15
// gives -12500, which the clamp brings to 0 and -10000.
int AttenuationOfLevel(double level) {
    if (std::isnan(level)) return 0;  // no level to speak of: the file's own
    const double a = std::nearbyint((10.0 - level) / 10.0 * -5000.0);  // rounds halves to even
    return static_cast<int>(std::clamp(a, -10000.0, 0.0));
}

RepeaterSounds::RepeaterSounds(SoundSlotTable& sound, Scheduler& scheduler,
                               std::string soundsFolder)
    : sound_(sound), scheduler_(scheduler), soundsFolder_(std::move(soundsFolder)) {
    for (int i = 0; i < SoundCount; ++i) {
        SoundFiles[static_cast<std::size_t>(i)] =
            kSoundCatalogue[static_cast<std::size_t>(i)].DefaultFile;
    }
}

RepeaterSounds::~RepeaterSounds() {
    // The timer's callback captures this, so the timer is cancelled before the object goes away.
    scheduler_.Cancel(hitSoundTimer_);
}

void RepeaterSounds::LoadEventSounds() {
    for (int i = 0; i < SoundCount; ++i) {
        // The folder and the name are joined by plain concatenation, which relies on the folder's
        // trailing '/'.
        soundSlots_[static_cast<std::size_t>(i)] =
            sound_.SoundLoad(soundsFolder_ + SoundFiles[static_cast<std::size_t>(i)]);
    }
}

void RepeaterSounds::PlayEventSound(int index) {
    // Checking against SoundCount also keeps the two spare entries of the 14-entry slot array out
    // of reach.
    if (index < 0 || index >= SoundCount) return;
    sound_.SoundPlay(soundSlots_[static_cast<std::size_t>(index)]);
}

void RepeaterSounds::StopHitSounds() {
    for (const int index : {kHitSound, kRightHitSound, kSaberBodyContactSound}) {
        sound_.SoundStop(soundSlots_[static_cast<std::size_t>(index)]);
    }
}

void RepeaterSounds::SetEventVolume(int index, double level) {
    if (index < 0 || index >= SoundCount) return;
    sound_.SoundSetVolume(soundSlots_[static_cast<std::size_t>(index)], AttenuationOfLevel(level));
}

void RepeaterSounds::SetAllVolumes(double level) {
    for (int i = 0; i < SoundCount; ++i) Volume_Changed(i, level);
}

void RepeaterSounds::RebindEventSound(int index, const std::string& file, double level) {
    if (index < 0 || index >= SoundCount) return;
    // The binding changes before the load so that SoundFiles and the slot agree. The volume is set
    // afterwards because it applies to the new slot.
    SoundFiles[static_cast<std::size_t>(index)] = file;
    soundSlots_[static_cast<std::size_t>(index)] = sound_.SoundLoad(soundsFolder_ + file);
    SetEventVolume(index, level);
}

void RepeaterSounds::HitSoundLimitAfterTouch() {
    // A nonzero token marks a running timer.
    if (!limitHitSounds_ || hitSoundTimer_ != 0) return;
    hitSoundTimer_ = scheduler_.After(kHitSoundLimitMs, [this] { HitSoundTimerFired(); });
}

void RepeaterSounds::HitSoundTimerFired() {
    // Clearing the token first lets the next touch start a new timer. Only hits and right hits are
    // stopped here, not the saber body-contact sound that StopHitSounds also stops.
    hitSoundTimer_ = 0;
    sound_.SoundStop(soundSlots_[kHitSound]);
    sound_.SoundStop(soundSlots_[kRightHitSound]);
}

}  // namespace vek
