// The twelve event sounds: their indices, the setup window's labels and the default files.
#pragma once

#include <array>
#include <string_view>

#include "link/BoutState.h"  // SoundCount

namespace vek {

struct CatalogueEntry {
    std::string_view Label;        // caption of the setup window's row
    std::string_view DefaultFile;  // in the sounds folder
    bool RowVisible;
};

constexpr std::array<CatalogueEntry, SoundCount> kSoundCatalogue{{
    {"Intro Sound", "on_saber.wav", true},
    {"Hits", "buzz1.wav", true},
    {"Right Hit", "buzz1.wav", false},
    {"Clock On", "Clock start beep.wav", true},
    {"Clock Off", "Clock Stop beep.wav", true},
    {"Score Left", "cash1.wav", true},
    {"Score Right", "cash2.wav", true},
    {"Score Decrement", "pop.wav", true},
    {"Auto Weapon", "voltage.wav", true},
    {"Time Expired", "bell1.wav", true},
    {"Saber BC Disc.", "Blip.wav", true},
    {"Exit Sound", "off_saber.wav", true},
}};

// Event indices the repeater names itself.
constexpr int kIntroSound = 0;
constexpr int kHitSound = 1;
constexpr int kRightHitSound = 2;
constexpr int kSaberBodyContactSound = 10;

}  // namespace vek
