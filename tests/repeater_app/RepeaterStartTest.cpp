// The repeater's start-up and shut-down, and two repeaters that choose the same strip.
#include <gtest/gtest.h>

#include <QFile>
#include <QUdpSocket>

#include "tests/repeater_app/TestRepeater.h"
#include "tests/support/WaitUntil.h"
#include "tools/standin/ClientHub.h"

namespace vek {
namespace {

using testing::FreeStripPortMap;
using testing::FreeUdpPort;
using testing::TestDesktop;
using testing::TestRepeater;
using testing::UdpPortFree;
using testing::WaitUntil;

void WriteStripNames(const TestRepeater& repeater, const QByteArray& text) {
    const std::string root = DataFolders::Under(repeater.Folder()).DataRoot;
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(root)));
    QFile file(QString::fromStdString(DataFolders::Under(repeater.Folder()).StripNamesFile()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Holds a UDP port, binding as Qt does by default, as another program on the computer would.
struct PortHolder {
    explicit PortHolder(std::uint16_t port) { bound = socket.bind(QHostAddress::AnyIPv4, port); }
    QUdpSocket socket;
    bool bound = false;
};

// An installed repeater: the package's defaults beside the program's folder, the user's data
// folder elsewhere. It starts on the defaults copied to the user's folder and saves there.
TEST(RepeaterStartTest, AnInstalledRepeaterRunsAndSavesInTheUsersDataFolder) {
    QTemporaryDir root;
    const std::filesystem::path prefix = root.path().toStdString();
    const std::filesystem::path packaged = prefix / "usr/share/vek-repeater/NetRepData";
    ASSERT_TRUE(WriteDefaultSounds(packaged / "sounds"));
    std::filesystem::create_directories(prefix / "usr/bin");
    const std::filesystem::path user = prefix / "home/.local/share";
    const PreparedDataFolders data =
        PrepareDataFolders(ChooseDataHome(prefix / "usr/bin", "vek-repeater", false, user));
    ASSERT_EQ(data.Error, "");
    EXPECT_EQ(data.Folders.SoundsFolder, (user / "vek-repeater/NetRepData/sounds/").string());

    TestRepeater repeater(TestDesktop{.folders = data.Folders});
    repeater.Main().Start();
    EXPECT_EQ(repeater.Ends(), 0);
    ASSERT_TRUE(repeater.Main().Setup().SaveSettings());
    EXPECT_TRUE(std::filesystem::exists(repeater.Main().Setup().SoundsFile()));
    EXPECT_EQ(repeater.Main().Setup().SoundsFile().parent_path(),
              user / "vek-repeater/NetRepData/sounds");
    EXPECT_FALSE(std::filesystem::exists(packaged / "sounds" / kSoundsFileName));
    // The wave files came from the package.
    for (const auto& entry : std::filesystem::directory_iterator(packaged / "sounds")) {
        EXPECT_TRUE(std::filesystem::exists(user / "vek-repeater/NetRepData/sounds" /
                                            entry.path().filename()))
            << entry.path().filename();
    }
}

TEST(RepeaterStartTest, StartsShownOnTheFirstFreeStripOfTheList) {
    TestRepeater repeater(TestDesktop{}, FreeStripPortMap({1, 2, 3}));
    WriteStripNames(repeater, "FINALS, \"Blue, Left\"\n");
    // Another program listens for strips 1 and 2: the start walks on to strip 3.
    PortHolder one(repeater.AnnouncementPortOf(1));
    PortHolder two(repeater.AnnouncementPortOf(2));
    ASSERT_TRUE(one.bound && two.bound);
    repeater.Main().InitRepeater();

    const Element strip = repeater.E("cboStripNum");
    // The strips held by another program are dropped from the list on the way.
    EXPECT_EQ(strip.ListCount(), 127 + 104 + 2 - 2);
    EXPECT_EQ(strip.FindItem("1"), -1);
    EXPECT_EQ(strip.FindItem("2"), -1);
    EXPECT_EQ(strip.List(strip.ListCount() - 1), "Blue, Left");
    EXPECT_EQ(strip.Text(), "3");
    EXPECT_EQ(strip.ListIndex(), 0);
    EXPECT_EQ(repeater.Main().Link().CurrentStripText(), "3");
    EXPECT_EQ(repeater.Layout().Caption(), "Vek Network Repeater, Release F Strip 3");
    EXPECT_FALSE(UdpPortFree(repeater.AnnouncementPortOf(3)));

    // Shown, centred in the work area of 1024 x 740 pixels.
    EXPECT_TRUE(repeater.Layout().Visible());
    EXPECT_EQ(repeater.Layout().Left(), (1024 * 15 - repeater.Layout().Width()) / 2);
    EXPECT_EQ(repeater.Layout().Top(), (740 * 15 - repeater.Layout().Height()) / 2);
    EXPECT_EQ(repeater.E("lblLeftName").ForeColour(), 0xA0A0A0u);
    EXPECT_EQ(repeater.E("imgTouchLeft").Picture(),
              repeater.Main().Board().LampPictureSlots().FrontLeftNoTouch);
    EXPECT_EQ(repeater.E("lblMins").Caption(), "3");
    EXPECT_EQ(repeater.Ends(), 0);
}

TEST(RepeaterStartTest, StripZeroIsShownAsStripOne) {
    TestRepeater repeater(TestDesktop{}, FreeStripPortMap({1, 2}));
    repeater.Main().InitRepeater();
    ASSERT_EQ(repeater.Main().Link().CurrentStripText(), "1");
    const Element strip = repeater.E("cboStripNum");
    repeater.E("cboStripNum").SetText("2");
    ASSERT_EQ(repeater.Main().Link().CurrentStripText(), "2");

    // There is no strip 0: the box shows strip 1 instead, which is chosen.
    repeater.E("cboStripNum").SetText("0");
    EXPECT_EQ(strip.Text(), "1");
    EXPECT_EQ(repeater.Main().Link().CurrentStripText(), "1");
    EXPECT_FALSE(UdpPortFree(repeater.AnnouncementPortOf(1)));
    EXPECT_TRUE(UdpPortFree(repeater.AnnouncementPortOf(2)));
    EXPECT_EQ(repeater.Ends(), 0);
}

TEST(RepeaterStartTest, TwoRepeatersOnOneStripTheSecondWalksToTheNext) {
    // Both on one computer, with the same ports for their strips.
    const StripPortMap ports = FreeStripPortMap({1, 100, 101});
    const std::string text = "100";
    const std::string next = "101";

    TestRepeater first(TestDesktop{}, ports);
    TestRepeater second(TestDesktop{}, ports);
    first.Main().InitRepeater();
    Element firstStrip = first.E("cboStripNum");
    firstStrip.SetListIndex(firstStrip.FindItem(text));
    ASSERT_EQ(first.Main().Link().CurrentStripText(), text);
    // The first left strip 1 for strip 100: the second starts on strip 1.
    second.Main().InitRepeater();
    Element secondStrip = second.E("cboStripNum");
    ASSERT_EQ(second.Main().Link().CurrentStripText(), "1");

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
    TestApp();
    ClientHub stand;
    ASSERT_TRUE(stand.Listen(QHostAddress::LocalHost, 0));
    const int strip = 5;
    TestRepeater repeater(TestDesktop{},
                          StripPortMap::Listed({{strip, {FreeUdpPort(), stand.Port()}}}));
    bool greeted = false;
    bool left = false;
    QObject::connect(&stand, &ClientHub::ClientGreeted, [&] { greeted = true; });
    QObject::connect(&stand, &ClientHub::ClientLeft, [&] { left = true; });
    repeater.ChooseWithoutStartUp(std::to_string(strip));
    QUdpSocket().writeDatagram("127.0.0.1", QHostAddress::LocalHost,
                               repeater.AnnouncementPortOf(strip));
    ASSERT_TRUE(WaitUntil([&] { return greeted; }));

    LampState& lamps = repeater.Main().State().Touch.Lamps;
    lamps = UnpackLamps(0xFF);
    repeater.Layout().MouseDown("Quit", kRightButton);
    repeater.Layout().MouseDown("Quit", kMiddleButton);
    repeater.Layout().Click("Quit");  // a completed click is not the button going down
    EXPECT_EQ(repeater.Ends(), 0);

    repeater.Layout().MouseDown("Quit", kLeftButton);
    EXPECT_EQ(repeater.Ends(), 1);
    EXPECT_TRUE(UdpPortFree(repeater.AnnouncementPortOf(strip)));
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
    TestRepeater repeater(TestDesktop{}, FreeStripPortMap({1, 1023}));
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
    TestRepeater repeater(TestDesktop{}, FreeStripPortMap({1, 154, 512}));
    WriteStripNames(repeater, "BLUE STRIP\n");
    repeater.Main().InitRepeater();
    Form& board = repeater.Layout();
    ASSERT_EQ(repeater.Main().Link().CurrentStripText(), "1");
    const std::string caption = board.Caption();

    // Each keystroke changes the text only.
    board.SetFocus("cboStripNum");
    for (const char* typed : {"C", "C7"}) {
        board.Type("cboStripNum", typed);
        EXPECT_EQ(repeater.E("cboStripNum").Text(), typed);
        EXPECT_EQ(repeater.Main().Link().CurrentStripText(), "1");
        EXPECT_EQ(board.Caption(), caption);
    }
    board.KeyPress("cboStripNum", 13);                            // Enter
    EXPECT_EQ(repeater.Main().Link().CurrentStripText(), "154");  // pod C7
    EXPECT_EQ(repeater.E("cboStripNum").Text(), "154");

    // Leaving the box takes a name from the strip names file.
    for (const char* typed : {"B", "Blue", "Blue Strip"}) board.Type("cboStripNum", typed);
    EXPECT_EQ(repeater.Main().Link().CurrentStripText(), "154");
    board.SetFocus("cmdView");
    EXPECT_EQ(repeater.Main().Link().CurrentStripText(), "512");
    // Leaving it again without typing chooses nothing anew.
    repeater.E("cboStripNum").SetText("1");
    board.SetFocus("cboStripNum");
    board.SetFocus("cmdView");
    EXPECT_EQ(repeater.Main().Link().CurrentStripText(), "1");
}

TEST(RepeaterStartTest, ASavedStripAbove1023EndsTheStartUpBeforeItsNextStep) {
    TestRepeater repeater({.defaultSounds = true, .usbDevices = {{.description = "DLP-IO8"}}},
                          FreeStripPortMap({1}));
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
