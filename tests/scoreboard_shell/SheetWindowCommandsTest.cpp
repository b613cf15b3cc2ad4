// The commands the sheet windows share, on a small sheet window of the test's own: "Done" and
// closing the window, "Show Controls", bold captions on focus, activation and the quit key,
// with the real control window and live box behind the program's side.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "form/Form.h"
#include "form/FormDefinition.h"
#include "link/BoutState.h"
#include "scoreboard/shell/ControlWindow.h"
#include "scoreboard/shell/LiveBox.h"
#include "scoreboard/shell/LiveBoxLayout.h"
#include "scoreboard/shell/SheetWindowCommands.h"

namespace vek {
namespace {

// A sheet window with the two shared buttons, a text box and a label, under any name.
FormDef SheetWindow(std::string name) {
    return {.name = std::move(name),
            .caption = "Pool",
            .width = 9000,
            .height = 6000,
            .visible = true,
            .keyPreview = false,
            .elements = {
                {.name = "cmdDone",
                 .kind = ElementKind::Button,
                 .left = 120,
                 .top = 5400,
                 .width = 1200,
                 .height = 375,
                 .caption = "Done"},
                {.name = "cmdShowControls",
                 .kind = ElementKind::Button,
                 .left = 1440,
                 .top = 5400,
                 .width = 1500,
                 .height = 375,
                 .caption = "Show Controls"},
                {.name = "txtNote",
                 .kind = ElementKind::TextBox,
                 .left = 3100,
                 .top = 5400,
                 .width = 2000,
                 .height = 375},
                {.name = "lblStripNum",
                 .kind = ElementKind::Label,
                 .left = 120,
                 .top = 120,
                 .width = 2000,
                 .height = 375},
            }};
}

// The program's side: the real control window and live box, the link and the other windows
// as a record of the calls.
class Host : public SheetWindowHost {
public:
    explicit Host(const Form* sheet = nullptr) : sheet_(sheet) {}

    void SetSheet(const Form* sheet) { sheet_ = sheet; }

    void CloseLink() override {
        calls.push_back("CloseLink");
        control.SetLinkCaption(LinkCaption::Idle);
    }
    void ResetLiveBox() override {
        calls.push_back("ResetLiveBox");
        liveBoxWindow.Element("fraBox").SetCaption(kNoStripCaption);
        box.ResetLiveBox();
    }
    WindowState ControlWindowState() const override { return control.Window().WindowState(); }
    void ShowControlWindow() override {
        calls.push_back(sheet_ != nullptr && sheet_->Visible() ? "ShowControlWindow(sheet shown)"
                                                               : "ShowControlWindow");
        control.ShowAgain();
    }
    void MinimiseControlWindow() override {
        calls.push_back("MinimiseControlWindow");
        control.Window().SetWindowState(WindowState::Minimised);
    }
    void BringRestWindowToFront() override { calls.push_back("BringRestWindowToFront"); }
    void RefreshSheetWindow(Form& window) override { calls.push_back("Refresh " + window.Name()); }
    void Quit() override { calls.push_back("Quit"); }
    void MakeAnew(Form& window) override { calls.push_back("MakeAnew " + window.Name()); }

    class NoCommands : public ScoreboardCommands {
        void Connect() override {}
        void Disconnect() override {}
        void LoadSavedFile() override {}
        void Quit() override {}
        void ShowBackground(bool) override {}
    } controlCommands;
    ControlWindow control{controlCommands};
    Form liveBoxWindow{LoRezLiveBoxLayout()};
    BoutState state;
    LiveBox box{liveBoxWindow, state, LiveBoxPictures{}};
    std::vector<std::string> calls;

private:
    const Form* sheet_;
};

class SheetWindowCommandsTest : public ::testing::Test {
protected:
    SheetWindowCommandsTest() {
        InstallSheetWindowCommands(sheet, host);
        host.SetSheet(&sheet);
        host.control.Show();
    }

