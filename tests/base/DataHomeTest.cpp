// Where a program keeps NetRepData: beside a build or a portable copy, in the user's data folder
// once installed or when its own folder cannot be written, filled from the packaged defaults
// without ever replacing a file the user has saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "base/DataFolders.h"

#if __has_include(<sys/wait.h>)
#include <sys/wait.h>
#include <unistd.h>
// Defined only where sys/wait.h exists. It gates the part of the writability test that forks and
// changes user.
#define VEK_CAN_DROP_PRIVILEGES 1
#endif

namespace vek {
namespace {

namespace fs = std::filesystem;

// Creates the parent folders first so a nested seed path can be written in one call. The temporary
// stream closes at the end of the statement, so the file is complete when the next line runs.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A missing file reads as the empty string, because the stream has nothing to yield.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DataHomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root is unique per random seed and test name. It is removed before being created so
        // that leftover files from a run with the same seed cannot affect the test.
        root_ =
            fs::temp_directory_path() /
            ("vek-data-home-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override {
        std::error_code ec;
        // Gives the owner full rights on root_ again before removing it, since the writability
        // test removes group and others' write on root_. Errors are collected in ec and ignored.
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }
    fs::path root_;
};

// UserDataFolder takes its environment as a lookup function. An absolute XDG_DATA_HOME is used as
// it is; a relative one is passed over for HOME/.local/share; with neither set, the result is an
// empty path.
TEST(UserDataFolderTest, XdgDataHomeWhenAbsoluteElseTheHomeFolders) {
    const struct {
        std::map<std::string, std::string> env;
        fs::path expected;
    } cases[] = {
        {{{"XDG_DATA_HOME", "/srv/data"}, {"HOME", "/home/ref"}}, "/srv/data"},
        {{{"XDG_DATA_HOME", "relative/data"}, {"HOME", "/home/ref"}}, "/home/ref/.local/share"},
        {{{"HOME", "/home/ref"}}, "/home/ref/.local/share"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        // An unset variable looks up as the empty string.
        const auto env = [&](const char* name) {
            const auto it = c.env.find(name);
            return it == c.env.end() ? std::string() : it->second;
        };
        EXPECT_EQ(UserDataFolder(env), c.expected) << c.expected;
    }
}

TEST_F(DataHomeTest, ABuildKeepsItsFolderAndAnInstalledOrReadOnlyProgramTheUsers) {
    const fs::path build = root_ / "build" / "bin";
    const fs::path installed = root_ / "usr" / "bin";
    const fs::path packaged = root_ / "usr" / "share" / "vek-repeater" / "NetRepData";
    const fs::path portable = root_ / "stick" / "VekRepeater";
    fs::create_directories(build);
    fs::create_directories(installed);
    fs::create_directories(packaged);
    fs::create_directories(portable / "NetRepData");
    fs::create_directories(root_ / "opt" / "bin");
    // The opt tree has a share/vek-repeater folder but no NetRepData inside it, so it is an
    // installed layout with no packaged defaults.
    fs::create_directories(root_ / "opt" / "share" / "vek-repeater" / "autostart");
    const fs::path user = root_ / "home" / ".local" / "share";

    // Cases cover a build that keeps its own folder with no seeds, installed copies that use the
    // user's folder seeded from share/<name>/NetRepData even when writable, a read-only portable
    // copy seeded from its own NetRepData, and a program with no user folder that stays in its
    // own.
    const struct {
        const char* what;
        fs::path program;
        bool writable;
        fs::path user;
        fs::path folder;
        std::optional<fs::path> seeds;
    } cases[] = {
        {"a build", build, true, user, build, std::nullopt},
        {"an installed program, even in a folder it may write", installed, true, user,
         user / "vek-repeater", packaged},
        {"an installed program", installed, false, user, user / "vek-repeater", packaged},
        {"a read-only copy brings its own data", portable, false, user, user / "vek-repeater",
         portable / "NetRepData"},
        {"a read-only build without data", build, false, user, user / "vek-repeater", std::nullopt},
        {"no user's data folder", installed, false, fs::path(), installed, std::nullopt},
        {"an installed program without defaults", root_ / "opt" / "bin", true, user,
         user / "vek-repeater", std::nullopt},
    };
    for (const auto& c : cases) {
        const DataHome home = ChooseDataHome(c.program, "vek-repeater", c.writable, c.user);
        EXPECT_EQ(home.Folder, c.folder) << c.what;
        EXPECT_EQ(home.Seeds, c.seeds) << c.what;
    }
}

TEST_F(DataHomeTest, SeedingFillsWhatIsMissingAndNeverReplacesASavedFile) {
    const fs::path seeds = root_ / "share" / "NetRepData";
    Write(seeds / "sounds" / "sounds.vek", "packaged settings");
    Write(seeds / "sounds" / "hit.wav", "packaged hit");
    Write(seeds / "graphics" / "pix" / "logo.png", "packaged logo");
    const fs::path home = root_ / "home" / "vek-repeater";

    // The first preparation copies every seed file. DataRoot is returned as a string ending in a
    // separator.
    const PreparedDataFolders first = PrepareDataFolders({.Folder = home, .Seeds = seeds});
    ASSERT_EQ(first.Error, "");
    EXPECT_EQ(first.Folders.DataRoot, (home / "NetRepData/").string());
    EXPECT_EQ(Read(home / "NetRepData" / "sounds" / "sounds.vek"), "packaged settings");
    EXPECT_EQ(Read(home / "NetRepData" / "graphics" / "pix" / "logo.png"), "packaged logo");

    // The user saves settings and removes a sound; the next start brings back only the sound.
    Write(home / "NetRepData" / "sounds" / "sounds.vek", "saved settings");
    fs::remove(home / "NetRepData" / "sounds" / "hit.wav");
    // A link the user left pointing nowhere is theirs too: nothing is written through it.
    fs::create_symlink(root_ / "nowhere.png", home / "NetRepData" / "graphics" / "pix" / "x.png");
    Write(seeds / "graphics" / "pix" / "x.png", "packaged x");
    ASSERT_EQ(PrepareDataFolders({.Folder = home, .Seeds = seeds}).Error, "");
    EXPECT_EQ(Read(home / "NetRepData" / "sounds" / "sounds.vek"), "saved settings");
    EXPECT_EQ(Read(home / "NetRepData" / "sounds" / "hit.wav"), "packaged hit");
    EXPECT_FALSE(fs::exists(root_ / "nowhere.png"));

    // Without seeds the folders are still made, ready for the first save.
    const fs::path bare = root_ / "bare";
    ASSERT_EQ(PrepareDataFolders({.Folder = bare, .Seeds = std::nullopt}).Error, "");
    EXPECT_TRUE(fs::is_directory(bare / "NetRepData" / "sounds"));
    EXPECT_TRUE(fs::is_directory(bare / "NetRepData" / "graphics"));

    // A data root that cannot be made is reported.
    Write(root_ / "file", "not a folder");
    // A regular file where the data folder should be makes preparation report a non-empty error.
    EXPECT_NE(PrepareDataFolders({.Folder = root_ / "file", .Seeds = seeds}).Error, "");
}

TEST_F(DataHomeTest, AFolderIsWritableOnlyForAUserAllowedToWriteIt) {
    EXPECT_TRUE(FolderWritable(root_));
    EXPECT_FALSE(FolderWritable(root_ / "missing"));
    Write(root_ / "file", "x");
    // A path that does not exist and a path that is a regular file both count as not writable.
    EXPECT_FALSE(FolderWritable(root_ / "file"));
#if defined(VEK_CAN_DROP_PRIVILEGES)
    // Permissions bind every user but the superuser, who looks through the eyes of an ordinary
    // user in a child process.
    const fs::path open = root_ / "open";
    const fs::path shut = root_ / "shut";
    fs::create_directories(open);
    fs::create_directories(shut);
    // root_ keeps write only for its owner. open is writable by everyone, and shut is only
    // readable and searchable, so only open should pass for another user.
    const fs::perms readable = fs::perms::owner_read | fs::perms::owner_exec |
                               fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(root_, readable | fs::perms::owner_write);
    fs::permissions(open, fs::perms::all);
    fs::permissions(shut, readable);
    // The change of user happens in a child process so the test process keeps its own rights. The
    // child leaves through _exit, so the copied test state is not torn down a second time.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // When running as the superuser, the group is changed before the user, because after
        // setuid the process can no longer change its group. If the change fails, the child exits
        // with 3.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        ::_exit(FolderWritable(open) && !FolderWritable(shut) ? 0 : 1);
    }
    int status = 0;
    // The parent waits for the child and requires a normal exit. Code 0 means open was writable
    // and shut was not.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a wrong answer; 3: no ordinary user to be";
#endif
}

}  // namespace
}  // namespace vek
