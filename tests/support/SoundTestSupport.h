// Helpers of the sound tests: a device the test pulls frames from, an environment variable
// set for one test, and wave files of any PCM layout.
#pragma once

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "repeater/sound/AudioDevice.h"
#include "tests/support/LinkTestSupport.h"  // TempFolder

namespace vek::test {

// The folder as the sound code takes it: ending with '/'.
inline std::string FolderOf(const TempFolder& folder) {
    return folder.Path().string() + "/";
}

inline std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// While it lives, this process writes no file beyond `bytes` bytes: a longer write fails as
// on a full disk (the signal that would end the process is ignored meanwhile).
class DiskFullAfter {
public:
    explicit DiskFullAfter(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~DiskFullAfter() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, handler_);
    }
    DiskFullAfter(const DiskFullAfter&) = delete;
    DiskFullAfter& operator=(const DiskFullAfter&) = delete;

private:
    rlimit before_{};
    void (*handler_)(int) = SIG_DFL;
};

// The audio thread played by the test: frames come when the test pulls them.
class PulledAudioDevice final : public AudioDevice {
public:
    explicit PulledAudioDevice(std::optional<AudioFormat> grants = AudioFormat{})
        : grants_(grants) {}

    std::optional<AudioFormat> Open(const AudioFormat&, AudioRenderer& renderer) override {
        if (grants_) renderer_ = &renderer;
        return grants_;
    }
    void Close() override { renderer_ = nullptr; }

    // Interleaved samples of the next `frames` frames.
    std::vector<float> Pull(int frames) {
        std::vector<float> out(static_cast<std::size_t>(frames * grants_->Channels), 99.0f);
        if (renderer_ != nullptr) renderer_->Render(out.data(), frames, grants_->Channels);
        return out;
    }

private:
    std::optional<AudioFormat> grants_;
    AudioRenderer* renderer_ = nullptr;
};

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A PCM wave file of 8 (unsigned) or 16 (signed) bits; `samples` interleaved, -1 to 1.
inline std::string PcmWave(const std::vector<float>& samples, int rate, int channels, int bits) {
    auto put = [](std::string& out, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const int sampleBytes = bits / 8;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size()) * sampleBytes;
    std::string out = "RIFF";
    put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    put(out, 16, 4);
    put(out, 1, 2);
    put(out, static_cast<std::uint32_t>(channels), 2);
    put(out, static_cast<std::uint32_t>(rate), 4);
    put(out, static_cast<std::uint32_t>(rate * channels * sampleBytes), 4);
    put(out, static_cast<std::uint32_t>(channels * sampleBytes), 2);
    put(out, static_cast<std::uint32_t>(bits), 2);
    out += "data";
    put(out, dataBytes, 4);
    for (float v : samples) {
        if (bits == 8) {
            put(out, static_cast<std::uint32_t>(128 + static_cast<int>(v * 127.0f)), 1);
        } else {
            put(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v * 32767.0f)), 2);
        }
    }
    return out;
}

// A mono 16-bit file at the device's rate whose sample i is `level` x (i + 1) / frames: each
// sample tells where in the sound it came from.
inline std::string RampWave(int frames, float level, int rate = 48000) {
    std::vector<float> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[static_cast<std::size_t>(i)] = level * (i + 1) / frames;
    return PcmWave(samples, rate, 1, 16);
}

}  // namespace vek::test
