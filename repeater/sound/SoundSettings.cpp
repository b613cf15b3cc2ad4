// Reading and writing "sounds.vek" field by field, each field's own conversion rule.
#include "repeater/sound/SoundSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include <QSaveFile>
#include <QString>

#include "base/Text1252.h"
#include "link/FieldReader.h"

namespace vek {
namespace {

// Only spaces and tabs count as blanks.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::optional<double> ReadNumber(std::string_view text) {
    text = Trimmed(text);
    // from_chars refuses a leading '+', so one is dropped here. " +2.5 " reads 2.5, while "2.5x",
    // infinities and NaN give nothing.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

template <typename Int>
std::optional<Int> ReadInRange(std::string_view text, long low, long high) {
    const auto value = ReadWholeNumber(text);
    if (!value || *value < low || *value > high) return std::nullopt;
    return static_cast<Int>(*value);
}

// A field of the file by its line number, 1 to 19; nothing past the end.
const std::string* Line(const std::vector<std::string>& fields, std::size_t line) {
    return line <= fields.size() ? &fields[line - 1] : nullptr;
}

}  // namespace

std::array<std::string, SoundCount> SoundSettings::DefaultSoundFiles() {
    std::array<std::string, SoundCount> files;
    for (std::size_t i = 0; i < files.size(); ++i) files[i] = kSoundCatalogue[i].DefaultFile;
    return files;
}

std::optional<long> ReadWholeNumber(std::string_view text) {
    const auto value = ReadNumber(text);
    if (!value) return std::nullopt;
    // "2.5" gives 2 and "3.5" gives 4. Results outside int are refused even though the return type
    // is long.
    const double whole = std::nearbyint(*value);  // halves to even
    if (whole < static_cast<double>(std::numeric_limits<int>::min()) ||
        whole > static_cast<double>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    return static_cast<long>(whole);
}

std::optional<bool> ReadTruthValue(std::string_view text) {
    text = Trimmed(text);
    // Case is ignored, so "TRUE" and "false" both work. Otherwise any number counts: "0.0" is
    // false, "-1" is true, and text such as "yes" gives nothing.
    if (EqualsIgnoringCase(text, "True")) return true;
    if (EqualsIgnoringCase(text, "False")) return false;
    if (const auto value = ReadNumber(text)) return *value != 0;
    return std::nullopt;
}

std::string PortToHex(std::int16_t port) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // The bits are taken as unsigned, so -1 prints as FFFF. Digits are uppercase with no leading
    // zeros: 888 gives 378 and 0 gives "0".
    auto bits = static_cast<std::uint16_t>(port);
    std::string hex;
    do {
        hex.insert(hex.begin(), kDigits[bits & 0xF]);
        bits = static_cast<std::uint16_t>(bits >> 4);
    } while (bits != 0);
    return hex;
}

std::optional<std::int16_t> PortFromHex(std::string_view text) {
    text = Trimmed(text);
    // At most four hex digits keep the value within 16 bits, and the cast back restores the sign,
    // so "FFFF" gives -1. A "0x" prefix is not accepted.
    if (text.empty() || text.size() > 4) return std::nullopt;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

void ApplySoundsFields(const std::vector<std::string>& fields, SoundSettings& s) {
    for (std::size_t i = 0; i < s.SoundFiles.size(); ++i) {
        if (const std::string* f = Line(fields, i + 1)) s.SoundFiles[i] = *f;
    }
    // Line 3 is written but never used: the right hit sounds like every other hit.
    s.SoundFiles[kRightHitSound] = s.SoundFiles[kHitSound];

    // Each field below that is missing or fails its rule leaves the earlier value in place, and
    // the read as a whole still goes ahead.
    if (const std::string* f = Line(fields, 13)) {
        if (auto v = ReadInRange<int>(*f, std::numeric_limits<std::int16_t>::min(),
                                      std::numeric_limits<std::int16_t>::max())) {
            s.DefaultVolume = *v;
        }
    }
    if (const std::string* f = Line(fields, 14)) {
        // The check comes after rounding, so "0.6" counts as 1.
        if (auto v = ReadInRange<int>(*f, 0, 1)) s.UseLptPort = *v == 1;
    }
    if (const std::string* f = Line(fields, 15)) {
        // Read as a decimal number, the way SoundsFields writes it, not as hex.
        if (auto v = ReadInRange<std::int16_t>(*f, std::numeric_limits<std::int16_t>::min(),
                                               std::numeric_limits<std::int16_t>::max())) {
            s.LptPort = *v;
        }
    }
    if (const std::string* f = Line(fields, 16)) s.StripNum = *f;
    if (const std::string* f = Line(fields, 17)) {
        if (auto v = ReadTruthValue(*f)) s.FrontView = *v;
    }
    // Only "0" takes the black backdrop away; any other text leaves it.
    if (const std::string* f = Line(fields, 18)) s.BlackBackdrop = *f != "0";
    if (const std::string* f = Line(fields, 19)) {
        if (auto v = ReadTruthValue(*f)) s.Triangles = *v;
    }
}

bool ReadSoundsFile(const std::filesystem::path& file, SoundSettings& settings) {
    // Returns false only when no fields can be read. A short file still applies the fields it has.
    const auto fields = ReadFieldsFromFile(file);
    if (!fields) return false;
    ApplySoundsFields(*fields, settings);
    return true;
}

std::vector<std::string> SoundsFields(const SoundSettings& s) {
    std::vector<std::string> fields(s.SoundFiles.begin(), s.SoundFiles.end());
    fields.push_back(std::to_string(s.DefaultVolume));
    fields.push_back(s.UseLptPort ? "1" : "0");
    fields.push_back(std::to_string(s.LptPort));
    fields.push_back(s.StripNum);
    fields.push_back(s.FrontView ? "True" : "False");
    fields.push_back(s.BlackBackdrop ? "1" : "0");
    fields.push_back(s.Triangles ? "True" : "False");
    return fields;
}

std::string FormatSoundsFile(const SoundSettings& settings) {
    return FormatFieldLines(SoundsFields(settings));
}

SaveOutcome WriteSoundsFile(const std::filesystem::path& file,
                            const SoundSettings& settings) noexcept {
    try {
        const std::string bytes = FormatSoundsFile(settings);
        QSaveFile out(QString::fromStdString(file.string()));
        if (!out.open(QIODevice::WriteOnly)) return {false, out.errorString().toStdString()};
        // The last buffered bytes go out in flush(); its failure must be seen here, since the
        // commit would rename a short file over the old one.
        if (out.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
                static_cast<qint64>(bytes.size()) ||
            !out.flush()) {
            std::string error = out.errorString().toStdString();
            // The message is taken first. cancelWriting makes the save file discard its temporary
            // file instead of replacing the old one.
            out.cancelWriting();
            return {false, std::move(error)};
        }
        // Flushes to the disk, then renames over the old file.
        if (!out.commit()) return {false, out.errorString().toStdString()};
        return {true, {}};
    } catch (const std::exception& e) {
        // A std::exception from formatting, such as bad_alloc, becomes a failed outcome instead of
        // leaving this noexcept function.
        return {false, e.what()};
    }
}

std::vector<std::string> ScanSoundFiles(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // Errors come back through error_code, so an unreadable folder or a failed step ends the scan
    // with the names gathered so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        // The cap applies before sorting, so in a larger folder the names kept depend on directory
        // order.
        if (names.size() == kMaxListedSounds) break;
        std::error_code typeError;
        // Entries whose type cannot be read are skipped.
        if (!it->is_regular_file(typeError)) continue;
        const std::string name = it->path().filename().string();
        // The name must be longer than the extension, so a file named only ".wav" is left out. The
        // extension matches in any case.
        if (name.size() > 4 && EqualsIgnoringCase(name.substr(name.size() - 4), ".wav")) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string ua = UpperCase(a);
        const std::string ub = UpperCase(b);
        // Case-insensitive order, with ties broken by raw bytes, so "A.wav" always comes before
        // "a.wav".
        return ua != ub ? ua < ub : a < b;
    });
    return names;
}

std::optional<std::size_t> FindSoundEntry(const std::vector<std::string>& entries,
                                          std::string_view file) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (EqualsIgnoringCase(entries[i], file)) return i;
    }
    return std::nullopt;
}

}  // namespace vek
