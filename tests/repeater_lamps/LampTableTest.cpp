// The lamp table: byte, command, FT245R code, and what each box does with its share.
#include <gtest/gtest.h>

#include "repeater/lamps/LampTable.h"
#include "repeater/lamps/dlpio8/DlpIo8.h"
#include "repeater/lamps/dlpior4/DlpIor4.h"
#include "repeater/lamps/ft245r/Ft245r.h"

namespace vek {
namespace {

// One row of the table: the lamps and sound flag given, then the command, byte and FT245R code
// expected from them.
struct TableCase {
    const char* name;
    LampState lamps;
    bool soundOn;
    const char* command;
    std::uint8_t lampByte;
    std::uint8_t ft245rCode;
};

// Lights each named member of a default LampState; naming one twice changes nothing.
LampState Lamps(std::initializer_list<bool LampState::*> lit) {
    LampState l;
    for (auto flag : lit) l.*flag = true;
    return l;
}

// Rows show the sound bit 0x02 only with a touch lamp lit: RightOffTarget gives 0x40 without sound
// and 0x42 with it, while AllDark and the blocking-only rows keep it clear although soundOn is
// true. A side bar alone yields the same byte and code as the off-target lamp on its side.
const TableCase kCases[] = {
    {"AllDark", {}, true, "4321IUYTREW", 0x00, 0x00},
    {"LeftValidWithSound", Lamps({&LampState::LeftValid}), true, "432QIUY5RE2", 0x12, 0x08},
    {"RightOffTargetWithoutSound", Lamps({&LampState::RightOffTarget}), false, "4E21I7YTREW", 0x40,
     0x02},
    {"RightOffTargetWithSound", Lamps({&LampState::RightOffTarget}), true, "4E21I7YTRE2", 0x42,
     0x02},
    {"LeftOffTargetWithSound", Lamps({&LampState::LeftOffTarget}), true, "R321IU6TRE2", 0x22, 0x01},
    {"RightValidWithSound", Lamps({&LampState::RightValid}), true, "43W18UYTRE2", 0x82, 0x04},
    {"RightSideBarAloneIsNoTouch", Lamps({&LampState::RightSBC}), true, "4E21I7YTREW", 0x40, 0x02},
    {"LeftBlockingAlone", Lamps({&LampState::LeftBlocking}), true, "4321IUYTR3W", 0x04, 0x00},
    {"RightBlockingAlone", Lamps({&LampState::RightBlocking}), true, "4321IUYT4EW", 0x08, 0x00},
    {"LeftSideBarAloneIsNoTouch", Lamps({&LampState::LeftSBC}), true, "R321IU6TREW", 0x20, 0x01},
    {"RightValidAndRightSideBar", Lamps({&LampState::RightValid, &LampState::RightSBC}), true,
     "4EW187YTRE2", 0xC2, 0x06},
    {"BlockingAloneIsNoTouch", Lamps({&LampState::LeftBlocking, &LampState::RightBlocking}), true,
     "4321IUYT43W", 0x0C, 0x00},
    {"EverythingLit",
     Lamps({&LampState::LeftValid, &LampState::RightValid, &LampState::LeftOffTarget,
            &LampState::RightOffTarget, &LampState::LeftBlocking, &LampState::RightBlocking,
            &LampState::LeftSBC, &LampState::RightSBC}),
     true, "REWQ8765432", 0xFE, 0x0F},
};

// An empty fixture, there only to run both tests over every row of kCases.
class LampTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(LampTable, ByteCommandAndFt245rCode) {
    const TableCase& c = GetParam();
    const LampOutput out = MakeLampOutput(c.lamps, c.soundOn);
    EXPECT_EQ(out.LampCommand, c.command);
    EXPECT_EQ(out.LampByte, c.lampByte);
    EXPECT_EQ(Ft245rCode(out.LampCommand), c.ft245rCode);
    // The FT245R share is three bytes: 0xFF, 0x00, then the row's code.
    EXPECT_EQ(kFt245r.CommandBytes(out.LampCommand),
              (std::string{'\xFF', '\x00', static_cast<char>(c.ft245rCode)}));
}

// What each box makes of its share must light exactly the outputs the byte names: IO8 line n
// is byte bit n - 1, and the relays carry the four touch lamps.
TEST_P(LampTable, BoxesFollowTheLampByte) {
    const TableCase& c = GetParam();
    const LampOutput out = MakeLampOutput(c.lamps, c.soundOn);

    DlpIo8Lines lines{};
    for (char byte : kDlpIo8.CommandBytes(out.LampCommand)) {
        EXPECT_TRUE(ApplyDlpIo8Byte(lines, byte)) << byte;
    }
    for (int line = 2; line <= 8; ++line) {
        EXPECT_EQ(lines[static_cast<std::size_t>(line)], ((c.lampByte >> (line - 1)) & 1) != 0)
            << "line " << line;
    }
    EXPECT_FALSE(lines[1]);

    DlpIor4Relays relays{};
    const std::string relayBytes = kDlpIor4.CommandBytes(out.LampCommand);
    // The relay box's share of the command is exactly the output's relay string.
    EXPECT_EQ(relayBytes, out.RelayString());
    for (char byte : relayBytes) EXPECT_TRUE(ApplyDlpIor4Byte(relays, byte)) << byte;
    EXPECT_EQ(relays[1], (c.lampByte & 0x10) != 0);  // left valid
    EXPECT_EQ(relays[2], (c.lampByte & 0x80) != 0);  // right valid
    EXPECT_EQ(relays[3], (c.lampByte & 0x40) != 0);  // right off-target or side bar
    EXPECT_EQ(relays[4], (c.lampByte & 0x20) != 0);  // left off-target or side bar
}

// Each instance takes the row's name, so every name must be unique and a valid test identifier.
INSTANTIATE_TEST_SUITE_P(Cases, LampTable, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(LampBoxBytes, BytesThatNameNoOutputChangeNothing) {
    DlpIo8Lines lines{};
    lines[3] = true;
    for (char byte : {'0', '9', 'q', '\'', 'O', '\0'}) {
        EXPECT_FALSE(ApplyDlpIo8Byte(lines, byte)) << byte;
    }
    EXPECT_TRUE(ApplyDlpIo8Byte(lines, '1'));  // line 1 is the box's even if never driven
    EXPECT_EQ(lines, (DlpIo8Lines{false, true, false, true, false, false, false, false, false}));

    DlpIor4Relays relays{};
    // Digits past the four relays and the lamp letters of other boxes name no relay and leave all
    // relays off.
    for (char byte : {'5', 'T', 'I', '0'}) EXPECT_FALSE(ApplyDlpIor4Byte(relays, byte)) << byte;
    EXPECT_EQ(relays, DlpIor4Relays{});
}

}  // namespace
}  // namespace vek
