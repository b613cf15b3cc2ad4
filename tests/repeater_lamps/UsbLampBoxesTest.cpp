// The USB lamp boxes on the recording FTDI fake: scan, set-up by kind, writes, failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FakeFtdiBus.h"
#include "repeater/lamps/ftdi/UsbLampBoxes.h"

namespace vek {
namespace {

using test::FakeFtdiBus;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The calls every opened device gets after its own.
std::vector<std::string> Common(const std::string& id) {
    return {"data " + id + " 8 1 none", "flow " + id + " none 0 0", "timeouts " + id + " 1000 0",
            "chars " + id + " 126 on 0 off", "timeouts " + id + " 0 0"};
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(UsbLampBoxes, ListsOpensAndConfiguresEachKind) {
    FakeFtdiBus bus;
    bus.devices = {
        {"DLP-IOR4"}, {"DLP-IO8"}, {"FT245R USB FIFO"}, {"FT232R USB UART"}, {"Some Other Gadget"}};
    UsbLampBoxes boxes(bus);

    EXPECT_EQ(boxes.OpenLampBoxes(), 3);
    EXPECT_THAT(boxes.LampBoxNames(), ElementsAre("DLP-IOR4", "DLP-IO8", "FT245R USB FIFO"));
    EXPECT_EQ(bus.calls, Join({{"open DLP-IOR4 #1", "baud #1 9600"},
                               Common("#1"),
                               {"open DLP-IO8 #2", "baud #2 115200"},
                               Common("#2"),
                               {"open FT245R USB FIFO #3", "baud #3 9600", "bitmode #3 255 255"},
                               Common("#3"),
                               {"open FT232R USB UART #4", "baud #4 9600"},
                               Common("#4"),
                               {"open Some Other Gadget #5"},
                               Common("#5")}));
}

TEST(UsbLampBoxes, WritesEachListedBoxItsShareInListOrder) {
    FakeFtdiBus bus;
    bus.devices = {{"FT232R USB UART"}, {"DLP-IO8"}, {"FT245R USB FIFO"}, {"DLP-IOR4"}};
    UsbLampBoxes boxes(bus);
    ASSERT_EQ(boxes.OpenLampBoxes(), 3);

    EXPECT_EQ(boxes.WriteLampBoxes("432QIUY5RE2"), 4);  // the count of the last write
    using W = std::pair<FtdiHandle, std::string>;
    EXPECT_THAT(bus.writes, ElementsAre(W{2, "IUY5RE2"}, W{3, std::string{'\xFF', '\0', '\x08'}},
                                        W{4, "432Q"}));

    bus.writeResult = 0;
    EXPECT_EQ(boxes.WriteLampBoxes("4321IUYTREW"), 0);
    EXPECT_THAT(bus.WritesTo(3).back(), std::string({'\xFF', '\0', '\0'}));
    EXPECT_THAT(bus.WritesTo(1), IsEmpty());  // opened, held, never fed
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
    ASSERT_GE(bus.calls.size(), 2u);
    EXPECT_EQ(bus.calls[0], "open DLP-IO8 failed");
    EXPECT_EQ(bus.calls[1], "open FT245R USB FIFO #3");
    EXPECT_THAT(bus.calls, ::testing::Contains("open FT245R USB FIFO #4"));
    boxes.WriteLampBoxes("4321IUYTREW");
    using W = std::pair<FtdiHandle, std::string>;
    EXPECT_THAT(bus.writes, ElementsAre(W{4, std::string{'\xFF', '\0', '\0'}}));
}

TEST(UsbLampBoxes, UncountableBusListsNothingAndTouchesNoDevice) {
    FakeFtdiBus bus;
    bus.devices = {{"DLP-IO8"}};
    bus.countFails = true;
    UsbLampBoxes boxes(bus);
    EXPECT_EQ(boxes.OpenLampBoxes(), std::nullopt);
    EXPECT_THAT(bus.calls, IsEmpty());
    EXPECT_EQ(boxes.WriteLampBoxes("4321IUYTREW"), 0);
}

TEST(UsbLampBoxes, RescanClosesTheListedBoxesAndKeepsTheOthersHeld) {
    FakeFtdiBus bus;
    bus.devices = {{"DLP-IO8"}, {"FT232R USB UART"}, {"DLP-IOR4"}};
    {
        UsbLampBoxes boxes(bus);
        ASSERT_EQ(boxes.OpenLampBoxes(), 2);
        bus.calls.clear();

        ASSERT_EQ(boxes.OpenLampBoxes(), 2);
        EXPECT_EQ(bus.calls[0], "close #1");
        EXPECT_EQ(bus.calls[1], "close #3");
        // The held FT232R is busy to a second scan, which skips it.
        EXPECT_THAT(bus.calls, ::testing::Contains("open FT232R USB UART failed"));
        EXPECT_TRUE(bus.IsOpen(2));

        boxes.CloseLampBoxes();
        EXPECT_FALSE(bus.IsOpen(1));
        EXPECT_FALSE(bus.IsOpen(3));
        EXPECT_TRUE(bus.IsOpen(2));
    }
    EXPECT_FALSE(bus.IsOpen(2));  // released at the end, as the process end would
}

}  // namespace
}  // namespace vek
