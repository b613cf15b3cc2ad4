// The link log and the recorder a program's command line asks for: what is started, and the
// lines written under the program's name when the log cannot be written or the disk fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "link/LinkRecords.h"
#include "tests/support/LinkTestSupport.h"

namespace vek {
namespace {

// What was written to `file` so far.
std::string Written(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
    return text;
}

TEST(LinkRecordsTest, OnlyWhatIsAskedForIsStarted) {
    test::TempFolder folder;
    std::FILE* errors = std::tmpfile();
    ASSERT_NE(errors, nullptr);
    {
        LinkRecords none("VekTest", std::nullopt, std::nullopt, 0, errors);
        EXPECT_TRUE(none.Opened());
        EXPECT_EQ(none.Log(), nullptr);
        EXPECT_EQ(none.Recorder(), nullptr);

        LinkRecords both("VekTest", folder.Path() / "link.log", folder.Path() / "box", 0, errors);
        EXPECT_TRUE(both.Opened());
        ASSERT_NE(both.Log(), nullptr);
        EXPECT_TRUE(both.Log()->IsOpen());
        EXPECT_NE(both.Recorder(), nullptr);
    }
    EXPECT_EQ(Written(errors), "");
    std::fclose(errors);
}

TEST(LinkRecordsTest, ALinkLogThatCannotBeWrittenIsToldAndStartsNoRecording) {
    test::TempFolder folder;
    std::FILE* errors = std::tmpfile();
    ASSERT_NE(errors, nullptr);
    const auto log = folder.Path() / "no such folder" / "link.log";
    {
        LinkRecords records("VekTest", log, folder.Path() / "box", 0, errors);
        EXPECT_FALSE(records.Opened());
        EXPECT_EQ(records.Recorder(), nullptr);
    }
    EXPECT_EQ(Written(errors), "VekTest: cannot write the link log " + log.string() + "\n");
    std::fclose(errors);
}

TEST(LinkRecordsTest, AFailingDiskIsToldOnceUnderTheProgramsName) {
    test::TempFolder folder;
    // A folder that cannot be made: a file stands in its place.
    std::ofstream(folder.Path() / "taken") << "x";
    std::FILE* errors = std::tmpfile();
    ASSERT_NE(errors, nullptr);
    std::string reason;
    {
        LinkRecords records("vek-test", std::nullopt, folder.Path() / "taken" / "recordings", 0,
                            errors);
        ASSERT_TRUE(records.Opened());
        ASSERT_NE(records.Recorder(), nullptr);
        const std::uint8_t byte = 1;
        records.Recorder()->Bytes(1, {&byte, 1});
        records.Recorder()->Flush();
        EXPECT_TRUE(records.Recorder()->Stopped());
        records.Recorder()->Bytes(1, {&byte, 1});  // taken, and dropped: no second line
        records.Recorder()->Flush();
        reason = records.Recorder()->StopReason();
    }
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(Written(errors), "vek-test: recording stopped: " + reason + "\n");
    std::fclose(errors);
}

}  // namespace
}  // namespace vek
