// Local data folders under the application folder.
#include "link/DataFolders.h"

#include <system_error>

#include "link/StripLabels.h"

namespace vek {

DataFolders DataFolders::Under(std::string applicationFolder) {
    // The root folder "/" ends up empty here, so its data root is "/NetRepData/".
    while (!applicationFolder.empty() && applicationFolder.back() == '/') {
        applicationFolder.pop_back();
    }
    DataFolders f;
    f.DataRoot = applicationFolder + "/NetRepData/";
    f.GraphicsFolder = f.DataRoot + "graphics/";
    f.SoundsFolder = f.DataRoot + "sounds/";
    return f;
}

std::string DataFolders::StripNamesFile() const {
    return DataRoot + kStripNamesFileName;
}

std::optional<std::string> RunningProgramFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return std::nullopt;
    return exe.parent_path().string();
}

}  // namespace vek
