// Received paths: rebasing onto the data folder, their place on this machine and the picture
// path mode.
#include <gtest/gtest.h>

#include "link/PicturePath.h"
#include "tests/support/LinkTestSupport.h"

namespace vek::test {
namespace {

namespace fs = std::filesystem;

// Judging by the table, TranslateDataPath keeps the head up to the first backslash at or after the
// third character. It then drops everything from there up to the first data folder name, found
// without regard to case, and gives nullopt when no such name follows. For example,
// "D:\Fencing\VekTVdata\pix\photo.jpg" keeps "D:" and becomes "D:\VekTVdata\pix\photo.jpg".
TEST(TranslateDataPath, RebasesOntoTheDataFolder) {
    // Each row pairs a received path with the rebased path expected, or with nullopt when nothing
    // is to be rebased.
    const std::vector<std::pair<std::string, std::optional<std::string>>> table{
        {"C:\\VekTVdata\\pix\\flag.jpg", "C:\\VekTVdata\\pix\\flag.jpg"},
        {"D:\\Fencing\\VekTVdata\\pix\\photo.jpg", "D:\\VekTVdata\\pix\\photo.jpg"},
        {"\\\\STRIP3\\Shared\\VekFMData\\sheet.veks", "\\\\STRIP3\\VekFMData\\sheet.veks"},
        {"C:\\Pictures\\logo.jpg", std::nullopt},
        {"e:\\x\\vektvdata\\a.bmp", "e:\\vektvdata\\a.bmp"},
        {"C:\\A\\VEKFMDATA\\s.veks", "C:\\VEKFMDATA\\s.veks"},
        // The first name is tried first wherever it stands.
        {"C:\\VekFMData\\x\\VekTVdata\\y", "C:\\VekTVdata\\y"},
        // No backslash at or after the third character.
        {"\\VekTVdata", std::nullopt},
        // Forward slashes do not separate here.
        {"C:/x/VekTVdata/a.jpg", std::nullopt},
        {"", std::nullopt},
        // The head is counted in characters: "é" is one, as on the scoring machine.
        {"é\\a\\VekTVdata\\x", "é\\a\\VekTVdata\\x"},
        {"éé\\b\\VekTVdata\\x", "éé\\VekTVdata\\x"},
    };
    for (const auto& [received, rebased] : table) {
        // The received text is streamed into a failure, so a failing row names itself.
        EXPECT_EQ(TranslateDataPath(received), rebased) << received;
    }
}

// The members must stay in this order, since they initialise in declaration order: root is built
// from folder, and lookup from root.
class ReceivedPaths : public testing::Test {
protected:
    TempFolder folder;
    fs::path root = folder.Path() / "NetRepData";
    DiskFileLookup lookup{root};

