// What the board calls outside itself: the event sounds, the lamp outputs and the one yield
// to pending events; each with a do-nothing stand-in for programs built without the real one.
#pragma once

#include "base/EventPump.h"
#include "link/BoutState.h"

namespace vek {

class EventSounds {
public:
    virtual ~EventSounds() = default;
    // Plays event sound `index` (0 to 11); an index that names no loaded sound plays nothing.
    virtual void PlayEventSound(int index) = 0;
    virtual void StopHitSounds() = 0;
    // Called after every touch message (not after a redraw): where the hit-sound limit starts
    // its timer when the operator asked for it.
    virtual void HitSoundLimitAfterTouch() = 0;
};

class LampOutputs {
public:
    virtual ~LampOutputs() = default;
    virtual void UpdateLampOutputs(const LampState& lamps) = 0;
};

class SilentEventSounds final : public EventSounds {
public:
    void PlayEventSound(int) override {}
    void StopHitSounds() override {}
    void HitSoundLimitAfterTouch() override {}
};

class DarkLampOutputs final : public LampOutputs {
public:
    void UpdateLampOutputs(const LampState&) override {}
};

}  // namespace vek
