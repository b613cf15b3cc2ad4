// The folders each program keeps next to itself: the data root and its graphics and sounds
// folders.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vek {

// The strip names file of the data root.
inline constexpr const char* kStripNamesFileName = "StripNames.vek";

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

// Where a program keeps its NetRepData. A build or a portable copy keeps it beside the
// program, as it always has. An installed program (its package's files in
// `<program folder>/../share/<package>/`) or one whose folder cannot be written keeps it in the
// user's data folder, in a folder of its own, first filled from the package's defaults in
// `share/<package>/NetRepData/`.
struct DataHome {
    std::filesystem::path Folder;  // the folder NetRepData is under
    // The NetRepData whose files fill the data root on start, where the data root lacks them.
    std::optional<std::filesystem::path> Seeds;
};

// The user's data folder: $XDG_DATA_HOME when it is an absolute path, otherwise
// $HOME/.local/share; empty without either. `env` reads a variable (empty when unset).
std::filesystem::path UserDataFolder(const std::function<std::string(const char*)>& env);

// Whether the running user may create files in `folder` (false for a missing folder or a file).
bool FolderWritable(const std::filesystem::path& folder);

// The choice above. `package` names the program's folder in the user's data folder
// ("vek-repeater"); without a user's data folder the program's own folder is kept.
DataHome ChooseDataHome(const std::filesystem::path& programFolder, std::string_view package,
                        bool programFolderWritable, const std::filesystem::path& userDataFolder);

// Makes the data root and its graphics and sounds folders under `home.Folder` and copies into
// them every file of the seeds that is not there yet: a file the user has saved is never
// replaced. Returns the folders, or the reason the data root could not be made.
struct PreparedDataFolders {
    DataFolders Folders;
    std::string Error;  // empty when the data root is there
};
PreparedDataFolders PrepareDataFolders(const DataHome& home);

// The running program's data home, chosen as above from its folder and the environment.
DataHome RunningProgramDataHome(std::string_view package);

}  // namespace vek
