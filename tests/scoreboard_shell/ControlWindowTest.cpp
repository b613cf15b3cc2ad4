// The scoreboard's control window: the low-resolution choice, the strip list, the window's
// design and what each control asks of the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form/Form.h"
#include "link/StripLabels.h"
#include "scoreboard/shell/BlackBackground.h"
#include "scoreboard/shell/ControlWindow.h"
#include "scoreboard/shell/LowResolution.h"
#include "scoreboard/shell/QuitKey.h"

namespace vek {
namespace {

// --- Layout choice -------------------------------------------------------------------------

struct LoRezCase {
    int widthPixels;
    bool shift;
    bool lowResolution;
};

TEST(LowResolutionModeTest, NarrowScreensAndShiftGetTheLoRezWindows) {
    const LoRezCase cases[] = {{1280, false, true}, {1280, true, true},  {1920, false, false},
                               {1920, true, true},  {1359, false, true}, {1360, false, false},
                               {1024, false, true}, {2560, false, false}};
    for (const LoRezCase& c : cases) {
        EXPECT_EQ(LowResolutionMode(c.widthPixels, c.shift), c.lowResolution)
            << c.widthPixels << " pixels, shift " << c.shift;
    }
}

TEST(LowResolutionModeTest, MeasuresInTwipsAreTurnedIntoPixels) {
    // 1280 and 1920 pixels at the standard 15 twips a pixel, and 1920 pixels measured at 12.
    EXPECT_TRUE(
        LowResolutionMode(ScreenMeasures{.widthTwips = 19200, .heightTwips = 15360}, false));
    EXPECT_FALSE(
        LowResolutionMode(ScreenMeasures{.widthTwips = 28800, .heightTwips = 16200}, false));
    EXPECT_FALSE(LowResolutionMode(
        ScreenMeasures{.widthTwips = 23040, .twipsPerPixelX = 12, .twipsPerPixelY = 12}, false));
    EXPECT_TRUE(LowResolutionMode(ScreenMeasures{.widthTwips = 28800, .heightTwips = 16200}, true));

    const ScreenMeasures screen{.widthTwips = 28800, .heightTwips = 16200};
    EXPECT_EQ(screen.WidthPixels(), 1920);
    EXPECT_EQ(screen.HeightPixels(), 1080);
}

TEST(LowResolutionModeTest, ShiftIsHeldWhenTheKeyStateHasItsHighBit) {
    EXPECT_TRUE(KeyStateHeld(static_cast<std::int16_t>(0x8000)));
    EXPECT_TRUE(KeyStateHeld(static_cast<std::int16_t>(0x8001)));
    EXPECT_TRUE(KeyStateHeld(-127));
    // The low bit is the toggle state of the key, not whether it is down.
    EXPECT_FALSE(KeyStateHeld(1));
    EXPECT_FALSE(KeyStateHeld(0));
}

TEST(LowResolutionModeTest, EachModeHasItsFiveSheetWindows) {
    const SheetWindowNames small = SheetWindowsFor(true);
    EXPECT_EQ(small.pool8, "frmPool8_LoRez");
    EXPECT_EQ(small.pool16, "frmPool16_LoRez");
    EXPECT_EQ(small.table8, "frmDE8_LoRez");
    EXPECT_EQ(small.table16, "frmDE16_LoRez");
    EXPECT_EQ(small.team, "frmTeam_LoRez");

    const SheetWindowNames large = SheetWindowsFor(LowResolutionMode(1920, false));
    EXPECT_EQ(large.pool8, "frmPool8_720");
    EXPECT_EQ(large.pool16, "frmPool16_720");
    EXPECT_EQ(large.table8, "frmDE8_720");
    EXPECT_EQ(large.table16, "frmDE16_720");
    EXPECT_EQ(large.team, "frmTeam_720");
    EXPECT_EQ(kLoRezLiveBoxWindow, "frmRepeater_LoRez");
}

// --- The control window ---------------------------------------------------------------------

// Records every command in the order the window asked for it.
class RecordingCommands : public ScoreboardCommands {
public:
    void Connect() override { calls.push_back("Connect"); }
    void Disconnect() override { calls.push_back("Disconnect"); }
    void LoadSavedFile() override { calls.push_back("LoadSavedFile"); }
    void Quit() override { calls.push_back("Quit"); }
    void ShowBackground(bool show) override {
        calls.push_back(show ? "ShowBackground(on)" : "ShowBackground(off)");
    }