    Host host;
    Form sheet{SheetWindow("frmPool8_720")};
};

// --- The table of windows -------------------------------------------------------------------

TEST(SheetWindowTableTest, TenWindowsWithTheirOwnFocusAndRestWindowRules) {
    struct Expected {
        const char* name;
        bool boldDone;
        bool boldShowControls;
        bool restToFront;
    };
    const Expected expected[] = {
        {"frmPool8_LoRez", true, true, false},  {"frmPool16_LoRez", true, true, false},
        {"frmPool8_720", true, true, true},     {"frmPool16_720", true, true, true},
        {"frmDE8_LoRez", true, false, false},   {"frmDE16_LoRez", true, false, false},
        {"frmDE8_720", true, true, true},       {"frmDE16_720", true, true, true},
        {"frmTeam_LoRez", false, false, false}, {"frmTeam_720", false, true, true},
    };
    ASSERT_EQ(SheetWindowTable().size(), std::size(expected));
    for (const Expected& e : expected) {
        const auto traits = SheetWindowTraitsFor(e.name);
        ASSERT_TRUE(traits.has_value()) << e.name;
        EXPECT_EQ(traits->name, e.name);
        EXPECT_EQ(traits->boldDoneOnFocus, e.boldDone) << e.name;
        EXPECT_EQ(traits->boldShowControlsOnFocus, e.boldShowControls) << e.name;
        EXPECT_EQ(traits->restWindowToFrontOnActivate, e.restToFront) << e.name;
    }
    // Window names are matched as element names are, without regard to letter case.
    EXPECT_TRUE(SheetWindowTraitsFor("FRMDE16_lorez").has_value());
    EXPECT_FALSE(SheetWindowTraitsFor("frmRepeater_LoRez").has_value());
    EXPECT_FALSE(SheetWindowTraitsFor("frmScoreboard").has_value());
}

// --- "Done" and closing the window ------------------------------------------------------------

TEST_F(SheetWindowCommandsTest, DoneDropsTheLinkResetsTheBoxAndBringsTheControlWindowBack) {
    // Connected, a bout under way, the control window minimised.
    host.control.SetLinkCaption(LinkCaption::Connected);
    host.liveBoxWindow.Element("fraBox").SetCaption("Vek-TV Strip #12");
    host.box.ApplyLiveLamps(0x03);
    host.liveBoxWindow.Element("lblScore_Left").SetCaption("5");
    host.control.Window().SetWindowState(WindowState::Minimised);
    host.calls.clear();

    sheet.Click("cmdDone");

    // The sheet window is hidden before the control window comes back over it.
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"CloseLink", "ResetLiveBox", "ShowControlWindow"}));
    EXPECT_FALSE(sheet.Visible());

    const Form& control = host.control.Window();
    EXPECT_EQ(control.Element("cmdNetConnect").Caption(), "Connect to Selected Strip");
    EXPECT_TRUE(control.Visible());
    EXPECT_EQ(control.WindowState(), WindowState::Normal);
    EXPECT_EQ(control.LastZOrderRequest(), ZOrderRequest::BringToFront);

    const Form& box = host.liveBoxWindow;
    EXPECT_EQ(box.Element("fraBox").Caption(), "Vek-TV Strip #??");
    EXPECT_EQ(box.Element("lblScore_Left").Caption(), "0");
    EXPECT_EQ(box.Element("lblLeftName").ForeColour(), LiveBoxColours::kIdleBoxName);
}

TEST_F(SheetWindowCommandsTest, ClosingTheWindowDoesWhatDoneDoes) {
    host.control.SetLinkCaption(LinkCaption::Connecting);
    host.control.Window().SetWindowState(WindowState::Maximised);
    host.calls.clear();

    // The window is let close, and the program makes it anew for its next use ("Done" only
    // hides it).
    EXPECT_TRUE(sheet.Close());

    EXPECT_EQ(host.calls, (std::vector<std::string>{"CloseLink", "ResetLiveBox",
                                                    "ShowControlWindow", "MakeAnew frmPool8_720"}));
    EXPECT_FALSE(sheet.Visible());
    EXPECT_EQ(host.control.Window().Element("cmdNetConnect").Caption(),
              "Connect to Selected Strip");
    EXPECT_EQ(host.control.Window().WindowState(), WindowState::Normal);
    EXPECT_EQ(host.liveBoxWindow.Element("fraBox").Caption(), "Vek-TV Strip #??");
}

// --- "Show Controls" ---------------------------------------------------------------------------

TEST_F(SheetWindowCommandsTest, ShowControlsTwiceMinimisesTheControlWindowThenBringsItBack) {
    const Form& control = host.control.Window();
    ASSERT_EQ(control.WindowState(), WindowState::Normal);

    sheet.Click("cmdShowControls");
    EXPECT_EQ(control.WindowState(), WindowState::Minimised);

    sheet.Click("cmdShowControls");
    EXPECT_EQ(control.WindowState(), WindowState::Normal);
    EXPECT_TRUE(control.Visible());
    EXPECT_EQ(control.LastZOrderRequest(), ZOrderRequest::BringToFront);

    EXPECT_EQ(host.calls, (std::vector<std::string>{"MinimiseControlWindow",
                                                    "ShowControlWindow(sheet shown)"}));
    // Neither press touches the link or the sheet window.
    EXPECT_TRUE(sheet.Visible());
}

