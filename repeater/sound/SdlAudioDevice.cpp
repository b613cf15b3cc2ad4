// SDL audio output: 32-bit float samples at whatever rate, channel count and buffer size the
// driver grants; SDL converts the sample format if the hardware wants another.
#include "repeater/sound/SdlAudioDevice.h"

#include <SDL.h>

namespace vek {

SdlAudioDevice::~SdlAudioDevice() {
    Close();
}

std::optional<AudioFormat> SdlAudioDevice::Open(const AudioFormat& wanted,
                                                AudioRenderer& renderer) {
    Close();
    // SDL would otherwise catch SIGINT and SIGTERM for an SDL event loop no program of ours
    // runs, and the program could no longer be stopped by them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::nullopt;
    subsystemUp_ = true;

    SDL_AudioSpec want{};
    want.freq = wanted.Rate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(wanted.Channels);
    want.samples = static_cast<Uint16>(wanted.BufferFrames);
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    renderer_ = &renderer;
    device_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE |
                                SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device_ == 0) {
        Close();
        return std::nullopt;
    }
    channels_ = have.channels;
    SDL_PauseAudioDevice(device_, 0);
    return AudioFormat{.Rate = have.freq, .Channels = have.channels, .BufferFrames = have.samples};
}

void SdlAudioDevice::Close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a callback in progress
        device_ = 0;
    }
    if (subsystemUp_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemUp_ = false;
    }
    renderer_ = nullptr;
}

std::string SdlAudioDevice::DriverName() const {
    const char* name = device_ != 0 ? SDL_GetCurrentAudioDriver() : nullptr;
    return name != nullptr ? name : "";
}

void SdlAudioDevice::Callback(void* userdata, std::uint8_t* stream, int bytes) {
    auto* self = static_cast<SdlAudioDevice*>(userdata);
    const int frameBytes = self->channels_ * static_cast<int>(sizeof(float));
    self->renderer_->Render(reinterpret_cast<float*>(stream), bytes / frameBytes, self->channels_);
}

}  // namespace vek