    std::vector<std::string> calls;
};

class ControlWindowTest : public ::testing::Test {
protected:
    RecordingCommands commands;
    ControlWindow control{commands};
    Form& w = control.Window();
};

TEST_F(ControlWindowTest, DesignIsABlackFixedWindowWithTheControlsFrame) {
    EXPECT_EQ(w.Name(), "frmScoreboard");
    EXPECT_EQ(w.Caption(), "Scoreboard Release F");
    EXPECT_EQ(w.Width(), 6750);
    EXPECT_EQ(w.Height(), 1185);
    EXPECT_EQ(w.BackColour(), kBlack);
    EXPECT_EQ(w.BorderStyle(), BorderStyle::Fixed);
    EXPECT_FALSE(w.Design().maxButton);
    EXPECT_TRUE(w.KeyPreview());
    EXPECT_TRUE(w.TopMost());
    EXPECT_FALSE(w.Visible());

    const Element frame = w.Element("fraControls");
    EXPECT_EQ(frame.Kind(), ElementKind::Frame);
    EXPECT_EQ(frame.Caption(), "Controls");
    EXPECT_EQ(frame.ForeColour(), kWhite);
    EXPECT_EQ(frame.BackColour(), kBlack);

    struct Expected {
        const char* name;
        ElementKind kind;
        const char* caption;
    };
    const Expected elements[] = {
        {"cmdLoad", ElementKind::Button, "Load Saved File"},
        {"cmdQuit", ElementKind::Button, "Quit"},
        {"cmdNetConnect", ElementKind::Button, "Connect to Selected Strip"},
        {"chkBlackBackground", ElementKind::CheckBox, "Use Black Background"},
        {"lblStripID", ElementKind::Label, "Strip Number"},
        {"cboStripNum", ElementKind::ComboBox, "1"},
    };
    for (const Expected& e : elements) {
        const Element element = w.Element(e.name);
        ASSERT_TRUE(element.Exists()) << e.name;
        EXPECT_EQ(element.Kind(), e.kind) << e.name;
        EXPECT_EQ(element.Caption(), e.caption) << e.name;
        EXPECT_EQ(element.Parent().Name(), "fraControls") << e.name;
        EXPECT_TRUE(element.Visible()) << e.name;
        // Inside the frame, and the frame inside the window.
        EXPECT_GE(element.Left(), 0) << e.name;
        EXPECT_GE(element.Top(), 0) << e.name;
        EXPECT_LE(element.Left() + element.Width(), frame.Width()) << e.name;
        EXPECT_LE(element.Top() + element.Height(), frame.Height()) << e.name;
    }
    EXPECT_LE(frame.Left() + frame.Width(), w.Width());
    EXPECT_LE(frame.Top() + frame.Height(), w.Height());
    // The texts on the black frame are white, so they can be read.
    EXPECT_EQ(w.Element("lblStripID").ForeColour(), kWhite);
    EXPECT_EQ(w.Element("chkBlackBackground").ForeColour(), kWhite);
    EXPECT_EQ(w.Element("chkBlackBackground").Value(), 0);
    EXPECT_EQ(kLoadListFilter, "VekTV Scoresheet data|*.veks");
}

TEST_F(ControlWindowTest, ControlsDoNotOverlap) {
    const std::vector<Element> controls = {
        w.Element("cmdLoad"),       w.Element("cmdQuit"),
        w.Element("cmdNetConnect"), w.Element("chkBlackBackground"),
        w.Element("lblStripID"),    w.Element("cboStripNum")};
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const Element& a = controls[i];
            const Element& b = controls[j];
            const bool apart = a.Left() + a.Width() <= b.Left() ||
                               b.Left() + b.Width() <= a.Left() ||
                               a.Top() + a.Height() <= b.Top() || b.Top() + b.Height() <= a.Top();
            EXPECT_TRUE(apart) << a.Name() << " and " << b.Name();
        }
    }
}

TEST_F(ControlWindowTest, StripListHoldsNumbersPodLabelsThenTheNames) {
    control.FillStripList(StripNamesTable({"Gold", "FINALS"}));

    const Element strips = w.Element("cboStripNum");
    ASSERT_EQ(strips.ListCount(), 231 + 2);
    EXPECT_EQ(strips.List(0), "1");
    EXPECT_EQ(strips.List(126), "127");
    EXPECT_EQ(strips.List(127), "A1");
    EXPECT_EQ(strips.List(130), "A4");
    EXPECT_EQ(strips.List(131), "B1");
    EXPECT_EQ(strips.List(230), "Z4");
    // The names of the file in file order, as the file spells them.
    EXPECT_EQ(strips.List(231), "Gold");
    EXPECT_EQ(strips.List(232), "FINALS");

    EXPECT_EQ(strips.ListIndex(), 0);
    EXPECT_EQ(control.StripText(), "1");
    // Filling the list at start-up has no link to close.
    EXPECT_TRUE(commands.calls.empty());
}

