// Local data folders under the application folder.
#include "base/DataFolders.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif

namespace vek {

DataFolders DataFolders::Under(std::string applicationFolder) {
    // The root folder "/" ends up empty here, so its data root is "/NetRepData/".
    while (!applicationFolder.empty() && applicationFolder.back() == '/') {
        // Every trailing slash goes, so "a/b//" and "a/b" both give "a/b/NetRepData/".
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
    // On Linux, /proc/self/exe links to the running executable; where it is absent or unreadable,
    // ec is set and callers fall back, RunningProgramDataHome to ".".
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return std::nullopt;
    return exe.parent_path().string();
}

std::filesystem::path UserDataFolder(const std::function<std::string(const char*)>& env) {
    const std::filesystem::path xdg = env("XDG_DATA_HOME");
    // A relative or empty XDG_DATA_HOME is ignored, as the XDG base directory rules ask, and HOME
    // is used in its place.
    if (xdg.is_absolute()) return xdg;
    const std::string home = env("HOME");
    // This empty path makes ChooseDataHome keep the program's own folder.
    if (home.empty()) return {};
    return std::filesystem::path(home) / ".local" / "share";
}

bool FolderWritable(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return false;
#if __has_include(<unistd.h>)
    // Asks for search as well as write permission, because making an entry in a directory needs
    // both.
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
#else
    // Without a permission query, a file made and removed again tells.
    const std::filesystem::path probe = folder / ".vek-write-probe";
    std::FILE* file = std::fopen(probe.string().c_str(), "wb");
    if (file == nullptr) return false;
    std::fclose(file);
    std::filesystem::remove(probe, ec);
    return true;
#endif
}

DataHome ChooseDataHome(const std::filesystem::path& programFolder, std::string_view package,
                        bool programFolderWritable, const std::filesystem::path& userDataFolder) {
    std::error_code ec;
    const std::filesystem::path share =
        programFolder.parent_path() / "share" / std::string(package);
    const std::filesystem::path packaged = share / "NetRepData";
    const bool installed = std::filesystem::is_directory(share, ec);
    // A program folder with no share/<package> beside its parent that can be written counts as a
    // build or portable copy; for a program in "x/bin", the share folder tested is
    // "x/share/<package>". With no user data folder, the program folder is kept even when
    // installed.
    if ((!installed && programFolderWritable) || userDataFolder.empty()) {
        return {.Folder = programFolder, .Seeds = std::nullopt};
    }
    DataHome home{.Folder = userDataFolder / std::string(package), .Seeds = std::nullopt};
    // A read-only copy with its own NetRepData beside it brings that along instead.
    const std::filesystem::path beside = programFolder / "NetRepData";
    // An installed program seeds from its package's NetRepData and a read-only copy from the
    // NetRepData beside it; with neither, the user's folder starts empty.
    if (installed) {
        if (std::filesystem::is_directory(packaged, ec)) home.Seeds = packaged;
    } else if (std::filesystem::is_directory(beside, ec)) {
        home.Seeds = beside;
    }
    return home;
}

DataHome RunningProgramDataHome(std::string_view package) {
    const std::filesystem::path program = RunningProgramFolder().value_or(".");
    const auto env = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::string(value) : std::string();
    };
    return ChooseDataHome(program, package, FolderWritable(program), UserDataFolder(env));
}

PreparedDataFolders PrepareDataFolders(const DataHome& home) {
    PreparedDataFolders prepared{.Folders = DataFolders::Under(home.Folder.string()), .Error = {}};
    const DataFolders& f = prepared.Folders;
    std::error_code ec;
    for (const std::string& folder : {f.DataRoot, f.GraphicsFolder, f.SoundsFolder}) {
        std::filesystem::create_directories(folder, ec);
        // Only a failure to make the data root is reported; a graphics or sounds folder that could
        // not be made is left for later file work to meet.
        if (ec && folder == f.DataRoot) {
            prepared.Error = "cannot make " + folder + ": " + ec.message();
            return prepared;
        }
    }
    // Without seeds the folders are made and nothing is copied.
    if (!home.Seeds) return prepared;
    namespace fs = std::filesystem;
    const fs::path root = f.DataRoot;
    fs::recursive_directory_iterator it(*home.Seeds, fs::directory_options::skip_permission_denied,
                                        ec);
    // An error from the iterator or from relative ends the whole copy, while a failing single
    // entry only sets entryError and the loop goes on.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Maps each seed path to the same place under the data root, so <seeds>/graphics/a.png
        // becomes <data root>/graphics/a.png.
        const fs::path target = root / fs::relative(it->path(), *home.Seeds, ec);
        if (ec) break;
        std::error_code entryError;
        // The recursive iterator visits a directory before its contents, so each target folder
        // exists before its files are copied into it.
        if (it->is_directory(entryError)) {
            fs::create_directories(target, entryError);
        } else if (it->is_regular_file(entryError) &&
                   !fs::exists(fs::symlink_status(target, entryError))) {
            // Whatever stands at the target, even a link to nowhere, is the user's.
            // One file that cannot be copied leaves the rest to be copied.
            fs::copy_file(it->path(), target, fs::copy_options::skip_existing, entryError);
        }
    }
    return prepared;
}

}  // namespace vek
