// The setup window's controls: its design, placement, closing, lamp pictures, lamp port,
// lamp-box labels, view button, sound lists and saving.
#include <gtest/gtest.h>

#include "tests/repeater_setup/SetupTestSupport.h"

namespace vek::test {
namespace {

using vek::testing::WaitUntil;

// True when text ends with end; an end longer than the text gives false before compare could run
// out of range.
bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(SetupTest, RowsSkipTheHiddenRightHitAndEveryElementLiesInsideTheWindow) {
    // Index 2 is hidden and the rows close up: index 1 is one 420-twip step below index 0, index 3
    // one step below index 1, and index 11 eight steps further at 1435 + 8 × 420 = 4795.
    const std::vector<std::pair<int, int>> rowTops{{0, 595}, {1, 1015}, {3, 1435}, {11, 4795}};
    for (const auto& [index, top] : rowTops) {
        EXPECT_EQ(Window().Element("SoundCombo", index).Top(), top) << index;
        EXPECT_EQ(Window().Element("play", index).Top(), top) << index;
        EXPECT_TRUE(Window().Element("lblSound", index).Visible()) << index;
    }
    for (const char* name : {"lblSound(2)", "SoundCombo(2)", "play(2)"}) {
        EXPECT_FALSE(W(name).Visible()) << name;
    }
    EXPECT_EQ(W("lblSound(2)").Caption(), "Right Hit");
    EXPECT_EQ(W("SoundCombo(5)").Data().comboStyle, ComboStyle::DropDownList);
    EXPECT_TRUE(W("SoundCombo(5)").Data().sorted);
    EXPECT_EQ(W("cboDefaultVolume").ListCount(), 11);
    EXPECT_EQ(W("cboPort").List(3), "FEE8");
    EXPECT_TRUE(W("cmdSoundDone").Data().isDefault);
    EXPECT_EQ(W("tmrHitSound").Interval(), 2000);
    EXPECT_FALSE(W("tmrHitSound").Enabled());
    EXPECT_FALSE(Window().Visible());
    EXPECT_TRUE(Window().KeyPreview());

    // Timers take no place and are skipped; every other element, frame children included, must lie
    // inside the window.
    for (int id = 0; id < Window().ElementCount(); ++id) {
        const Element e = Window().ElementAt(id);
        if (e.Kind() == ElementKind::Timer) continue;
        EXPECT_GE(e.FormLeft(), 0) << e.Name();
        EXPECT_LE(e.FormLeft() + e.Width(), Window().Width()) << e.Name() << e.Index();
        EXPECT_LE(e.FormTop() + e.Height(), Window().Height()) << e.Name() << e.Index();
    }
}

TEST_F(SetupTest, ActivationCentresOnTheScreenShiftedByTheBoardAndCopiesTheView) {
    // The window is 526 x 420 pixels on a 1024 x 768 screen.
    struct Case {
        int boardLeft, boardTop;  // pixels
        int x, y;
    };
    // Centred, the window sits at (1024 − 526) / 2 = 249 and (768 − 420) / 2 = 174, plus the
    // board's left and top; at board top 349 the sum 523 is too low, so the window takes the
    // board's top instead.
    const std::vector<Case> cases{
        {0, 0, 249, 174},     {100, 50, 349, 224},
        {100, 348, 349, 522},  // just fits below the board's top
        {0, 349, 249, 349},    // too low: the window takes the board's top
        {-40, 600, 209, 600},
    };
    for (const Case& c : cases) {
        // Pixels become twips at 15 per pixel.
        layout.Move(c.boardLeft * 15, c.boardTop * 15, layout.Width(), layout.Height());
        Window().Activate();
        EXPECT_EQ(Window().Left(), c.x * 15) << c.boardLeft << "," << c.boardTop;
        EXPECT_EQ(Window().Top(), c.y * 15) << c.boardLeft << "," << c.boardTop;
    }

    // The board is turned to the back and the window's caption forced to "Front"; Show must copy
    // the board's view back into the caption.
    ToggleView(board, state.Touch.Lamps);
    W("cmdView").SetCaption("Front");
    Dialog().Show();
    EXPECT_TRUE(Window().Visible());
    EXPECT_TRUE(Window().TopMost());
    EXPECT_EQ(W("cmdView").Caption(), "Back");
    EXPECT_EQ(Window().Focused().Name(), "cmdSoundDone");
}

TEST_F(SetupTest, OnlyDoneClosesTheWindow) {
    Dialog().Show();
    // Close is refused and the window stays; only the Done button hides it, and Show brings it
    // back.
    EXPECT_FALSE(Window().Close());
    EXPECT_TRUE(Window().Visible());
    Window().Click("cmdSoundDone");
    EXPECT_FALSE(Window().Visible());
    Dialog().Show();
    EXPECT_TRUE(Window().Visible());
}

TEST_F(SetupTest, NoTrianglesWhileALeftTouchIsLitGoesIdleAtOnceAndTheNextTouchLightsAgain) {
    for (const char* name : {"tch_ltNT.bmp", "tch_rtNT.bmp", "no_tch_ltNT.bmp"}) {
        WritePicture(name);
    }
    // This picture cannot be loaded, so the right no-touch keeps its stock asset while the other
    // three load from the graphics folder.
    data.Write("graphics/no_tch_rtNT.bmp", kBrokenPicture);  // keeps its stock picture
    sounds.LoadEventSounds();
    // A left touch with the hit sound lights the lamps and plays it; the lamp command must differ
    // beforehand from the one the click is expected to send, so the click is seen to send it.
    board.OnTouch(Touch(LampFlags::LeftValid, kHitSound));
    ASSERT_EQ(SlotOf(kHitSound).state, SoundSlotState::Playing);
    ASSERT_NE(lamps.LastLampCommand(), "4321IUYTREW");
    ASSERT_TRUE(Settled(lamps));
    parallel.Clear();

    // Choosing no triangles at once shows the no-touch pictures, greys the left name, sends the
    // lamp command, writes 0 to the parallel port and stops the hit sound.
    Window().Click("optNoTriangles");
    EXPECT_TRUE(EndsWith(B("imgTouchLeft").Picture().Path(), "no_tch_ltNT.bmp"));
    EXPECT_EQ(B("imgTouchRight").Picture(), assets.Find(BoardAssets::kNoTouchRight));
    EXPECT_EQ(B("lblLeftName").ForeColour(), 0xA0A0A0u);
    EXPECT_EQ(lamps.LastLampCommand(), "4321IUYTREW");
    ASSERT_TRUE(Settled(lamps));
    ASSERT_FALSE(parallel.Writes().empty());
    EXPECT_EQ(parallel.Writes().back().second, 0);
    EXPECT_EQ(SlotOf(kHitSound).state, SoundSlotState::Stopped);

    // The next touch lights both lamps from the loaded pictures; the leading slash makes the match
    // the whole file name, since no_tch_ltNT.bmp also ends in tch_ltNT.bmp.
    board.OnTouch(Touch(LampFlags::LeftValid | LampFlags::RightValid));
    EXPECT_TRUE(EndsWith(B("imgTouchLeft").Picture().Path(), "/tch_ltNT.bmp"));
    EXPECT_TRUE(EndsWith(B("imgTouchRight").Picture().Path(), "/tch_rtNT.bmp"));
    // Without triangles the back view lights the same pictures.
    EXPECT_TRUE(EndsWith(board.LampPictureSlots().BackLeftValid.Path(), "/tch_ltNT.bmp"));
}

TEST_F(SetupTest, RescanLabelsFollowTheOutputsAlsoWhenTheyReportLater) {
    // The caption is reset first so the wait sees a fresh count, not one left from construction.
    W("lblNumUSBRepeaters").SetCaption("--");
    Window().Click("cmdScan");
    EXPECT_EQ(Window().Focused().Name(), "cmdSoundDone");
    // The scan runs off this thread; its count comes back to it.
    EXPECT_TRUE(WaitUntil([&] { return W("lblNumUSBRepeaters").Caption() == "0"; }));
    EXPECT_EQ(W("lblRepeaterInfo").Caption(), "Found:");

    // A new device on the bus and a rescan the window did not start must still update the label.
    bus.devices.push_back({.description = "DLP-IO8"});
    lamps.Rescan();  // as a later report would, without the window asking
    EXPECT_TRUE(WaitUntil([&] { return W("lblNumUSBRepeaters").Caption() == "1"; }));
}

TEST_F(SetupTest, PortTakenFromAPickOrACompletedEntryOnly) {
    Element port = W("cboPort");
    // Typing letter by letter applies nothing: no port change and no parallel write until a pick,
    // Enter or leaving the box.
    for (const char* partial : {"F", "FE", "FEE", "FEE8"}) port.SetText(partial);
    ASSERT_TRUE(Settled(lamps));
    EXPECT_TRUE(parallel.Writes().empty());
    EXPECT_EQ(lamps.LptPort(), 888);

    // Enter completes FEE8, read as a signed 16-bit value: 0xFEE8 is 65256, minus 65536 gives
    // −280; the new port gets a single write of 0.
    Window().KeyPress("cboPort", 13);
    EXPECT_EQ(lamps.LptPort(), -280);
    ASSERT_TRUE(Settled(lamps));
    ASSERT_EQ(parallel.Writes().size(), 1u);
    EXPECT_EQ(parallel.Writes().back(), std::make_pair(std::int16_t{-280}, std::uint8_t{0}));

    Window().SetFocus("cboPort");
    // Leaving the box applies the typed text as hex: "278" gives 0x278, which is 632.
    port.SetText("278");
    Window().SetFocus("cmdScan");
    EXPECT_EQ(lamps.LptPort(), 0x278);

    port.SetListIndex(port.FindItem("3BC"));
    EXPECT_EQ(lamps.LptPort(), 0x3BC);

    // Text that is not hex is ignored on Enter and the port stays 0x3BC.
    port.SetText("XYZ");
    Window().KeyPress("cboPort", 13);
    EXPECT_EQ(lamps.LptPort(), 0x3BC);

    // Unchecking the LPT box turns lamp outputs off and disables the port box; checking it again
    // restores both.
    Window().Click("chkLPT");
    EXPECT_FALSE(lamps.LampOutputsEnabled());
    EXPECT_FALSE(port.Enabled());
    Window().Click("chkLPT");
    EXPECT_TRUE(lamps.LampOutputsEnabled());
    EXPECT_TRUE(port.Enabled());
}

TEST_F(SetupTest, PortFee8IsSavedAsMinus280AndComesBackAsFee8) {
    Element port = W("cboPort");
    port.SetListIndex(port.FindItem("FEE8"));
    Window().Click("cmdSoundSave");
    EXPECT_EQ(Window().Focused().Name(), "cmdSoundDone");
    SoundSettings saved;
    // The file holds the port as −280, in field 14 of the settings fields.
    ASSERT_TRUE(ReadSoundsFile(Dialog().SoundsFile(), saved));
    EXPECT_EQ(saved.LptPort, -280);
    EXPECT_EQ(SoundsFields(saved)[14], "-280");

    // Picking 378 sets 0x378, which is 888, so the start-up restore is seen to change it back.
    port.SetListIndex(port.FindItem("378"));
    ASSERT_EQ(lamps.LptPort(), 888);
    Dialog().ApplySettingsAtStartUp();
    EXPECT_EQ(port.Text(), "FEE8");
    EXPECT_EQ(lamps.LptPort(), -280);
}

TEST_F(SetupTest, ViewButtonTurnsOnlyItsOwnCaptionAndSavingStoresIt) {
    // Only the window's caption flips; the board stays in front view, yet the settings read from
    // the controls say back.
    Window().Click("cmdView");
    EXPECT_EQ(W("cmdView").Caption(), "Back");
    EXPECT_TRUE(board.FrontView());
    EXPECT_EQ(B("cmdView").Caption(), "Front");
    EXPECT_FALSE(Dialog().SettingsFromControls().FrontView);

    ASSERT_TRUE(Dialog().SaveSettings());
    SoundSettings saved;
    ASSERT_TRUE(ReadSoundsFile(Dialog().SoundsFile(), saved));
    EXPECT_FALSE(saved.FrontView);

    // A save that fails says so on the title bar; the next one that works clears it.
    std::filesystem::remove(Dialog().SoundsFile());
    std::filesystem::create_directory(Dialog().SoundsFile());
    EXPECT_FALSE(Dialog().SaveSettings());
    EXPECT_TRUE(Window().Caption().starts_with("Sound Configuration - NOT SAVED: "));
    std::filesystem::remove(Dialog().SoundsFile());
    ASSERT_TRUE(Dialog().SaveSettings());
    EXPECT_EQ(Window().Caption(), "Sound Configuration");

    // A caption that is neither word turns to "Front" when clicked.
    W("cmdView").SetCaption("Sideways");
    Window().Click("cmdView");
    EXPECT_EQ(W("cmdView").Caption(), "Front");
}

TEST_F(SetupTest, SoundRowsRebindPlayAndLimit) {
    Dialog().ApplySettingsAtStartUp();
    const int oldSlot = sounds.SoundSlots()[kHitSound];
    Element list = W("SoundCombo(1)");
    // Picking a file rebinds the hit sound to a new slot loaded from the sounds folder.
    list.SetListIndex(list.FindItem("pop.wav"));
    EXPECT_EQ(sounds.SoundFiles[kHitSound], "pop.wav");
    EXPECT_NE(sounds.SoundSlots()[kHitSound], oldSlot);
    EXPECT_TRUE(EndsWith(SlotOf(kHitSound).fileName, "/pop.wav"));

    // Play button 3 plays the sound of index 3 and hands focus back to Done.
    Window().Click("play(3)");
    EXPECT_EQ(SlotOf(3).state, SoundSlotState::Playing);
    EXPECT_EQ(Window().Focused().Name(), "cmdSoundDone");

    // The first click clears the limit and the second sets it again.
    Window().Click("chkLimitHitSounds");
    EXPECT_FALSE(sounds.LimitHitSounds());
    Window().Click("chkLimitHitSounds");
    EXPECT_TRUE(sounds.LimitHitSounds());
}

TEST_F(SetupTest, BlackBackgroundShowsAndHidesTheBackdrop) {
    // The first click asks to hide and the second to show, each reaching the backdrop once.
    Window().Click("chkBlack");
    Window().Click("chkBlack");
    EXPECT_EQ(backdrop.calls, (std::vector<std::string>{"hide", "show"}));
}

TEST_F(SetupTest, SavingIntoAMissingFolderFailsQuietly) {
    // With the sounds folder gone, saving writes no file and focus still returns to Done.
    std::filesystem::remove_all(soundsFolder);
    Window().Click("cmdSoundSave");
    EXPECT_FALSE(std::filesystem::exists(Dialog().SoundsFile()));
    EXPECT_EQ(Window().Focused().Name(), "cmdSoundDone");
}

}  // namespace
}  // namespace vek::test
