// Unmuting the speakers at start-up, so a muted PC beside the strip still plays the sounds.
#pragma once

#include <string>

namespace vek {

enum class UnmuteResult { Unmuted, Skipped };

class Speakers {
public:
    virtual ~Speakers() = default;
    // A mixer or control that is missing is skipped; the speakers keep their state.
    virtual UnmuteResult UnmuteSpeakers() = 0;
};

// Turns on the playback switch of the ALSA mixer's "Master" control, or of "Speaker" where
// there is no master.
class AlsaSpeakers final : public Speakers {
public:
    explicit AlsaSpeakers(std::string card = "default") : card_(std::move(card)) {}

    UnmuteResult UnmuteSpeakers() override;

private:
    std::string card_;
};

}  // namespace vek
