// Received paths read only as regular files, within a limit, and never waited on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/RegularFile.h"

namespace vek {
namespace {

class RegularFileTest : public ::testing::Test {
protected:
    // The folder name combines the process id and the test name, so concurrent test programs and
    // separate tests never share files.
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("vek-regular-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Makes a file of `size` bytes of 'x', so each case has a known length to compare with the
    // limit.
    std::filesystem::path Write(const std::string& name, std::size_t size) {
        const std::filesystem::path path = folder_ / name;
        std::ofstream(path, std::ios::binary) << std::string(size, 'x');
        return path;
    }

    std::filesystem::path folder_;
};

TEST_F(RegularFileTest, OnlyARegularFileWithinTheLimitIsRead) {
    const std::filesystem::path fifo = folder_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // no writer: opening it to read would wait
    struct Case {
        std::string what;
        std::filesystem::path path;
        std::optional<std::size_t> size;  // read, and this many bytes; nothing: not read
    };
    // With a limit of 100, a 100-byte file is read and a 101-byte file is not. An empty file still
    // yields a value, of zero bytes. Both devices are refused even though one never ends and the
    // other reads empty, which shows that the file's type decides, not what a read would return.
    const Case cases[] = {
        {"a file", Write("small", 10), 10},
        {"an empty file", Write("empty", 0), 0},
        {"a file of the limit", Write("limit", 100), 100},
        {"a file over the limit", Write("over", 101), std::nullopt},
        {"a missing file", folder_ / "missing", std::nullopt},
        {"a directory", folder_, std::nullopt},
        {"a FIFO", fifo, std::nullopt},
        {"an endless device", "/dev/zero", std::nullopt},
        {"a device that reads empty", "/dev/null", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bytes = ReadRegularFile(c.path, 100);
        // Whether a value comes back must match the case before its size is compared, so a wrongly
        // refused or wrongly accepted path fails here.
        ASSERT_EQ(bytes.has_value(), c.size.has_value());
        if (bytes) {
            EXPECT_EQ(bytes->size(), *c.size);
        }
    }
}

// A link is judged by its target. A link to a regular file is read at the target's five bytes,
// while a link to a FIFO is refused rather than opened, since opening that FIFO with no writer
// would wait.
TEST_F(RegularFileTest, ALinkToAFileIsFollowedAndOneToAFifoIsNot) {
    const std::filesystem::path target = Write("target", 5);
    std::filesystem::create_symlink(target, folder_ / "to-file");
    const std::filesystem::path fifo = folder_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink(fifo, folder_ / "to-fifo");
    EXPECT_EQ(ReadRegularFile(folder_ / "to-file", 100)->size(), 5u);
    EXPECT_FALSE(ReadRegularFile(folder_ / "to-fifo", 100).has_value());
}

}  // namespace
}  // namespace vek
