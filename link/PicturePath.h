// Paths received from the scoring machine: rebasing onto its data folder, the picture path
// mode, and where such a path lies on this machine.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "link/BoutState.h"

namespace vek {

// The scoring machine's data folder names, tried in this order without regard to case.
inline constexpr std::string_view kDataFolderNames[] = {"\\VekTVdata", "\\VekFMData"};

// Rebases a received Windows path onto the scoring machine's data folder: the head of the
// path (the text before the first backslash at or after its third character: a drive such as
// "C:" or "\\HOST") followed by the rest of the path from the data folder name on. Nothing
// when the path names neither data folder or has no such backslash.
//   C:\VekTVdata\pix\flag.jpg          -> unchanged
//   D:\Fencing\VekTVdata\pix\photo.jpg -> D:\VekTVdata\pix\photo.jpg
//   \\STRIP3\Shared\VekFMData\s.veks   -> \\STRIP3\VekFMData\s.veks
//   C:\Pictures\logo.jpg               -> nothing
std::optional<std::string> TranslateDataPath(std::string_view received);

// Where a received path lies on this machine. The scoring machine runs on Windows and sends
// Windows paths; this machine reaches its files through folders under the data root
// (`DataFolders::DataRoot`, the NetRepData folder next to the program):
//
//   /srv/pix/a.jpg               -> /srv/pix/a.jpg (a local path, used as it stands)
//   C:\VekTVdata\pix\a.jpg       -> <data root>/drives/c/VekTVdata/pix/a.jpg
//   \\STRIP3\VekFMData\s.veks    -> <data root>/hosts/strip3/VekFMData/s.veks
//
// So that a client on another machine finds the pictures and score sheets, the operator mounts
// or links the scoring machine's drives and shares there: the drive C: as
// NetRepData/drives/c/, the share \\STRIP3\VekFMData as NetRepData/hosts/strip3/vekfmdata/
// (drive letters and host names in lower case). The scoring-machine stand-in sends local
// paths by default, so that it works on one machine without any of this.
//
// Rules:
// - a path that begins with '/' is a local path and is used as it stands;
// - "X:" and a separator: the drive X, lower-cased, under drives/;
// - "\\HOST\share": the share of the host, lower-cased, under hosts/;
// - '\' and '/' both separate components; empty components and "." are skipped, and ".."
//   goes up one component but never above the drive or share, so no received path reaches
//   outside drives/ and hosts/ unless it is a plain local path;
// - each component is looked up among the entries that exist on disk as Windows does: the
//   exact name first, then a name equal without regard to case ("S.VEKS" finds "s.veks");
//   a component that does not exist is kept as received;
// - any other form (relative, empty, a bare drive "C:" or root "C:\", a component holding a
//   NUL byte) names no file.
// Nothing here throws; a folder that cannot be read simply matches nothing.
std::optional<std::filesystem::path> LocalFileFor(std::string_view received,
                                                  const std::filesystem::path& dataRoot);

// The regular file `fileName` of `folder` as a case-blind file system would find it: that
// exact name first, then the first entry, in name order, whose name equals it without regard
// to case. Nothing when there is none or the folder cannot be read.
std::optional<std::filesystem::path> FindFileIgnoringCase(const std::filesystem::path& folder,
                                                          std::string_view fileName);

// The file-existence test of the received paths: the local file a received path names, when
// that file exists.
class ReceivedFileLookup {
public:
    virtual ~ReceivedFileLookup() = default;
    virtual std::optional<std::filesystem::path> FindFile(std::string_view received) const = 0;
};

// Looks received paths up on this machine's disk through `LocalFileFor`; only regular files
// (or links to them) count as existing.
class DiskFileLookup final : public ReceivedFileLookup {
public:
    explicit DiskFileLookup(std::filesystem::path dataRoot) : dataRoot_(std::move(dataRoot)) {}
    std::optional<std::filesystem::path> FindFile(std::string_view received) const override;

private:
    std::filesystem::path dataRoot_;
};

// The mode a logo path decides:
// 1. the logo path as received names an existing file: `AsGiven`;
// 2. otherwise its translation names an existing file, or it cannot be translated:
//    `DataFolder`;
// 3. otherwise nothing.
// An empty logo path counts as existing (the scoring machine sends no logo, and its pictures
// are then used as given), so it decides `AsGiven`. It looks files up, so on a mount whose
// host has gone it can take long: the programs run it off the user-interface thread.
std::optional<PicturePathMode> PicturePathModeFor(std::string_view logoFile,
                                                  const ReceivedFileLookup& files);

// The picture path mode decision of an identity message, made while no decision stands; when
// the logo decides nothing, the mode in force stays. Returns whether a decision was made.
bool DecidePicturePathMode(BoutState& state, std::string_view logoFile,
                           const ReceivedFileLookup& files);

// The existing local file to load for a received picture path under `mode`: none without a
// mode; the path as received for `AsGiven`; its translation for `DataFolder` (none when it
// cannot be translated).
std::optional<std::filesystem::path> PictureFileFor(PicturePathMode mode, std::string_view received,
                                                    const ReceivedFileLookup& files);
// The same under the mode in force.
std::optional<std::filesystem::path> PictureFileFor(const BoutState& state,
                                                    std::string_view received,
                                                    const ReceivedFileLookup& files);

// The same for the path of a score-sheet message: it is translated only in `DataFolder`
// mode (none when it cannot be), and used as received otherwise, with or without a mode.
std::optional<std::filesystem::path> ScoreSheetFileFor(const BoutState& state,
                                                       std::string_view received,
                                                       const ReceivedFileLookup& files);

}  // namespace vek
