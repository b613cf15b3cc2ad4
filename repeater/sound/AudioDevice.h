// The seam between the sound slots and the platform's audio output.
#pragma once

#include <optional>

namespace vek {

// Samples travel as interleaved 32-bit floats (-1 to 1); the rate and channel count are the
// device's.
struct AudioFormat {
    int Rate = 48000;
    int Channels = 2;
    int BufferFrames = 256;  // frames per callback

    // How long one callback's buffer lasts: the floor of the output latency.
    double BufferPeriodMs() const { return Rate > 0 ? 1000.0 * BufferFrames / Rate : 0.0; }
};

// Fills the device's buffers. Called on the audio thread: must not block, allocate or wait.
class AudioRenderer {
public:
    virtual ~AudioRenderer() = default;
    virtual void Render(float* interleaved, int frames, int channels) noexcept = 0;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Opens the default output asking for `wanted` and starts calling `renderer`; returns the
    // format granted, or nothing when there is no device. `renderer` must outlive Close().
    virtual std::optional<AudioFormat> Open(const AudioFormat& wanted, AudioRenderer& renderer) = 0;
    // Stops the callbacks; after it returns the renderer is no longer called.
    virtual void Close() = 0;
};

}  // namespace vek
