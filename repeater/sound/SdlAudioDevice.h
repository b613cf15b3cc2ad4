// The audio output on SDL's audio subsystem alone (no SDL window, no SDL event loop).
#pragma once

#include <cstdint>
#include <string>

#include "repeater/sound/AudioDevice.h"

namespace vek {

// The driver is SDL's choice, or the one named by SDL_AUDIODRIVER (dummy and disk work
// without a sound card).
class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    std::optional<AudioFormat> Open(const AudioFormat& wanted, AudioRenderer& renderer) override;
    void Close() override;
    // The SDL driver in use ("pulseaudio", "alsa", "dummy", "disk"...); empty when closed.
    std::string DriverName() const;

private:
    static void Callback(void* userdata, std::uint8_t* stream, int bytes);

    std::uint32_t device_ = 0;
    bool subsystemUp_ = false;
    int channels_ = 0;
    AudioRenderer* renderer_ = nullptr;
};

}  // namespace vek
