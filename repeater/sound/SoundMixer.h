// The mixer of the audio callback: one voice per sound slot, commanded from the
// user-interface thread without locks.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "repeater/sound/AudioDevice.h"

namespace vek {

// The user-interface thread adds voices and commands them; the audio thread renders. They meet
// only in atomics: a voice is published once with its samples complete, and each command
// overwrites the voice's last request, which the next callback carries out. Neither side ever
// waits for the other, and nothing is allocated on the audio thread.
class SoundMixer final : public AudioRenderer {
public:
    class Voice;

    SoundMixer();
    ~SoundMixer() override;
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    // User-interface thread. `interleaved` is in the device's format; a voice lives as long as
    // the mixer.
    Voice* AddVoice(std::vector<float> interleaved);
    void Play(Voice* voice);  // from the beginning, also when it is playing
    void Stop(Voice* voice);  // and back to the beginning
    void SetGain(Voice* voice, float gain);

    // Audio thread.
    void Render(float* interleaved, int frames, int channels) noexcept override;

private:
    void Request(Voice* voice, bool play);

    std::vector<std::unique_ptr<Voice>> voices_;  // owned here, touched by the UI thread only
    std::atomic<Voice*> head_{nullptr};           // newest first; nodes are never unlinked
};

}  // namespace vek
