// The repeater's start-up and shut-down, and two repeaters that choose the same strip.
#include <gtest/gtest.h>

#include <QFile>

#include "tests/link_qt/WaitUntil.h"
#include "tests/repeater_app/TestRepeater.h"
#include "tools/scoring-machine/ClientHub.h"

namespace vek {
namespace {

using testing::AnnouncementPortFree;
using testing::TestRepeater;
using testing::WaitUntil;

void WriteStripNames(const TestRepeater& repeater, const QByteArray& text) {
    const std::string root = DataFolders::Under(repeater.Folder()).DataRoot;
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(root)));
    QFile file(QString::fromStdString(DataFolders::Under(repeater.Folder()).StripNamesFile()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The first strip from 1 on whose announcement port nobody listens: the one a start takes.
int FirstFreeStrip() {
    int n = 1;
    while (!AnnouncementPortFree(n)) ++n;
    return n;
}

TEST(RepeaterStartTest, StartsShownOnTheFirstFreeStripOfTheList) {
    TestRepeater repeater;
    WriteStripNames(repeater, "FINALS, \"Blue, Left\"\n");
    const int expected = FirstFreeStrip();
    repeater.Main().InitRepeater();

    const Element strip = repeater.E("cboStripNum");
    // A strip held by another program is dropped from the list on the way.
    EXPECT_EQ(strip.ListCount(), 127 + 104 + 2 - (expected - 1));
    EXPECT_EQ(strip.List(strip.ListCount() - 1), "Blue, Left");
    EXPECT_EQ(strip.Text(), std::to_string(expected));
    EXPECT_EQ(strip.ListIndex(), 0);
    EXPECT_EQ(repeater.Main().Link().CurrentStripText(), std::to_string(expected));
    EXPECT_EQ(repeater.Layout().Caption(),
              "Vek Network Repeater, Release F Strip " + std::to_string(expected));
    EXPECT_FALSE(AnnouncementPortFree(expected));

    // Shown, centred in the work area of 1024 x 740 pixels.
    EXPECT_TRUE(repeater.Layout().Visible());
    EXPECT_EQ(repeater.Layout().Left(), (1024 * 15 - repeater.Layout().Width()) / 2);
    EXPECT_EQ(repeater.Layout().Top(), (740 * 15 - repeater.Layout().Height()) / 2);
    EXPECT_EQ(repeater.E("lblLeftName").ForeColour(), 0xA0A0A0u);
    EXPECT_EQ(repeater.E("imgTouchLeft").Picture(),
              repeater.Main().Board().LampPictureSlots().FrontLeftNoTouch);
    EXPECT_EQ(repeater.E("lblMins").Caption(), "3");

    // There is no strip 0: the box shows strip 1 instead.
    repeater.E("cboStripNum").SetText("0");
    EXPECT_NE(strip.Text(), "0");
    EXPECT_EQ(repeater.Main().Link().CurrentStripText(), strip.Text());
    if (expected == 1) {
        EXPECT_EQ(strip.Text(), "1");
    }
    EXPECT_EQ(repeater.Ends(), 0);
}

TEST(RepeaterStartTest, TwoRepeatersOnOneStripTheSecondWalksToTheNext) {
    int shared = 100;
    while (shared < 126 && !(AnnouncementPortFree(shared) && AnnouncementPortFree(shared + 1))) {
        ++shared;
    }
    ASSERT_LT(shared, 126);
    const std::string text = std::to_string(shared);
    const std::string next = std::to_string(shared + 1);

    TestRepeater first;
    TestRepeater second;
    first.Main().InitRepeater();
    second.Main().InitRepeater();
    Element firstStrip = first.E("cboStripNum");
    Element secondStrip = second.E("cboStripNum");
    firstStrip.SetListIndex(firstStrip.FindItem(text));
    ASSERT_EQ(first.Main().Link().CurrentStripText(), text);

    secondStrip.SetListIndex(secondStrip.FindItem(text));
    EXPECT_EQ(second.Main().Link().CurrentStripText(), next);
    EXPECT_EQ(secondStrip.Text(), next);
    EXPECT_EQ(secondStrip.FindItem(text), -1);  // the taken strip left the second's list
    EXPECT_EQ(secondStrip.ListIndex(), secondStrip.FindItem(next));
    EXPECT_EQ(second.Layout().Caption(), "Vek Network Repeater, Release F Strip " + next);
    EXPECT_NE(firstStrip.FindItem(text), -1);
    EXPECT_EQ(first.Main().Link().CurrentStripText(), text);
}

TEST(RepeaterStartTest, QuitEndsOnTheLeftButtonGoingDownAfterClosingTheLink) {
    TestRepeater repeater;
    ClientHub stand;
    int strip = 760;
    while (strip < 780 && !(AnnouncementPortFree(strip) &&
                            stand.Listen(QHostAddress::LocalHost, *BoutStreamPort(strip)))) {
        ++strip;
    }
    ASSERT_LT(strip, 780);
    bool greeted = false;
    bool left = false;
    QObject::connect(&stand, &ClientHub::ClientGreeted, [&] { greeted = true; });
    QObject::connect(&stand, &ClientHub::ClientLeft, [&] { left = true; });
    repeater.ChooseWithoutStartUp(std::to_string(strip));
    QUdpSocket().writeDatagram("127.0.0.1", QHostAddress::LocalHost, *AnnouncementPort(strip));
    ASSERT_TRUE(WaitUntil([&] { return greeted; }));

    LampState& lamps = repeater.Main().State().Touch.Lamps;
    lamps = UnpackLamps(0xFF);
    repeater.Layout().MouseDown("Quit", kRightButton);
    repeater.Layout().MouseDown("Quit", kMiddleButton);
    repeater.Layout().Click("Quit");  // a completed click is not the button going down
    EXPECT_EQ(repeater.Ends(), 0);

    repeater.Layout().MouseDown("Quit", kLeftButton);
    EXPECT_EQ(repeater.Ends(), 1);
    EXPECT_TRUE(AnnouncementPortFree(strip));
    EXPECT_TRUE(WaitUntil([&] { return left; }));
    // The lamp outputs go dark, but for a lit blocking bar.
    EXPECT_EQ(lamps, (LampState{.LeftBlocking = true, .RightBlocking = true}));

    repeater.Layout().MouseDown("Quit", kLeftButton);
    EXPECT_EQ(repeater.Ends(), 1);  // once only
}

TEST(RepeaterStartTest, ClosingTheWindowShutsDown) {
    TestRepeater repeater;
    repeater.Main().View().close();  // as the window manager's close button does
    EXPECT_EQ(repeater.Ends(), 1);
}

TEST(RepeaterStartTest, AStripNumberAbove1023EndsTheProgramAtOnce) {
    TestRepeater repeater;
    QByteArray names;
    for (int i = 0; i < 600; ++i) names += "N" + QByteArray::number(i) + "\n";
    WriteStripNames(repeater, names);
    repeater.Main().InitRepeater();
    ASSERT_EQ(repeater.Ends(), 0);
    const std::string before = repeater.Main().Link().CurrentStripText();

    repeater.E("cboStripNum").SetText("N511");  // 512 + 511 = 1023, the last strip
    EXPECT_EQ(repeater.Ends(), 0);
    EXPECT_EQ(repeater.Main().Link().CurrentStripText(), "1023");

    repeater.E("cboStripNum").SetText("n512");  // 1024
    EXPECT_EQ(repeater.Ends(), 1);
    EXPECT_EQ(repeater.Main().Link().CurrentStripText(), "1023");
}

TEST(RepeaterStartTest, ATypedStripIsTakenWhenTheEntryIsFinished) {
    TestRepeater repeater;
    WriteStripNames(repeater, "Blue Strip\n");
    repeater.Main().InitRepeater();
    Form& board = repeater.Layout();
    const std::string first = repeater.Main().Link().CurrentStripText();
    const std::string caption = board.Caption();

    // Each keystroke changes the text only.
    board.SetFocus("cboStripNum");
    for (const char* typed : {"C", "C7"}) {
        board.Type("cboStripNum", typed);
        EXPECT_EQ(repeater.E("cboStripNum").Text(), typed);
        EXPECT_EQ(repeater.Main().Link().CurrentStripText(), first);
        EXPECT_EQ(board.Caption(), caption);
    }
    // The strip bound: the one typed, or the next one free when another program holds it.
    const auto bound = [&] { return std::stoi(repeater.Main().Link().CurrentStripText()); };
    board.KeyPress("cboStripNum", 13);  // Enter
    const int pod = bound();
    EXPECT_GE(pod, 154);  // pod C7
    EXPECT_LT(pod, 512);
    EXPECT_EQ(repeater.E("cboStripNum").Text(), std::to_string(pod));

    // Leaving the box takes a name from the strip names file.
    for (const char* typed : {"B", "Blue", "Blue Strip"}) board.Type("cboStripNum", typed);
    EXPECT_EQ(bound(), pod);
    board.SetFocus("cmdView");
    const int named = bound();
    EXPECT_GE(named, 512);
    // Leaving it again without typing chooses nothing anew.
    board.SetFocus("cboStripNum");
    board.SetFocus("cmdView");
    EXPECT_EQ(bound(), named);
}

TEST(RepeaterStartTest, ASavedStripAbove1023EndsTheStartUpBeforeItsNextStep) {
    TestRepeater repeater({.defaultSounds = true, .usbDevices = {{.description = "DLP-IO8"}}});
    QByteArray names;
    for (int i = 0; i < 600; ++i) names += "N" + QByteArray::number(i) + "\n";
    WriteStripNames(repeater, names);
    SoundSettings saved;
    saved.StripNum = "N512";  // 512 + 512 = 1024
    ASSERT_TRUE(WriteSoundsFile(
        std::filesystem::path(DataFolders::Under(repeater.Folder()).SoundsFolder) / kSoundsFileName,
        saved));

    repeater.Main().Start();

    EXPECT_EQ(repeater.Ends(), 1);
    // No intro sound, no backdrop choice, no lamp boxes, no priority.
    RepeaterMain& main = repeater.Main();
    const int intro = main.Sounds().SoundSlots()[0];
    EXPECT_TRUE(intro < 0 || main.Sound().SoundTable().at(static_cast<std::size_t>(intro)).state !=
                                 SoundSlotState::Playing);
    EXPECT_FALSE(repeater.Usb().IsOpen(1));
    for (const std::string& entry : repeater.Log()) {
        EXPECT_NE(entry, "priority raised");
        EXPECT_NE(entry, "taskbar hidden");
    }
}

}  // namespace
}  // namespace vek
