// The repeater's own default event sounds, synthesised, and the 16-bit wave writer.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

constexpr int kDefaultSoundRate = 44100;

struct DefaultSound {
    std::string_view FileName;   // as the sound catalogue names it
    std::vector<float> Samples;  // mono, -1 to 1, at kDefaultSoundRate
};

// The eleven files of the catalogue (hits and right hits share "buzz1.wav").
std::vector<DefaultSound> MakeDefaultSounds();

// A mono 16-bit PCM wave file.
std::string EncodeWave16(const std::vector<float>& samples, int rate);

// Writes every default sound into `folder` (made if missing); false on the first failure.
bool WriteDefaultSounds(const std::filesystem::path& folder);

}  // namespace vek
