// Synthesis of the default event sounds: buzzer, whooshes, beeps, chimes, pop, zap, bell and
// blip, each short and distinct; and their 16-bit wave files.
#include "repeater/sound/DefaultSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <system_error>

namespace vek {
namespace {

constexpr double kRate = kDefaultSoundRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

std::size_t Frames(double seconds) {
    return static_cast<std::size_t>(seconds * kRate);
}

// Repeatable white noise; each sound owns its generator.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

// A state-variable band-pass whose centre may move from sample to sample.
class BandPass {
public:
    explicit BandPass(double damping) : damping_(damping) {}
    double Next(double in, double centreHz) {
        const double f = 2.0 * std::sin(std::numbers::pi * std::min(centreHz, kRate / 6) / kRate);
        low_ += f * band_;
        const double high = in - low_ - damping_ * band_;
        band_ += f * high;
        return band_;
    }

private:
    double damping_;
    double low_ = 0;
    double band_ = 0;
};

// A sawtooth of `harmonics` partials at phase `phase` (radians of the fundamental).
double Saw(double phase, int harmonics) {
    double sum = 0;
    for (int k = 1; k <= harmonics; ++k) sum += std::sin(k * phase) / k;
    return sum;
}

// Ramps up over `attack` and down over `release` seconds at the ends of a sound `length` long.
double Edges(double t, double length, double attack, double release) {
    double gain = 1.0;
    if (attack > 0 && t < attack) gain = t / attack;
    if (release > 0 && t > length - release) gain = std::min(gain, (length - t) / release);
    return std::max(gain, 0.0);
}

// Scales to the given peak, so each sound is as loud as its purpose asks.
std::vector<float> Normalised(std::vector<double> in, double peak) {
    double most = 0;
    for (double v : in) most = std::max(most, std::abs(v));
    std::vector<float> out(in.size());
    const double scale = most > 0 ? peak / most : 0.0;
    for (std::size_t i = 0; i < in.size(); ++i) out[i] = static_cast<float>(in[i] * scale);
    return out;
}

// The hit buzzer: a hard, bright tone at full strength from its first sample (no fade-in, a
// touch must be heard at once), long enough that a two-second limit is heard cutting it.
std::vector<float> Buzzer() {
    const double length = 2.4;
    std::vector<double> s(Frames(length));
    // Started a quarter cycle in, where the sawtooth is well away from zero.
    double a = std::numbers::pi / 2;
    double b = std::numbers::pi / 2;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double body = Saw(a, 20) + 0.8 * Saw(b, 20);
        s[i] = body * Edges(t, length, 0.0, 0.04);
        a += kTwoPi * 330.0 / kRate;
        b += kTwoPi * 333.5 / kRate;  // the slow beat makes it a buzz, not a whistle
    }
    return Normalised(std::move(s), 0.8);
}

// A whoosh with a humming blade: band-passed noise sweeping between `fromHz` and `toHz`, and
// a low saw gliding between `humFrom` and `humTo`.
std::vector<float> Whoosh(double length, double fromHz, double toHz, double humFrom, double humTo,
                          bool rising, std::uint32_t seed) {
    std::vector<double> s(Frames(length));
    Noise noise(seed);
    BandPass filter(0.35);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double x = t / length;
        const double centre = fromHz * std::pow(toHz / fromHz, x);
        const double swell = std::sin(std::numbers::pi * x);  // rises and falls with the sweep
        const double hum =
            rising ? std::min(1.0, x * 2.0) * (1.0 - 0.4 * x) : (1.0 - x) * (1.0 - x);
        phase += kTwoPi * (humFrom + (humTo - humFrom) * x) / kRate;
        s[i] = (filter.Next(noise.Next(), centre) * 1.6 * swell + 0.35 * Saw(phase, 8) * hum) *
               Edges(t, length, 0.005, 0.08);
    }
    return Normalised(std::move(s), 0.7);
}

// Two short clean tones one after the other.
std::vector<float> TwoToneBeep(double firstHz, double secondHz) {
    const double tone = 0.09;
    const double gap = 0.03;
    const double length = 2 * tone + gap;
    std::vector<double> s(Frames(length));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const bool second = t >= tone + gap;
        if (!second && t >= tone) continue;
        const double local = second ? t - tone - gap : t;
        const double hz = second ? secondHz : firstHz;
        const double p = kTwoPi * hz * local;
        s[i] = (std::sin(p) + 0.15 * std::sin(2 * p)) * Edges(local, tone, 0.004, 0.012);
    }
    return Normalised(std::move(s), 0.6);
}

// A struck bell: inharmonic partials, each dying away at its own rate.
double Bell(double t, double hz, double decaySeconds) {
    static constexpr double kPartials[][2] = {
        {1.0, 1.0}, {2.0, 0.6}, {2.76, 0.45}, {4.07, 0.25}, {5.4, 0.18}};
    double sum = 0;
    for (const auto& [ratio, level] : kPartials) {
        sum += level * std::sin(kTwoPi * hz * ratio * t) * std::exp(-t * ratio / decaySeconds);
    }
    return sum * std::min(1.0, t / 0.002);
}

