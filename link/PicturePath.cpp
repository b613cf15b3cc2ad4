// Rebasing of received paths, their place on this machine, and the picture path mode.
#include "link/PicturePath.h"

#include <system_error>
#include <vector>

#include "base/Text1252.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}
bool IsAsciiLetter(char c) {
    return AsciiUpper(c) >= 'A' && AsciiUpper(c) <= 'Z';
}

// Byte offset of `needle` (ASCII) in `text`, compared without regard to ASCII case.
std::optional<std::size_t> FindIgnoringCase(std::string_view text, std::string_view needle) {
    if (needle.size() > text.size()) return std::nullopt;
    for (std::size_t at = 0; at + needle.size() <= text.size(); ++at) {
        std::size_t k = 0;
        while (k < needle.size() && AsciiUpper(text[at + k]) == AsciiUpper(needle[k])) ++k;
        if (k == needle.size()) return at;
    }
    return std::nullopt;
}

// Byte offset of the character at `index` (from 0) of UTF-8 text; the text's size when it is
// shorter. A backslash never occurs inside a multi-byte character, so byte offsets found by
// searching for one are character boundaries.
std::size_t OffsetOfCharacter(std::string_view text, std::size_t index) {
    std::size_t offset = 0;
    for (std::size_t n = 0; n < index && offset < text.size(); ++n) {
        ++offset;
        while (offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80) {
            ++offset;
        }
    }
    return offset;
}

// Splits on both separators, resolving "." and ".." the way Windows does: ".." at the root
// stays at the root. Empty components are skipped.
std::optional<std::vector<std::string>> ResolveComponents(std::string_view rest) {
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i <= rest.size()) {
        std::size_t end = i;
        while (end < rest.size() && !IsSeparator(rest[end])) ++end;
        const std::string_view part = rest.substr(i, end - i);
        if (part.find('\0') != std::string_view::npos) return std::nullopt;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        i = end + 1;
    }
    return parts;
}

// The entries of `folder` whose names equal `name` without regard to case, each passing
// `wanted`: the first in name order.
template <typename Wanted>
std::optional<std::string> FirstEntryIgnoringCase(const fs::path& folder, std::string_view name,
                                                  Wanted wanted) {
    const std::string upper = UpperCase(name);
    std::optional<std::string> best;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (UpperCase(entry) == upper && (!best || entry < *best) && wanted(it->path())) {
            best = std::move(entry);
        }
    }
    return best;
}

// The entry of `folder` named `name`: exactly that name when it exists, else the first (in
// name order) that equals it without regard to case, else `name` as given.
std::string MatchEntry(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(folder / name, ec))) return name;
    return FirstEntryIgnoringCase(folder, name, [](const fs::path&) { return true; })
        .value_or(name);
}

std::optional<std::filesystem::path> FileUnder(fs::path root, std::string_view rest) {
    const auto parts = ResolveComponents(rest);
    if (!parts || parts->empty()) return std::nullopt;
    for (const std::string& part : *parts) root /= MatchEntry(root, part);
    return root;
}

// The place of a root such as a drive letter or a host name: lower-cased, and one plain
// component, so that it cannot climb out of its folder.
std::optional<std::string> RootName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    std::string lower(name);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return lower;
}

}  // namespace

std::optional<std::string> TranslateDataPath(std::string_view received) {
    std::optional<std::size_t> dataFolder;
    for (const std::string_view name : kDataFolderNames) {
        dataFolder = FindIgnoringCase(received, name);
        if (dataFolder) break;
    }
    if (!dataFolder) return std::nullopt;
    const std::size_t headEnd = received.find('\\', OffsetOfCharacter(received, 2));
    if (headEnd == std::string_view::npos) return std::nullopt;
    std::string result(received.substr(0, headEnd));
    result += received.substr(*dataFolder);
    return result;
}

