// The parallel-port address as text, the kernel's port listing, and the serial ports offered
// to the lamp-box probe.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "repeater/lamps/parport/LptPort.h"
#include "repeater/lamps/parport/PpdevParallelPort.h"
#include "repeater/lamps/serial/SerialPortCatalogue.h"

namespace vek {
namespace {

// Input is hex digits only, with surrounding spaces trimmed. The value, not the digit count, must
// fit 16 bits, so "00378" passes and "10000" fails. A value above 0x7FFF comes back negative: FEE8
// is 65256, less 65536 gives -280. A prefix, a sign or no digits at all gives nullopt.
TEST(LptPortText, ReadsSixteenBitHexOnly) {
    const std::pair<const char*, std::optional<std::int16_t>> cases[] = {
        {"378", 888},          {"3bc", 0x3BC},
        {"FEE8", -280},        {"fee8", -280},
        {"FFFF", -1},          {"0", 0},
        {"00378", 888},        {" 278 ", 0x278},
        {"", std::nullopt},    {"10000", std::nullopt},
        {"37G", std::nullopt}, {"&H378", std::nullopt},
        {"-1", std::nullopt},  {"0x378", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const auto& [text, port] : cases) EXPECT_EQ(ParseLptPortText(text), port) << text;
}

// This is the inverse of the parse: the 16 bits as upper-case hex with no leading zeros, so -1
// becomes FFFF.
TEST(LptPortText, WritesUpperCaseHexOfTheSixteenBits) {
    EXPECT_EQ(FormatLptPortText(888), "378");
    EXPECT_EQ(FormatLptPortText(-280), "FEE8");
    EXPECT_EQ(FormatLptPortText(0), "0");
    EXPECT_EQ(FormatLptPortText(-1), "FFFF");
    // Each offered choice must round-trip to its own text, so entries must be written in upper
    // case with no leading zeros.
    for (std::string_view choice : kLptPortChoices) {
        EXPECT_EQ(FormatLptPortText(*ParseLptPortText(choice)), choice);
    }
}

TEST(ParportListing, MapsAnAddressToThePortWithThatBase) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(::testing::TempDir()) / "vek-parport-listing";
    fs::remove_all(root);
    // Each base-addr file gives the port's base as its first number; 65256 is 0xFEE8. Neither
    // parport2's unreadable text nor the default entry, which has no file, matches any address.
    for (const auto& [port, text] :
         {std::pair{"parport0", "888\t1912\n"}, std::pair{"parport1", "65256\t-1\n"},
          std::pair{"parport2", "garbage\n"}}) {
        fs::create_directories(root / port);
        std::ofstream(root / port / "base-addr") << text;
    }
    fs::create_directories(root / "default");  // the kernel's other entry, not a port
    const ParportPaths paths{root.string(), "/dev"};

    EXPECT_EQ(ParportDeviceFor(paths, 0x378), "/dev/parport0");
    EXPECT_EQ(ParportDeviceFor(paths, 0xFEE8), "/dev/parport1");
    EXPECT_EQ(ParportDeviceFor(paths, 0x278), std::nullopt);
    EXPECT_EQ(ParportDeviceFor({(root / "missing").string(), "/dev"}, 0x378), std::nullopt);

    // A port that is listed but whose device cannot be opened takes no write and no harm.
    PpdevParallelPort port({root.string(), (root / "no-devices").string()});
    // The port is listed, but no device exists under no-devices, so this write has to return
    // without throwing.
    port.WriteData(0x378, 0x12);
    fs::remove_all(root);
}

TEST(SerialPortCatalogue, OffersOnlyPortsNamingALampBoxInNumberOrder) {
    const std::vector<SerialPortListing> ports = {
        {"ttyUSB10", "DLP-IO8"},    {"ttyS0", ""},
        {"ttyUSB2", "DLP-IOR4"},    {"ttyUSB1", "FT232R USB UART"},
        {"ttyACM0", "Arduino Uno"}, {"ttyUSB3", "DLP-IO8-G"},
    };
    // ttyUSB3, described as DLP-IO8-G, is kept here. The order follows the number in the name:
    // sorted as text, ttyUSB10 would come before ttyUSB2.
    EXPECT_THAT(LampBoxPortsOf(ports), ::testing::ElementsAre("ttyUSB2", "ttyUSB3", "ttyUSB10"));
    EXPECT_THAT(LampBoxPortsOf({}), ::testing::IsEmpty());
    // Ports the user names come after those found, once each.
    EXPECT_THAT(WithNamedPorts({"ttyUSB2"}, {"/dev/pts/4", "ttyUSB2", "/dev/pts/4"}),
                ::testing::ElementsAre("ttyUSB2", "/dev/pts/4"));
}

}  // namespace
}  // namespace vek