// The register's drawer click, then its chime struck twice in quick succession.
std::vector<float> CashRegister(double hz, double secondHz, std::uint32_t seed) {
    const double length = 0.9;
    std::vector<double> s(Frames(length));
    Noise noise(seed);
    BandPass click(0.5);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        if (t < 0.03) v += 1.2 * click.Next(noise.Next(), 3500) * (1.0 - t / 0.03);
        if (t >= 0.04) v += Bell(t - 0.04, hz, 0.35);
        if (t >= 0.11) v += 0.9 * Bell(t - 0.11, secondHz, 0.3);
        s[i] = v * Edges(t, length, 0.002, 0.05);
    }
    return Normalised(std::move(s), 0.65);
}

// A short pop: a quick downward pitch drop.
std::vector<float> Pop() {
    const double length = 0.12;
    std::vector<double> s(Frames(length));
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += kTwoPi * (180.0 + 720.0 * std::exp(-t / 0.015)) / kRate;
        s[i] = std::sin(phase) * std::exp(-t / 0.03) * Edges(t, length, 0.001, 0.01);
    }
    return Normalised(std::move(s), 0.7);
}

// An electric zap: a crackling low buzz that trembles.
std::vector<float> Voltage() {
    const double length = 0.5;
    std::vector<double> s(Frames(length));
    Noise noise(0x5EED);
    BandPass crackle(0.2);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += kTwoPi * (110.0 + 25.0 * std::sin(kTwoPi * 7.0 * t)) / kRate;
        const double tremble = 0.6 + 0.4 * std::sin(kTwoPi * 32.0 * t);
        const double buzz = std::sin(phase) > 0 ? 0.5 : -0.5;
        s[i] = (buzz * tremble + crackle.Next(noise.Next(), 2500) * 0.8) *
               Edges(t, length, 0.003, 0.1);
    }
    return Normalised(std::move(s), 0.65);
}

// Time is up: a ringing bell struck twice.
std::vector<float> TimeBell() {
    const double length = 2.5;
    std::vector<double> s(Frames(length));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = Bell(t, 740.0, 0.9);
        if (t >= 0.4) v += Bell(t - 0.4, 740.0, 0.9);
        s[i] = v * Edges(t, length, 0.0, 0.3);
    }
    return Normalised(std::move(s), 0.75);
}

// A brief high blip.
std::vector<float> Blip() {
    const double length = 0.07;
    std::vector<double> s(Frames(length));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        s[i] = std::sin(kTwoPi * 1760.0 * t) * Edges(t, length, 0.003, 0.03);
    }
    return Normalised(std::move(s), 0.55);
}

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::vector<DefaultSound> MakeDefaultSounds() {
    std::vector<DefaultSound> sounds;
    sounds.push_back({"on_saber.wav", Whoosh(1.1, 250, 3500, 80, 150, true, 0xA11CE)});
    sounds.push_back({"buzz1.wav", Buzzer()});
    sounds.push_back({"Clock start beep.wav", TwoToneBeep(880, 1320)});
    sounds.push_back({"Clock Stop beep.wav", TwoToneBeep(1320, 880)});
    sounds.push_back({"cash1.wav", CashRegister(1568, 2093, 0xCA5)});
    sounds.push_back({"cash2.wav", CashRegister(2093, 2637, 0xCA52)});
    sounds.push_back({"pop.wav", Pop()});
    sounds.push_back({"voltage.wav", Voltage()});
    sounds.push_back({"bell1.wav", TimeBell()});
    sounds.push_back({"Blip.wav", Blip()});
    sounds.push_back({"off_saber.wav", Whoosh(1.0, 3500, 200, 150, 55, false, 0x0FF)});
    return sounds;
}

std::string EncodeWave16(const std::vector<float>& samples, int rate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    PutLittleEndian(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLittleEndian(out, 16, 4);  // format chunk size
    PutLittleEndian(out, 1, 2);   // PCM
    PutLittleEndian(out, 1, 2);   // mono
    PutLittleEndian(out, static_cast<std::uint32_t>(rate), 4);
    PutLittleEndian(out, static_cast<std::uint32_t>(rate) * 2, 4);  // bytes per second
    PutLittleEndian(out, 2, 2);                                     // bytes per frame
    PutLittleEndian(out, 16, 2);
    out += "data";
    PutLittleEndian(out, dataBytes, 4);
    for (float v : samples) {
        const auto pcm =
            static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        PutLittleEndian(out, static_cast<std::uint16_t>(pcm), 2);
    }
    return out;
}

bool WriteDefaultSounds(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const DefaultSound& sound : MakeDefaultSounds()) {
        const std::string bytes = EncodeWave16(sound.Samples, kDefaultSoundRate);
        std::ofstream out(folder / sound.FileName, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) return false;
    }
    return true;
}

}  // namespace vek