std::optional<std::filesystem::path> LocalFileFor(std::string_view received,
                                                  const std::filesystem::path& dataRoot) {
    if (received.empty()) return std::nullopt;
    if (received.front() == '/') {
        if (received.find('\0') != std::string_view::npos) return std::nullopt;
        return fs::path(received);
    }
    if (received.size() >= 3 && IsAsciiLetter(received[0]) && received[1] == ':' &&
        IsSeparator(received[2])) {
        const auto drive = RootName(received.substr(0, 1));
        fs::path root = dataRoot / "drives";
        root /= MatchEntry(root, *drive);
        return FileUnder(root, received.substr(3));
    }
    if (received.size() >= 2 && received[0] == '\\' && IsSeparator(received[1])) {
        const std::string_view unc = received.substr(2);
        const std::size_t hostEnd = std::min(unc.find_first_of("\\/"), unc.size());
        const std::string_view afterHost = unc.substr(std::min(hostEnd + 1, unc.size()));
        const std::size_t shareEnd = std::min(afterHost.find_first_of("\\/"), afterHost.size());
        const auto host = RootName(unc.substr(0, hostEnd));
        const auto share = afterHost.substr(0, shareEnd);
        if (!host || !RootName(share)) return std::nullopt;
        fs::path root = dataRoot / "hosts";
        root /= MatchEntry(root, *host);
        root /= MatchEntry(root, std::string(share));
        return FileUnder(root, afterHost.substr(std::min(shareEnd + 1, afterHost.size())));
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> FindFileIgnoringCase(const std::filesystem::path& folder,
                                                          std::string_view fileName) {
    std::error_code ec;
    const fs::path exact = folder / fileName;
    if (fs::is_regular_file(exact, ec)) return exact;
    const auto entry = FirstEntryIgnoringCase(folder, fileName, [](const fs::path& path) {
        std::error_code error;
        return fs::is_regular_file(path, error);
    });
    if (!entry) return std::nullopt;
    return folder / *entry;
}

std::optional<std::filesystem::path> DiskFileLookup::FindFile(std::string_view received) const {
    const auto local = LocalFileFor(received, dataRoot_);
    if (!local) return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(*local, ec)) return std::nullopt;
    return local;
}

std::optional<PicturePathMode> PicturePathModeFor(std::string_view logoFile,
                                                  const ReceivedFileLookup& files) {
    if (logoFile.empty() || files.FindFile(logoFile)) return PicturePathMode::AsGiven;
    const auto translated = TranslateDataPath(logoFile);
    if (!translated || files.FindFile(*translated)) return PicturePathMode::DataFolder;
    return std::nullopt;
}

bool DecidePicturePathMode(BoutState& state, std::string_view logoFile,
                           const ReceivedFileLookup& files) {
    if (state.PicturePathDecided) return false;
    const auto mode = PicturePathModeFor(logoFile, files);
    if (!mode) return false;
    state.PicturePath = *mode;
    state.PicturePathDecided = true;
    return true;
}

std::optional<std::filesystem::path> PictureFileFor(PicturePathMode mode, std::string_view received,
                                                    const ReceivedFileLookup& files) {
    switch (mode) {
        case PicturePathMode::None:
            return std::nullopt;
        case PicturePathMode::AsGiven:
            return files.FindFile(received);
        case PicturePathMode::DataFolder:
            break;
    }
    const auto translated = TranslateDataPath(received);
    if (!translated) return std::nullopt;
    return files.FindFile(*translated);
}

std::optional<std::filesystem::path> PictureFileFor(const BoutState& state,
                                                    std::string_view received,
                                                    const ReceivedFileLookup& files) {
    return PictureFileFor(state.PicturePath, received, files);
}

std::optional<std::filesystem::path> ScoreSheetFileFor(const BoutState& state,
                                                       std::string_view received,
                                                       const ReceivedFileLookup& files) {
    // A score sheet is read even before any picture has decided the mode.
    const bool rebase = state.PicturePath == PicturePathMode::DataFolder;
    return PictureFileFor(rebase ? PicturePathMode::DataFolder : PicturePathMode::AsGiven, received,
                          files);
}

}  // namespace vek
