// The USB lamp boxes on the recording FTDI fake: scan, set-up by kind, writes, failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "repeater/lamps/ftdi/UsbLampBoxes.h"
#include "tests/support/FakeFtdiBus.h"

namespace vek {
namespace {

using test::FakeFtdiBus;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The calls every opened device gets after its own.
std::vector<std::string> Common(const std::string& id) {
    return {"data " + id + " 8 1 none", "flow " + id + " none 0 0", "timeouts " + id + " 1000 0",
            "chars " + id + " 126 on 0 off", "timeouts " + id + " 100 100"};
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(UsbLampBoxes, ListsOpensAndConfiguresEachKind) {
    FakeFtdiBus bus;
    bus.devices = {{"DLP-IOR4"}, {"DLP-IO8"}, {"FT245R USB FIFO"}};
    UsbLampBoxes boxes(bus);

    EXPECT_EQ(boxes.OpenLampBoxes(), 3);
    EXPECT_THAT(boxes.LampBoxNames(), ElementsAre("DLP-IOR4", "DLP-IO8", "FT245R USB FIFO"));
    EXPECT_EQ(bus.Calls(), Join({{"open DLP-IOR4 #1", "baud #1 9600"},
                                 Common("#1"),
                                 {"open DLP-IO8 #2", "baud #2 115200"},
                                 Common("#2"),
                                 {"open FT245R USB FIFO #3", "baud #3 9600", "bitmode #3 255 255"},
                                 Common("#3")}));
}

// Reading a description leaves a device to its driver; opening one takes it away, so only a
// lamp box may be opened. A serial adapter in use by another program must keep working.
TEST(UsbLampBoxes, OpensOnlyDevicesThatNameALampBox) {
    FakeFtdiBus bus;
    bus.devices = {{"FT232R USB UART"},
                   {"DLP-IO8"},
                   {"Some Other Gadget"},
                   {"DLP-IO8-G"},  // a lamp box's name inside another is not one
                   {""},
                   {"FT245R USB FIFO"}};
    UsbLampBoxes boxes(bus);

    EXPECT_EQ(boxes.OpenLampBoxes(), 2);
    EXPECT_EQ(boxes.OpenLampBoxes(), 2);  // and again on "Re-scan"
    EXPECT_THAT(bus.Opened(),
                ElementsAre("DLP-IO8", "FT245R USB FIFO", "DLP-IO8", "FT245R USB FIFO"));
    for (FtdiHandle other : {1, 3, 4, 5}) {
        EXPECT_FALSE(bus.IsOpen(other)) << other;
        for (const std::string& call : bus.Calls()) {
            EXPECT_THAT(call, ::testing::Not(::testing::HasSubstr("#" + std::to_string(other))));
        }
    }
    boxes.WriteLampBoxes("4321IUYTREW");
    EXPECT_THAT(bus.WritesTo(1), IsEmpty());
}

TEST(UsbLampBoxes, WritesEachListedBoxItsShareInListOrder) {
    FakeFtdiBus bus;
    bus.devices = {{"FT232R USB UART"}, {"DLP-IO8"}, {"FT245R USB FIFO"}, {"DLP-IOR4"}};
    UsbLampBoxes boxes(bus);
    ASSERT_EQ(boxes.OpenLampBoxes(), 3);

    EXPECT_EQ(boxes.WriteLampBoxes("432QIUY5RE2"), 4);  // the count of the last write
    using W = std::pair<FtdiHandle, std::string>;
    EXPECT_THAT(bus.Writes(), ElementsAre(W{2, "IUY5RE2"}, W{3, std::string{'\xFF', '\0', '\x08'}},
                                          W{4, "432Q"}));

    bus.writeResult = 0;
    EXPECT_EQ(boxes.WriteLampBoxes("4321IUYTREW"), 0);
    EXPECT_THAT(bus.WritesTo(3).back(), std::string({'\xFF', '\0', '\0'}));
    EXPECT_THAT(bus.WritesTo(1), IsEmpty());  // never opened
}

TEST(UsbLampBoxes, SkipsWhatCannotBeDescribedOpenedOrSetUp) {
    FakeFtdiBus bus;
    bus.devices = {{"DLP-IO8", true, false},                     // does not open
                   {"DLP-IOR4", false},                          // description unreadable
                   {"FT245R USB FIFO", true, true, false},       // bit mode refused
                   {std::string("FT245R USB FIFO\0junk", 20)}};  // cut at its NUL
    UsbLampBoxes boxes(bus);

    EXPECT_EQ(boxes.OpenLampBoxes(), 1);
    EXPECT_THAT(boxes.LampBoxNames(), ElementsAre("FT245R USB FIFO"));
    // Nothing is set up for the device that did not open: the next call is the next device's.
    // The box that refused its bit mode is held to the end of the scan, so that the next open
    // by its description reaches the other box, then given back.
    const std::vector<std::string> calls = bus.Calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "open DLP-IO8 failed");
    EXPECT_EQ(calls[1], "open FT245R USB FIFO #3");
    EXPECT_THAT(calls, ::testing::Contains("open FT245R USB FIFO #4"));
    EXPECT_EQ(calls.back(), "close #3");
    EXPECT_FALSE(bus.IsOpen(3));
    boxes.WriteLampBoxes("4321IUYTREW");
    using W = std::pair<FtdiHandle, std::string>;
    EXPECT_THAT(bus.Writes(), ElementsAre(W{4, std::string{'\xFF', '\0', '\0'}}));
}

TEST(UsbLampBoxes, UncountableBusListsNothingAndTouchesNoDevice) {
    FakeFtdiBus bus;
    bus.devices = {{"DLP-IO8"}};
    bus.countFails = true;
    UsbLampBoxes boxes(bus);
    EXPECT_EQ(boxes.OpenLampBoxes(), std::nullopt);
    EXPECT_THAT(bus.Calls(), IsEmpty());
    EXPECT_EQ(boxes.WriteLampBoxes("4321IUYTREW"), 0);
}

TEST(UsbLampBoxes, RescanClosesTheListedBoxesFirst) {
    FakeFtdiBus bus;
    bus.devices = {{"DLP-IO8"}, {"FT232R USB UART"}, {"DLP-IOR4"}};
    {
        UsbLampBoxes boxes(bus);
        ASSERT_EQ(boxes.OpenLampBoxes(), 2);
        bus.ClearCalls();

        ASSERT_EQ(boxes.OpenLampBoxes(), 2);
        const std::vector<std::string> calls = bus.Calls();
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls[0], "close #1");
        EXPECT_EQ(calls[1], "close #3");
        EXPECT_EQ(calls[2], "open DLP-IO8 #1");

        boxes.CloseLampBoxes();
        EXPECT_FALSE(bus.IsOpen(1));
        EXPECT_FALSE(bus.IsOpen(3));
        ASSERT_EQ(boxes.OpenLampBoxes(), 2);
    }
    EXPECT_FALSE(bus.IsOpen(1));  // closed at the end, as the process end would
    EXPECT_FALSE(bus.IsOpen(3));
}

// A box that does not take its command is closed, so it cannot hold up the next change.
TEST(UsbLampBoxes, ABoxWhoseWriteFailsIsClosedAndTheOthersStillGetTheirs) {
    FakeFtdiBus bus;
    bus.devices = {{"DLP-IO8"}, {"DLP-IOR4"}};
    UsbLampBoxes boxes(bus);
    ASSERT_EQ(boxes.OpenLampBoxes(), 2);
    bus.FailWrites(true);
    EXPECT_LT(boxes.WriteLampBoxes("432QIUY5RE2"), 0);
    bus.FailWrites(false);
    EXPECT_THAT(boxes.LampBoxNames(), IsEmpty());
    EXPECT_FALSE(bus.IsOpen(1));
    EXPECT_FALSE(bus.IsOpen(2));
    EXPECT_EQ(boxes.WriteLampBoxes("4321IUYTREW"), 0);
    EXPECT_EQ(bus.Writes().size(), 2u);

    ASSERT_EQ(boxes.OpenLampBoxes(), 2);
    EXPECT_EQ(boxes.WriteLampBoxes("4321IUYTREW"), 4);
}

}  // namespace
}  // namespace vek