TEST_F(ControlWindowTest, RefillingTheStripListStartsAgainFromTheFirstStrip) {
    control.FillStripList(StripNamesTable({"Gold"}));
    w.Element("cboStripNum").SetListIndex(200);
    commands.calls.clear();

    // Without a names file the table holds one empty name, offered last.
    control.FillStripList(StripNamesTable());
    const Element strips = w.Element("cboStripNum");
    ASSERT_EQ(strips.ListCount(), 232);
    EXPECT_EQ(strips.List(231), "");
    EXPECT_EQ(strips.ListIndex(), 0);
    EXPECT_EQ(control.StripText(), "1");
    EXPECT_TRUE(commands.calls.empty());
}

TEST_F(ControlWindowTest, ChoosingOrTypingAStripClosesTheLink) {
    control.FillStripList(StripNamesTable({"Gold"}));

    w.Element("cboStripNum").SetListIndex(128);
    EXPECT_EQ(control.StripText(), "A2");
    w.Type("cboStripNum", "Gold");
    EXPECT_EQ(control.StripText(), "Gold");
    EXPECT_EQ(commands.calls, (std::vector<std::string>{"Disconnect", "Disconnect"}));
}

TEST_F(ControlWindowTest, ButtonsHandTheirCommandsToTheProgram) {
    w.Click("cmdNetConnect");
    w.Click("cmdLoad");
    w.Click("chkBlackBackground");
    EXPECT_TRUE(control.BackgroundWanted());
    w.Click("chkBlackBackground");
    EXPECT_FALSE(control.BackgroundWanted());
    w.Click("cmdQuit");
    EXPECT_EQ(commands.calls,
              (std::vector<std::string>{"Connect", "LoadSavedFile", "ShowBackground(on)",
                                        "ShowBackground(off)", "Quit"}));
}

TEST_F(ControlWindowTest, ClosingTheWindowQuits) {
    control.Show();
    EXPECT_TRUE(w.Close());
    EXPECT_EQ(commands.calls, (std::vector<std::string>{"Quit"}));
}

TEST_F(ControlWindowTest, KeysTypedInTheWindowDoNothing) {
    // Only the sheet windows quit on "x"; here the keys reach the elements untouched.
    EXPECT_EQ(w.KeyPress('x'), 'x');
    EXPECT_EQ(w.KeyPress("cmdLoad", 'X'), 'X');
    EXPECT_EQ(w.KeyDown(88), 88);
    EXPECT_EQ(w.KeyUp(88), 88);
    EXPECT_TRUE(commands.calls.empty());
}

TEST_F(ControlWindowTest, ConnectCaptionFollowsTheLink) {
    const struct {
        LinkCaption state;
        const char* caption;
    } cases[] = {{LinkCaption::Connecting, "connecting..."},
                 {LinkCaption::Connected, "Connected."},
                 {LinkCaption::Idle, "Connect to Selected Strip"}};
    for (const auto& c : cases) {
        control.SetLinkCaption(c.state);
        EXPECT_EQ(w.Element("cmdNetConnect").Caption(), c.caption);
    }
    EXPECT_TRUE(commands.calls.empty());
}

TEST_F(ControlWindowTest, ActivationKeepsTheWindowTopMostAndShown) {
    control.Show();
    EXPECT_TRUE(w.Visible());
    EXPECT_TRUE(w.TopMost());

    // Another window took the top-most place away; the next activation takes it back.
    w.SetTopMost(false);
    w.Activate();
    EXPECT_TRUE(w.TopMost());
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(w.LastZOrderRequest(), ZOrderRequest::None);
}

TEST_F(ControlWindowTest, ShownAgainRestoredAndInFrontAfterASheetIsDone) {
    control.Show();
    w.SetWindowState(WindowState::Minimised);
    w.Hide();

    control.ShowAgain();
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(w.WindowState(), WindowState::Normal);
    EXPECT_EQ(w.LastZOrderRequest(), ZOrderRequest::BringToFront);
}

TEST_F(ControlWindowTest, PortConflictTakesTheSelectedStripOutOfTheList) {
    control.FillStripList(StripNamesTable({"Gold"}));
    w.Element("cboStripNum").SetListIndex(4);
    control.RemoveSelectedStrip();

    const Element strips = w.Element("cboStripNum");
    EXPECT_EQ(strips.ListCount(), 231);
    EXPECT_EQ(strips.FindItem("5"), -1);
    EXPECT_EQ(strips.List(4), "6");
    EXPECT_EQ(strips.ListIndex(), -1);

    // Nothing selected: nothing more is removed.
    control.RemoveSelectedStrip();
    EXPECT_EQ(strips.ListCount(), 231);
}

// --- The black backdrop ----------------------------------------------------------------------

