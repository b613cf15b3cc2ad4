// Wave decoding through SDL's reader and audio stream converter; no audio device is needed.
#include "repeater/sound/WaveFile.h"

#include <SDL.h>

#include <memory>

namespace vek {
namespace {

struct WaveDeleter {
    void operator()(Uint8* p) const { SDL_FreeWAV(p); }
};
struct StreamDeleter {
    void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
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

    const std::unique_ptr<SDL_AudioStream, StreamDeleter> stream(
        SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_F32SYS,
                           static_cast<Uint8>(format.Channels), format.Rate));
    if (!stream) return std::nullopt;
    if (SDL_AudioStreamPut(stream.get(), wave.get(), static_cast<int>(length)) != 0 ||
        SDL_AudioStreamFlush(stream.get()) != 0) {
        return std::nullopt;
    }
    const int available = SDL_AudioStreamAvailable(stream.get());
    std::vector<float> samples(static_cast<std::size_t>(available) / sizeof(float));
    const int got = SDL_AudioStreamGet(stream.get(), samples.data(), available);
    if (got < 0) return std::nullopt;
    samples.resize(static_cast<std::size_t>(got) / sizeof(float));
    // Whole frames only, so a voice never ends between the channels of a frame.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(format.Channels));
    return samples;
}

}  // namespace vek
