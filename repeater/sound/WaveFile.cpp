// Wave decoding through SDL's reader and converter; no audio device is needed.
#include "repeater/sound/WaveFile.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace vek {
namespace {

struct WaveDeleter {
    void operator()(Uint8* p) const { SDL_FreeWAV(p); }
};

}  // namespace

std::optional<std::vector<float>> DecodeWaveFile(const std::string& file,
                                                 const AudioFormat& format) {
    if (format.Rate <= 0 || format.Channels <= 0 || format.Channels > 255) return std::nullopt;
    SDL_AudioSpec spec{};
    Uint8* raw = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(file.c_str(), &spec, &raw, &length) == nullptr) return std::nullopt;
    const std::unique_ptr<Uint8, WaveDeleter> wave(raw);

    // One conversion of the whole file (the streaming converter drops its last few hundred
    // frames when it resamples).
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS,
                                        static_cast<Uint8>(format.Channels), format.Rate);
    if (built < 0) return std::nullopt;
    const auto bytes = static_cast<std::size_t>(length);
    std::vector<Uint8> work(bytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)) + 16);
    std::copy_n(wave.get(), bytes, work.begin());
    if (built > 0) {
        cvt.buf = work.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) != 0) return std::nullopt;
    } else {
        cvt.len_cvt = static_cast<int>(length);
    }
    std::vector<float> samples(static_cast<std::size_t>(cvt.len_cvt) / sizeof(float));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    // Whole frames only, so a voice never ends between the channels of a frame.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(format.Channels));
    return samples;
}

}  // namespace vek