TEST_F(SheetWindowCommandsTest, ShowControlsRestoresAMaximisedOrHiddenControlWindow) {
    Form& control = host.control.Window();
    control.SetWindowState(WindowState::Maximised);
    sheet.Click("cmdShowControls");
    EXPECT_EQ(control.WindowState(), WindowState::Normal);

    control.SetWindowState(WindowState::Minimised);
    control.Hide();
    sheet.Click("cmdShowControls");
    EXPECT_EQ(control.WindowState(), WindowState::Normal);
    EXPECT_TRUE(control.Visible());
}

// --- Bold on focus -------------------------------------------------------------------------

TEST(SheetWindowFocusTest, EachWindowEmboldensItsOwnButtonsWhileTheyHaveTheFocus) {
    for (const SheetWindowTraits& traits : SheetWindowTable()) {
        Host host;
        Form sheet{SheetWindow(std::string(traits.name))};
        InstallSheetWindowCommands(sheet, host);
        const std::string name(traits.name);

        sheet.SetFocus("cmdDone");
        EXPECT_EQ(sheet.Element("cmdDone").Font().bold, traits.boldDoneOnFocus) << name;
        EXPECT_FALSE(sheet.Element("cmdShowControls").Font().bold) << name;

        sheet.SetFocus("cmdShowControls");
        EXPECT_FALSE(sheet.Element("cmdDone").Font().bold) << name;
        EXPECT_EQ(sheet.Element("cmdShowControls").Font().bold, traits.boldShowControlsOnFocus)
            << name;

        sheet.SetFocus("txtNote");
        EXPECT_FALSE(sheet.Element("cmdDone").Font().bold) << name;
        EXPECT_FALSE(sheet.Element("cmdShowControls").Font().bold) << name;
        // Only the weight changes.
        EXPECT_EQ(sheet.Element("cmdDone").Font().size, Font{}.size) << name;
    }
}

// --- Activation ------------------------------------------------------------------------------

TEST(SheetWindowActivationTest, LargeScreenWindowsRaiseTheRestWindowBeforeTheirRefresh) {
    for (const SheetWindowTraits& traits : SheetWindowTable()) {
        Host host;
        Form sheet{SheetWindow(std::string(traits.name))};
        InstallSheetWindowCommands(sheet, host);

        sheet.Activate();
        sheet.Activate();

        const std::string refresh = "Refresh " + std::string(traits.name);
        const std::vector<std::string> expected =
            traits.restWindowToFrontOnActivate
                ? std::vector<std::string>{"BringRestWindowToFront", refresh,
                                           "BringRestWindowToFront", refresh}
                : std::vector<std::string>{refresh, refresh};
        EXPECT_EQ(host.calls, expected) << traits.name;
    }
}

TEST(SheetWindowActivationTest, AWindowOutsideTheTableOnlyRefreshes) {
    Host host;
    Form sheet{SheetWindow("frmSomethingElse")};
    InstallSheetWindowCommands(sheet, host);

    sheet.SetFocus("cmdDone");
    sheet.Activate();

    EXPECT_FALSE(sheet.Element("cmdDone").Font().bold);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"Refresh frmSomethingElse"}));
}

// --- The quit key ------------------------------------------------------------------------------

TEST_F(SheetWindowCommandsTest, TypingXQuitsAndEveryOtherCharacterIsDiscarded) {
    EXPECT_TRUE(sheet.KeyPreview());

    EXPECT_EQ(sheet.KeyPress("txtNote", 'a'), 0);
    EXPECT_EQ(sheet.KeyPress("txtNote", '7'), 0);
    EXPECT_EQ(sheet.KeyPress("txtNote", 13), 0);
    EXPECT_EQ(sheet.KeyUp("txtNote", 'A'), 0);
    EXPECT_EQ(sheet.Element("txtNote").Text(), "");
    EXPECT_TRUE(host.calls.empty());

    EXPECT_EQ(sheet.KeyPress("txtNote", 'x'), 0);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"Quit"}));
    EXPECT_EQ(sheet.Element("txtNote").Text(), "");

    EXPECT_EQ(sheet.KeyPress('X'), 0);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"Quit", "Quit"}));
}

// --- A window without the buttons -----------------------------------------------------------

TEST(SheetWindowCommandsMissingTest, AWindowWithoutTheButtonsStillClosesAndQuits) {
    Host host;
    Form bare{FormDef{.name = "frmTeam_720", .visible = true}};
    InstallSheetWindowCommands(bare, host);
    host.SetSheet(&bare);

    bare.Click("cmdDone");
    bare.SetFocus("cmdShowControls");
    EXPECT_TRUE(host.calls.empty());

    EXPECT_EQ(bare.KeyPress('x'), 0);
    EXPECT_TRUE(bare.Close());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"Quit", "CloseLink", "ResetLiveBox",
                                                    "ShowControlWindow", "MakeAnew frmTeam_720"}));
}

}  // namespace
}  // namespace vek
