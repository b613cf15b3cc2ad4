// The folders each program keeps next to itself: the data root and its graphics and sounds
// folders.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vek {

struct DataFolders {
    std::string DataRoot;        // <application folder>/NetRepData/
    std::string GraphicsFolder;  // <application folder>/NetRepData/graphics/
    std::string SoundsFolder;    // <application folder>/NetRepData/sounds/

    // The folders under `applicationFolder` (the folder of the running program; a trailing
    // '/' is dropped). Each ends with '/', so a file name is simply appended.
    static DataFolders Under(std::string applicationFolder);

    std::string StripNamesFile() const;
};

// The folder of the running program, without a trailing '/'; nothing when the system does not
// tell it.
std::optional<std::string> RunningProgramFolder();

}  // namespace vek