TEST(BlackBackgroundTest, LoadedOverTheWholeScreenAtTheBackAndHidden) {
    const BlackBackground backdrop(ScreenMeasures{.widthTwips = 28800, .heightTwips = 16200});
    const Form& b = backdrop.Window();
    EXPECT_EQ(b.Name(), "frmBackground");
    EXPECT_EQ(b.Caption(), " ");
    EXPECT_EQ(b.BackColour(), kBlack);
    EXPECT_EQ(b.BorderStyle(), BorderStyle::None);
    EXPECT_FALSE(b.TakesInput());
    EXPECT_FALSE(b.Design().showInTaskbar);
    EXPECT_FALSE(b.Design().movable);
    EXPECT_FALSE(b.TopMost());
    EXPECT_FALSE(b.Visible());
    EXPECT_EQ(b.Left(), 0);
    EXPECT_EQ(b.Top(), 0);
    EXPECT_EQ(b.Width(), 28800);
    EXPECT_EQ(b.Height(), 16200);
    EXPECT_EQ(b.LastZOrderRequest(), ZOrderRequest::SendToBack);
}

// The program's side of "Use Black Background", as it will wire the box to the backdrop.
class BackdropCommands : public RecordingCommands {
public:
    explicit BackdropCommands(BlackBackground& backdrop) : backdrop_(backdrop) {}
    void ShowBackground(bool show) override { backdrop_.Apply(show); }

private:
    BlackBackground& backdrop_;
};

TEST(BlackBackgroundTest, CheckingTheBoxPutsTheBackdropBehindTheShownWindows) {
    BlackBackground backdrop(ScreenMeasures{.widthTwips = 19200, .heightTwips = 15360});
    BackdropCommands commands(backdrop);
    ControlWindow control(commands);
    control.Show();
    // A sheet window already in front.
    Form sheet(FormDef{.name = "frmPool8_LoRez", .width = 19200, .height = 15360});
    sheet.Show();
    sheet.BringToFront();

    std::vector<ZOrderRequest> requests;
    backdrop.Window().Subscribe([&](const Change& change) {
        if (change.element == kWindow && change.property == Property::ZOrder) {
            requests.push_back(backdrop.Window().LastZOrderRequest());
        }
    });

    control.Window().Click("chkBlackBackground");
    EXPECT_TRUE(backdrop.Window().Visible());
    EXPECT_FALSE(backdrop.Window().TopMost());
    // Sent to the back after it was shown: never once brought in front of the sheet.
    EXPECT_EQ(requests, std::vector<ZOrderRequest>{ZOrderRequest::SendToBack});
    EXPECT_TRUE(sheet.Visible());

    control.Window().Click("chkBlackBackground");
    EXPECT_FALSE(backdrop.Window().Visible());
    control.Window().Click("chkBlackBackground");
    EXPECT_TRUE(backdrop.Window().Visible());
    EXPECT_EQ(backdrop.Window().LastZOrderRequest(), ZOrderRequest::SendToBack);
}

// --- The quit key of the sheet windows -------------------------------------------------------

class QuitKeyTest : public ::testing::Test {
protected:
    QuitKeyTest() {
        InstallQuitKey(sheet, [this] { ++quits; });
    }

    // A sheet window with a text box the keys would otherwise reach.
    Form sheet{FormDef{.name = "frmPool8_720",
                       .elements = {{.name = "txtNote", .kind = ElementKind::TextBox},
                                    {.name = "cmdDone", .kind = ElementKind::Button}}}};
    int quits = 0;
};

TEST_F(QuitKeyTest, TypingXInASheetWindowQuits) {
    EXPECT_TRUE(sheet.KeyPreview());
    EXPECT_EQ(sheet.KeyPress("txtNote", 'x'), 0);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(sheet.KeyPress("cmdDone", 'X'), 0);
    EXPECT_EQ(quits, 2);
    EXPECT_EQ(sheet.KeyPress('x'), 0);
    EXPECT_EQ(quits, 3);
    EXPECT_EQ(sheet.Element("txtNote").Text(), "");
}

TEST_F(QuitKeyTest, OtherCharactersAndKeyReleasesAreDiscarded) {
    const int characters[] = {'a', 'q', 'Q', 'y', '1', ' ', 13, 27};
    for (const int character : characters) {
        EXPECT_EQ(sheet.KeyPress("txtNote", character), 0) << character;
    }
    EXPECT_EQ(sheet.Element("txtNote").Text(), "");
    EXPECT_EQ(sheet.KeyUp("txtNote", 88), 0);
    EXPECT_EQ(sheet.KeyUp(65), 0);
    // Key downs (arrows, function keys) still reach the elements.
    EXPECT_EQ(sheet.KeyDown("txtNote", 37), 37);
    EXPECT_EQ(quits, 0);
}

}  // namespace
}  // namespace vek
