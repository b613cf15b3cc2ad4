// The repeater's settings file "sounds.vek": event sound files, volume, lamp port, strip,
// view, backdrop and lamp pictures, one quoted field per line.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "repeater/sound/SoundCatalogue.h"

namespace vek {

constexpr std::string_view kSoundsFileName = "sounds.vek";
constexpr int kSoundsFileFieldCount = 19;

// The values of a fresh start, when there is no settings file.
struct SoundSettings {
    std::array<std::string, SoundCount> SoundFiles = DefaultSoundFiles();  // lines 1 to 12
    int DefaultVolume = 7;       // line 13: cboDefaultVolume, 0 to 10
    bool UseLptPort = true;      // line 14: chkLPT
    std::int16_t LptPort = 888;  // line 15: shown in cboPort as hex
    std::string StripNum;        // line 16: cboStripNum's text
    bool FrontView = true;       // line 17: false turns the view once
    bool BlackBackdrop = true;   // line 18: chkBlack
    bool Triangles = true;       // line 19: optTriangles, else optNoTriangles

    static std::array<std::string, SoundCount> DefaultSoundFiles();
    bool operator==(const SoundSettings&) const = default;
};

// Applies the fields of a settings file, in line order, to `settings`; a field that is missing
// or cannot be converted leaves its setting as it was. Index 2 always takes the file of
// index 1 (its row cannot be changed by the operator).
void ApplySoundsFields(const std::vector<std::string>& fields, SoundSettings& settings);
// The same from the file; false (and `settings` untouched) when it cannot be opened.
bool ReadSoundsFile(const std::filesystem::path& file, SoundSettings& settings);

// The 19 fields as text, and the file: every field quoted on its own line, CR LF.
std::vector<std::string> SoundsFields(const SoundSettings& settings);
std::string FormatSoundsFile(const SoundSettings& settings);
// What a write of the settings file came to; true when it was saved, otherwise why not.
struct SaveOutcome {
    bool Saved = false;
    std::string Error;
    explicit operator bool() const { return Saved; }
};
// Replaces the file in one step: the new text goes to a temporary file beside it, is flushed
// to the disk, and only then takes the old file's name. A power cut or a full disk leaves the
// old file whole. Never throws.
SaveOutcome WriteSoundsFile(const std::filesystem::path& file,
                            const SoundSettings& settings) noexcept;

// Field conversions the setup window shares with the reader:
// a number read as a whole number, halves rounded to even ("7", " 8 ", "7.5" gives 8);
std::optional<long> ReadWholeNumber(std::string_view text);
// "True" or "False" in any letter case, or a number (0 is False);
std::optional<bool> ReadTruthValue(std::string_view text);
// the lamp port as 16 bits of upper-case hexadecimal without prefix (888 "378", -280 "FEE8"),
std::string PortToHex(std::int16_t port);
// and back from 1 to 4 hexadecimal digits in either case.
std::optional<std::int16_t> PortFromHex(std::string_view text);

// The "*.wav" files of the sounds folder for the setup window's lists: the first 100 the
// system lists, sorted alphabetically without regard to letter case. None when the folder
// cannot be read.
constexpr std::size_t kMaxListedSounds = 100;
std::vector<std::string> ScanSoundFiles(const std::filesystem::path& folder);
// The first entry equal to `file` ignoring letter case; nothing when none is.
std::optional<std::size_t> FindSoundEntry(const std::vector<std::string>& entries,
                                          std::string_view file);

}  // namespace vek
