// How soon a touch from the scoring machine is heard: the time from sending a touch message
// with the hit sound on the loopback link until the first sounding sample of the hit sound is
// handed to the audio device (median and 99th percentile), printed next to the device's
// buffer period, which is the floor. The real output when there is one, else SDL's dummy
// driver.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "bench/common/Percentile.h"
#include "repeater/sound/SdlAudioDevice.h"
#include "tests/support/ComposedRepeater.h"
#include "tests/support/LampTestSupport.h"
#include "tests/support/LinkTestSupport.h"
#include "tests/support/WaitUntil.h"

namespace vek {
namespace {

using bench::Percentile;

using Clock = std::chrono::steady_clock;
using e2e::Touch;
using testing::WaitUntil;

constexpr std::uint8_t kHitSoundCode = 1;
constexpr std::uint8_t kStopHitSounds = 254;

// Forwards to the real device; counts the frames handed over and, once armed, notes the
// moment a render first hands over a sounding sample.
class HeardStamp final : public AudioDevice, private AudioRenderer {
public:
    explicit HeardStamp(AudioDevice& device) : device_(device) {}

    std::optional<AudioFormat> Open(const AudioFormat& wanted, AudioRenderer& mixer) override {
        mixer_ = &mixer;
        return device_.Open(wanted, *this);
    }
    void Close() override { device_.Close(); }

    void Arm() {
        heard_.store(Clock::time_point{});
        armed_.store(true);
    }
    // The moment after Arm() a sounding sample went out; the epoch while none has.
    Clock::time_point Heard() const { return heard_.load(); }
    long Frames() const { return frames_.load(); }

private:
    void Render(float* interleaved, int frames, int channels) noexcept override {
        mixer_->Render(interleaved, frames, channels);
        const auto samples = static_cast<std::ptrdiff_t>(frames) * channels;
        if (armed_.load() &&
            std::any_of(interleaved, interleaved + samples, [](float v) { return v != 0.0f; })) {
            heard_.store(Clock::now());
            armed_.store(false);
        }
        frames_ += frames;
    }

    AudioDevice& device_;
    AudioRenderer* mixer_ = nullptr;
    std::atomic<bool> armed_{false};
    std::atomic<Clock::time_point> heard_{};
    std::atomic<long> frames_{0};
};

void BM_TouchMessageToHitSound(benchmark::State& state) {
    test::TempFolder folder;
    SdlAudioDevice sdl;
    HeardStamp device(sdl);
    test::FakeFtdiBus noUsbBoxes;
    test::RecordingParallelPort parallel;
    FixedSerialPortCatalogue noSerialPorts({});
    e2e::StandIn stand;
    if (!stand.Listening()) return state.SkipWithError("the stand-in cannot listen");
    e2e::ComposedRepeater repeater(folder.Path().string(),
                                   {device, noUsbBoxes, parallel, noSerialPorts}, stand.Ports());
    // Quiet on a real output: -50 dB is still far from silence.
    if (!repeater.Start(0)) return state.SkipWithError("cannot write the sounds");
    if (!repeater.sound.DeviceFormat()) return state.SkipWithError("no audio device");
    const AudioFormat format = *repeater.sound.DeviceFormat();
    // Every touch plays the hit sound afresh; no timer cuts it meanwhile.
    repeater.sounds.SetLimitHitSounds(false);

    repeater.ChooseStrip(stand.Strip());
    stand.Announce();
    if (!WaitUntil([&] { return stand.greeted == 1; })) {
        return state.SkipWithError("the repeater did not connect");
    }

    std::vector<double> latenciesMs;
    std::mt19937 random(7);
    std::uniform_int_distribution<long> phaseUs(0,
                                                static_cast<long>(format.BufferPeriodMs() * 1e3));
    for (auto _ : state) {
        // A stop from the scoring machine, and silence on the way out, so the next sounding
        // frame is the next touch's.
        stand.Send(Touch(0, kStopHitSounds));
        if (!WaitUntil([&] { return !repeater.LeftLampLit(); })) {
            return state.SkipWithError("the stop was not applied");
        }
        const long stoppedAt = device.Frames();
        WaitUntil([&] { return device.Frames() >= stoppedAt + 2L * format.BufferFrames; });
        // Touches come at any moment of the device's cycle.
        const auto touchAt = Clock::now() + std::chrono::microseconds(phaseUs(random));
        while (Clock::now() < touchAt) std::this_thread::yield();

        device.Arm();
        const auto sentAt = Clock::now();
        stand.Send(Touch(LampFlags::LeftValid, kHitSoundCode));
        if (!WaitUntil([&] { return device.Heard() != Clock::time_point{}; })) {
            return state.SkipWithError("the hit sound was not heard");
        }
        const std::chrono::duration<double> took = device.Heard() - sentAt;
        state.SetIterationTime(took.count());
        latenciesMs.push_back(took.count() * 1000.0);
    }

    state.SetLabel("driver " + sdl.DriverName());
    state.counters["median_ms"] = Percentile(latenciesMs, 0.5);
    state.counters["p99_ms"] = Percentile(latenciesMs, 0.99);
    state.counters["buffer_period_ms"] = format.BufferPeriodMs();
    state.counters["buffer_frames"] = format.BufferFrames;
    state.counters["rate_hz"] = format.Rate;
}
BENCHMARK(BM_TouchMessageToHitSound)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The real output when SDL opens one here, else the dummy driver.
void ChooseAudioDriver() {
    if (std::getenv("SDL_AUDIODRIVER") != nullptr) return;
    struct Silence final : AudioRenderer {
        void Render(float* out, int frames, int channels) noexcept override {
            std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels, 0.0f);
        }
    } silence;
    SdlAudioDevice trial;
    if (!trial.Open(SoundSlotTable::kWantedFormat, silence)) setenv("SDL_AUDIODRIVER", "dummy", 1);
    trial.Close();
}

}  // namespace
}  // namespace vek

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    vek::ChooseAudioDriver();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
