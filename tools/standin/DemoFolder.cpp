// The stand-in's data folder and the names of the demo's files.
#include "tools/standin/DemoFolder.h"

#include <algorithm>

namespace vek {

DemoFolder::DemoFolder(const std::filesystem::path& local, bool windowsPaths)
    : local_(std::filesystem::absolute(local).lexically_normal()), windowsPaths_(windowsPaths) {}

std::filesystem::path DemoFolder::LocalPath(std::string_view relative) const {
    return local_ / std::filesystem::path(relative).lexically_normal();
}

std::string DemoFolder::SentPath(std::string_view relative) const {
    if (!windowsPaths_) return LocalPath(relative).string();
    std::string path = "C:\\VekTVdata\\" + std::string(relative);
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string DemoLogoFile() {
    return "pix/logo.jpg";
}

std::string DemoPhotoFile(int seat) {
    return "pix/photo-" + std::to_string(seat) + ".jpg";
}

std::string DemoFlagFile(std::string_view countryCode) {
    return "pix/flag-" + std::string(countryCode) + ".bmp";
}

std::string DemoClubLogoFile(int seat) {
    return "pix/club-" + std::to_string(seat) + ".png";
}

std::string DemoSheetFile(int stripNumber) {
    return "strip" + std::to_string(stripNumber) + ".veks";
}

}  // namespace vek
