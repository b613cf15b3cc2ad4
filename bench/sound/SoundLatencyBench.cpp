// How soon a touch is heard: the time from PlayEventSound to the first non-silent sample the
// mixer hands to the audio device (median and 99th percentile), printed next to the device's
// buffer period, which is the floor. Runs on the real output when there is one, else on SDL's
// dummy driver.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "base/Scheduler.h"
#include "bench/common/Percentile.h"
#include "repeater/sound/DefaultSounds.h"
#include "repeater/sound/RepeaterSounds.h"
#include "repeater/sound/SdlAudioDevice.h"

namespace vek {
namespace {

using bench::Percentile;

using Clock = std::chrono::steady_clock;

// Passes the device through and notes when the first sounding frame after Arm() goes out.
class LatencyProbe final : public AudioDevice, private AudioRenderer {
public:
    explicit LatencyProbe(AudioDevice& inner) : inner_(inner) {}

    std::optional<AudioFormat> Open(const AudioFormat& wanted, AudioRenderer& renderer) override {
        renderer_ = &renderer;
        return inner_.Open(wanted, *this);
    }
    void Close() override { inner_.Close(); }

    void Arm() {
        heardAt_.store(0);
        armed_.store(true);
    }
    long Frames() const { return frames_.load(); }
    // Nanoseconds on the steady clock of the first sounding buffer since Arm(); 0 if none yet.
    std::int64_t HeardAt() const { return heardAt_.load(); }

private:
    void Render(float* interleaved, int frames, int channels) noexcept override {
        renderer_->Render(interleaved, frames, channels);
        if (armed_.load() && std::any_of(interleaved, interleaved + frames * channels,
                                         [](float v) { return v != 0.0f; })) {
            heardAt_.store(Clock::now().time_since_epoch().count());
            armed_.store(false);
        }
        frames_ += frames;
    }

    AudioDevice& inner_;
    AudioRenderer* renderer_ = nullptr;
    std::atomic<bool> armed_{false};
    std::atomic<std::int64_t> heardAt_{0};
    std::atomic<long> frames_{0};
};

template <typename Done>
void SpinUntil(Done done) {
    while (!done()) std::this_thread::yield();
}

void BM_PlayToFirstSample(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("vek-bench-sound-" + std::to_string(std::random_device{}()));
    if (!WriteDefaultSounds(folder)) {
        state.SkipWithError("cannot write the sounds");
        return;
    }
    SdlAudioDevice sdl;
    LatencyProbe probe(sdl);
    SoundSlotTable sound(probe);
    if (!sound.SoundInit()) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);  // no sound card: measure the mixer path alone
        if (!sound.SoundInit()) {
            state.SkipWithError("no audio device, not even SDL's dummy driver");
            return;
        }
    }
    const AudioFormat format = *sound.DeviceFormat();
    state.SetLabel("driver " + sdl.DriverName());
    ManualClock clock;
    RepeaterSounds sounds(sound, clock, folder.string() + "/");
    sounds.LoadEventSounds();
    sounds.SetAllVolumes(0);  // quiet on a real output; -50 dB is still far from silence

    std::vector<double> latenciesMs;
    std::mt19937 random(12);
    std::uniform_int_distribution<std::int64_t> phaseNs(
        0, static_cast<std::int64_t>(format.BufferPeriodMs() * 1e6));
    for (auto _ : state) {
        // Silence on the way out first, so the next sounding frame is the new play's; then a
        // touch at any moment of the device's cycle, as touches come.
        sounds.StopHitSounds();
        const long stoppedAt = probe.Frames();
        SpinUntil([&] { return probe.Frames() >= stoppedAt + 2L * format.BufferFrames; });
        const auto touchAt = Clock::now() + std::chrono::nanoseconds(phaseNs(random));
        SpinUntil([&] { return Clock::now() >= touchAt; });
        probe.Arm();
        const auto start = Clock::now().time_since_epoch().count();
        sounds.PlayEventSound(kHitSound);
        SpinUntil([&] { return probe.HeardAt() != 0; });
        const double seconds = static_cast<double>(probe.HeardAt() - start) / 1e9;
        state.SetIterationTime(seconds);
        latenciesMs.push_back(seconds * 1000.0);
    }
    sounds.StopHitSounds();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);

    state.counters["median_ms"] = Percentile(latenciesMs, 0.5);
    state.counters["p99_ms"] = Percentile(latenciesMs, 0.99);
    state.counters["buffer_period_ms"] = format.BufferPeriodMs();
    state.counters["buffer_frames"] = format.BufferFrames;
    state.counters["rate_hz"] = format.Rate;
}
BENCHMARK(BM_PlayToFirstSample)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);

// What a play costs the user-interface thread: it hands a request over and returns.
void BM_PlayEventSoundCall(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const auto folder = std::filesystem::temp_directory_path() /
                        ("vek-bench-sound-" + std::to_string(std::random_device{}()));
    WriteDefaultSounds(folder);
    SdlAudioDevice sdl;
    SoundSlotTable sound(sdl);
    sound.SoundInit();
    ManualClock clock;
    RepeaterSounds sounds(sound, clock, folder.string() + "/");
    sounds.LoadEventSounds();
    sounds.SetAllVolumes(0);
    for (auto _ : state) sounds.PlayEventSound(kHitSound);
    sounds.StopHitSounds();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_PlayEventSoundCall);

}  // namespace
}  // namespace vek