    // Writes a file at root/relative and returns its full path, which is what FindFile is expected
    // to give back.
    fs::path Put(const std::string& relative) {
        return folder.Write(fs::path("NetRepData") / relative);
    }
};

// A drive path maps under drives/ with the letter in lower case, and a UNC path maps under hosts/
// with the host in lower case. Each component is then matched on disk without case, either slash
// separates, "." and empty components fall away, and ".." removes the component before it.
TEST_F(ReceivedPaths, DriveAndHostFormsMatchComponentsWithoutCase) {
    const auto photo = Put("drives/c/VekTVdata/Pix/Photo.JPG");
    const auto sheet = Put("hosts/strip3/vekfmdata/s.veks");
    // Each row pairs one spelling of a received path with the file it must find.
    const std::vector<std::pair<std::string, fs::path>> found{
        {"C:\\VekTVdata\\Pix\\Photo.JPG", photo},
        {"c:/VEKTVDATA/pix/photo.jpg", photo},
        {"C:\\VekTVdata\\\\.\\Pix\\x\\..\\Photo.jpg", photo},
        {"\\\\STRIP3\\VekFMData\\S.VEKS", sheet},
        {"\\\\strip3/VEKFMDATA/s.veks", sheet},
        {"\\\\Strip3\\VekFMData\\old\\..\\s.veks", sheet},
    };
    for (const auto& [received, file] : found) {
        EXPECT_EQ(lookup.FindFile(received), file) << received;
    }
    // A path whose folders are not there keeps its spelling.
    EXPECT_EQ(LocalFileFor("Q:\\Some\\Where.jpg", root), root / "drives/q/Some/Where.jpg");
    // FindFile gives nullopt when no file matches, while LocalFileFor still forms a path from the
    // spelling.
    EXPECT_EQ(lookup.FindFile("C:\\VekTVdata\\Pix\\Missing.jpg"), std::nullopt);
    // A folder is not a file.
    EXPECT_EQ(lookup.FindFile("C:\\VekTVdata\\Pix"), std::nullopt);
}

// This relies on a file system where "a.txt" and "A.txt" can both exist. An exact name wins;
// otherwise the first in name order wins, and "A.txt" sorts before "a.txt" because 'A' is 0x41 and
// 'a' is 0x61.
TEST_F(ReceivedPaths, ExactNameWinsThenFirstInNameOrder) {
    Put("drives/c/a.txt");
    Put("drives/c/A.txt");
    EXPECT_EQ(LocalFileFor("C:\\a.txt", root), root / "drives/c/a.txt");
    EXPECT_EQ(LocalFileFor("C:\\A.txt", root), root / "drives/c/A.txt");
    EXPECT_EQ(LocalFileFor("C:\\A.TXT", root), root / "drives/c/A.txt");
}

// Whatever the scoring machine sends, only a plain local path leaves drives/ and hosts/.
TEST_F(ReceivedPaths, DotDotNeverClimbsAboveTheDriveOrShare) {
    // These files sit above the drive and share folders, so any ".." that escaped would find them.
    Put("secret.txt");
    Put("drives/secret.txt");
    Put("hosts/strip3/secret.txt");
    // A ".." at the top is dropped, so the path stays in drives/c. For a UNC path the host and the
    // first folder after it form the floor, which is why "share" survives.
    const std::vector<std::pair<std::string, fs::path>> confined{
        {"C:\\..\\..\\secret.txt", root / "drives/c/secret.txt"},
        {"C:\\a\\..\\..\\..\\..\\secret.txt", root / "drives/c/secret.txt"},
        {"C:/../../../secret.txt", root / "drives/c/secret.txt"},
        {"\\\\STRIP3\\share\\..\\..\\secret.txt", root / "hosts/strip3/share/secret.txt"},
    };
    for (const auto& [received, local] : confined) {
        EXPECT_EQ(LocalFileFor(received, root), local) << received;
        // Nothing exists at the confined place, so the files planted above it are never found.
        EXPECT_EQ(lookup.FindFile(received), std::nullopt) << received;
    }
    // Each of these gives nullopt: a host spelled "..", "." or empty, a ".." right after the host,
    // nothing below the share or the host, and a path with an embedded NUL.
    for (const std::string& received : std::vector<std::string>{
             "\\\\..\\share\\secret.txt", "\\\\.\\x\\secret.txt", "\\\\strip3\\..\\secret.txt",
             "\\\\\\\\secret.txt", "\\\\strip3", "\\\\strip3\\share", "\\\\strip3\\share\\..",
             std::string("C:\\a") + '\0' + "\\..\\secret.txt"}) {
        EXPECT_EQ(LocalFileFor(received, root), std::nullopt) << received;
    }
}

// A path already on this machine is returned as it is, and a rooted POSIX path keeps its ".."
// unresolved.
TEST_F(ReceivedPaths, LocalPathsAndFormsThatNameNoFile) {
    const auto local = Put("drives/c/local.jpg");
    EXPECT_EQ(LocalFileFor(local.string(), root), local);
    EXPECT_EQ(lookup.FindFile(local.string()), local);
    EXPECT_EQ(LocalFileFor("/no/such/../file", root), fs::path("/no/such/../file"));
    // None of these names a drive root with a file below it or a host, so each gives nullopt. This
    // covers a bare or drive-relative "C:", a relative path, a digit or nothing as the drive
    // letter, and a single-backslash rooted path.
    for (const std::string received :
         {"", "C:", "C:\\", "C:\\.\\..", "C:relative.jpg", "pix\\a.jpg", "local.jpg", "1:\\a",
          ":\\a", "\\single\\rooted.jpg"}) {
        EXPECT_EQ(LocalFileFor(received, root), std::nullopt) << received;
    }
}

// Adds a fresh bout state and one logo under drive d's data folder.
class PicturePathDecision : public ReceivedPaths {
protected:
    BoutState state;
    fs::path logo = Put("drives/d/VekTVdata/logo.jpg");
};

// The logo is found exactly as received, so the mode becomes AsGiven. PicturePathDecided then
// latches it: later calls return false and change nothing until ResetBoutState clears the flag,
// though the reset leaves the mode's value as it was.
TEST_F(PicturePathDecision, LogoFoundAsReceivedStandsUntilTheNextReset) {
    EXPECT_TRUE(DecidePicturePathMode(state, "D:\\VekTVdata\\logo.jpg", lookup));
    EXPECT_EQ(state.PicturePath, PicturePathMode::AsGiven);
    EXPECT_TRUE(state.PicturePathDecided);

    // Later identity messages do not change it.
    EXPECT_FALSE(DecidePicturePathMode(state, "C:\\Pictures\\logo.jpg", lookup));
    EXPECT_EQ(state.PicturePath, PicturePathMode::AsGiven);

    ResetBoutState(state);
    EXPECT_FALSE(state.PicturePathDecided);
    EXPECT_EQ(state.PicturePath, PicturePathMode::AsGiven);
    EXPECT_TRUE(DecidePicturePathMode(state, "C:\\Pictures\\logo.jpg", lookup));
    EXPECT_EQ(state.PicturePath, PicturePathMode::DataFolder);
}

// Each of these decides DataFolder. "D:\Fencing\…" is found only after rebasing.
// "\\PC\x\vektvdata\LOGO.JPG" rebases to hosts/pc and is matched without case. The last two hold
// no data folder name at all.
TEST_F(PicturePathDecision, TranslatedOrUntranslatableLogoChoosesTheDataFolder) {
    Put("hosts/pc/VekTVdata/logo.jpg");
    for (const std::string received :
         {"D:\\Fencing\\VekTVdata\\logo.jpg", "\\\\PC\\x\\vektvdata\\LOGO.JPG",
          "C:\\Pictures\\logo.jpg", "relative.jpg"}) {
        // Each row gets a fresh state, because the first decision latches.
        BoutState fresh;
        EXPECT_TRUE(DecidePicturePathMode(fresh, received, lookup)) << received;
        EXPECT_EQ(fresh.PicturePath, PicturePathMode::DataFolder) << received;
    }
}

// The logo lies in a data folder but is missing even after rebasing, so nothing is decided: the
// mode stays at its initial None and the call returns false.
TEST_F(PicturePathDecision, DataFolderLogoThatIsMissingDecidesNothing) {
    EXPECT_FALSE(DecidePicturePathMode(state, "D:\\Fencing\\VekTVdata\\other.jpg", lookup));
    EXPECT_EQ(state.PicturePath, PicturePathMode::None);
    EXPECT_FALSE(state.PicturePathDecided);
    // The next identity message tries again.
    EXPECT_TRUE(DecidePicturePathMode(state, "D:\\Fencing\\VekTVdata\\logo.jpg", lookup));
    EXPECT_EQ(state.PicturePath, PicturePathMode::DataFolder);
}

// An empty logo decides AsGiven straight away, without any lookup.
TEST_F(PicturePathDecision, EmptyLogoUsesPathsAsGiven) {
    EXPECT_TRUE(DecidePicturePathMode(state, "", lookup));
    EXPECT_EQ(state.PicturePath, PicturePathMode::AsGiven);
}

// Under None, pictures load nothing while score sheets are still looked up as received. Under
// AsGiven, paths are looked up only as received. Under DataFolder, paths are rebased first, so
// both D: spellings find the logo.
TEST_F(PicturePathDecision, FilesToLoadUnderEachMode) {
    const std::string asReceived = "D:\\VekTVdata\\logo.jpg";
    const std::string elsewhere = "D:\\Fencing\\VekTVdata\\logo.jpg";
    // This path does contain "VekTVdata", but between forward slashes, which TranslateDataPath
    // does not split on. So it rebases to nothing under DataFolder.
    const std::string noDataFolder = logo.string();

    EXPECT_EQ(PictureFileFor(state, asReceived, lookup), std::nullopt);
    EXPECT_EQ(ScoreSheetFileFor(state, asReceived, lookup), logo);

    state.PicturePath = PicturePathMode::AsGiven;
    EXPECT_EQ(PictureFileFor(state, asReceived, lookup), logo);
    EXPECT_EQ(PictureFileFor(state, elsewhere, lookup), std::nullopt);
    EXPECT_EQ(PictureFileFor(state, noDataFolder, lookup), logo);

    state.PicturePath = PicturePathMode::DataFolder;
    EXPECT_EQ(PictureFileFor(state, asReceived, lookup), logo);
    EXPECT_EQ(PictureFileFor(state, elsewhere, lookup), logo);
    EXPECT_EQ(PictureFileFor(state, noDataFolder, lookup), std::nullopt);
    EXPECT_EQ(ScoreSheetFileFor(state, elsewhere, lookup), logo);
    EXPECT_EQ(ScoreSheetFileFor(state, noDataFolder, lookup), std::nullopt);
}

}  // namespace
}  // namespace vek::test
