// Lock-free voice hand-over and mixing with a per-voice gain.
#include "repeater/sound/SoundMixer.h"

#include <algorithm>

namespace vek {

// A voice's samples never change after AddVoice, so the audio thread reads them without locking.
// Its next pointer is set before the release store to head_ makes the voice visible.
class SoundMixer::Voice {
public:
    explicit Voice(std::vector<float> s) : samples(std::move(s)) {}

    const std::vector<float> samples;
    Voice* next = nullptr;  // fixed before the voice is published
    std::atomic<float> gain{1.0f};
    // (sequence << 1) | play: a new sequence is a new command; the latest command wins.
    std::atomic<std::uint32_t> request{0};
    // Counts commands so that each request differs from the last. Play, Stop, Play give requests
    // 3, 4 and 5.
    std::uint32_t sequence = 0;  // user-interface thread

    // Audio thread only.
    std::uint32_t seen = 0;
    std::size_t position = 0;
    bool playing = false;
};

SoundMixer::SoundMixer() = default;
SoundMixer::~SoundMixer() = default;

SoundMixer::Voice* SoundMixer::AddVoice(std::vector<float> interleaved) {
    voices_.push_back(std::make_unique<Voice>(std::move(interleaved)));
    Voice* voice = voices_.back().get();
    // Only this thread writes head_, so a relaxed load is enough. The release store publishes
    // samples and next together.
    voice->next = head_.load(std::memory_order_relaxed);
    head_.store(voice, std::memory_order_release);
    return voice;
}

void SoundMixer::Request(Voice* voice, bool play) {
    if (voice == nullptr) return;
    ++voice->sequence;
    // The release store pairs with the acquire load in Render.
    voice->request.store((voice->sequence << 1) | (play ? 1u : 0u), std::memory_order_release);
}

void SoundMixer::Play(Voice* voice) {
    Request(voice, true);
}

void SoundMixer::Stop(Voice* voice) {
    Request(voice, false);
}

void SoundMixer::SetGain(Voice* voice, float gain) {
    if (voice != nullptr) voice->gain.store(gain, std::memory_order_relaxed);
}

void SoundMixer::Render(float* interleaved, int frames, int channels) noexcept {
    const std::size_t count = static_cast<std::size_t>(std::max(frames, 0)) *
                              static_cast<std::size_t>(std::max(channels, 0));
    std::fill_n(interleaved, count, 0.0f);
    for (Voice* v = head_.load(std::memory_order_acquire); v != nullptr; v = v->next) {
        const std::uint32_t request = v->request.load(std::memory_order_acquire);
        // Any new request, a repeated Play included, restarts from the beginning. A fresh voice
        // has request 0, which equals seen 0, so it stays silent.
        if (request != v->seen) {
            v->seen = request;
            v->position = 0;
            v->playing = (request & 1u) != 0;
        }
        if (!v->playing) continue;
        const float gain = v->gain.load(std::memory_order_relaxed);
        // Voice samples are interleaved like the buffer, so they map one to one. With 512 stereo
        // frames, count is 1024, and a 1500-sample voice mixes 1024 and then 476 before it stops.
        const std::size_t n = std::min(count, v->samples.size() - v->position);
        const float* source = v->samples.data() + v->position;
        for (std::size_t i = 0; i < n; ++i) interleaved[i] += source[i] * gain;
        v->position += n;
        if (v->position >= v->samples.size()) v->playing = false;
    }
    // Several voices can sum past full scale, so the mix is clamped to -1..1.
    for (std::size_t i = 0; i < count; ++i)
        interleaved[i] = std::clamp(interleaved[i], -1.0f, 1.0f);
}

}  // namespace vek
