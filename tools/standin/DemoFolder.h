// The stand-in's data folder: where the demo's files lie and the paths it sends for them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vek {

// Files are named relative to the folder with '/' ("pix/logo.jpg").
class DemoFolder {
public:
    // `local` is made absolute. With `windowsPaths` the paths sent are "C:\VekTVdata\..."
    // whatever the local folder is called, so clients can try their path mapping.
    DemoFolder(const std::filesystem::path& local, bool windowsPaths);

    const std::filesystem::path& Local() const { return local_; }
    std::filesystem::path LocalPath(std::string_view relative) const;
    // The path as the scoring machine names it in a message.
    std::string SentPath(std::string_view relative) const;

private:
    std::filesystem::path local_;
    bool windowsPaths_;
};

// The demo's file names.
std::string DemoLogoFile();
std::string DemoPhotoFile(int seat);
std::string DemoFlagFile(std::string_view countryCode);
std::string DemoClubLogoFile(int seat);
std::string DemoSheetFile(int stripNumber);

}  // namespace vek
