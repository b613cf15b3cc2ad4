// The settings file applied at start-up through the setup window's controls: defaults without
// a file, each stored field, damaged files, and saving what start-up left.
#include <gtest/gtest.h>

#include "tests/repeater_setup/SetupTestSupport.h"

namespace vek::test {
namespace {

// Fixture over SetupTest that records every text the "cboStripNum" change handler sees. Tests use
// the record to tell whether start-up pushed a strip to the board, and with which value.
class StartUpTest : public SetupTest {
protected:
    StartUpTest() {
        // Registered in the constructor, so the recorder is in place before any test body runs
        // ApplySettingsAtStartUp. It reads the combo's text at the moment the change fires.
        layout.On("cboStripNum", Event::Change,
                  [this] { stripChanges.push_back(B("cboStripNum").Text()); });
    }
    // Switches to the front view only when the board is not already there. Each ViewLine case then
    // starts from the front view, whatever the previous case left.
    void SetUpBoardFront() {
        if (!board.FrontView()) ToggleView(board, state.Touch.Lamps, &Window());
    }
    std::vector<std::string> stripChanges;  // what the board's strip handler was given
};

// With no settings file, the SoundSettings defaults are expected. The stray "extra.WAV" holds no
// real wave data, yet it still counts in the folder scan that every sound list is compared with.
TEST_F(StartUpTest, WithoutAFileTheDefaultsApplyAndTheBoardStripIsEmptied) {
    // The strip is set to "3" and the record cleared first. The single empty entry expected
    // afterwards must then come from start-up itself.
    B("cboStripNum").SetText("3");
    stripChanges.clear();
    data.Write("sounds/extra.WAV", "not a wave");
    Dialog().ApplySettingsAtStartUp();

    EXPECT_EQ(sounds.SoundFiles, SoundSettings::DefaultSoundFiles());
    // Exactly one change, to empty, because the default StripNum is the empty sixteenth field.
    EXPECT_EQ(stripChanges, std::vector<std::string>{""});
    EXPECT_EQ(W("cboDefaultVolume").Text(), "7");
    EXPECT_EQ(B("sldSound_Volume").Value(), 7);
    const std::vector<std::string> waves = ScanSoundFiles(soundsFolder);
    // Every index's combo lists the whole scan and shows its default file. Every slot got a
    // buffer, because each default file exists in the folder.
    for (int i = 0; i < SoundCount; ++i) {
        const Element list = Window().Element("SoundCombo", i);
        EXPECT_EQ(list.ListCount(), static_cast<int>(waves.size())) << i;
        EXPECT_EQ(list.Text(), sounds.SoundFiles[static_cast<std::size_t>(i)]) << i;
        EXPECT_NE(SlotOf(i).buffer, nullptr) << i;
    }
    // Nothing else moved: view, backdrop, pictures, lamp port.
    EXPECT_TRUE(board.FrontView());
    EXPECT_TRUE(backdrop.calls.empty());
    EXPECT_EQ(W("optTriangles").Value(), 1);
    ASSERT_TRUE(Settled(lamps));
    // No writes reached the lamp port during start-up.
    EXPECT_TRUE(parallel.Writes().empty());
}

TEST_F(StartUpTest, IndexTwoTakesLineTwoAndNamesMatchTheListIgnoringCase) {
    WriteSoundsFile(Fields({{1, "ON_SABER.WAV"}, {2, "cash1.wav"}, {3, "pop.wav"}, {13, "4"}}));
    Dialog().ApplySettingsAtStartUp();

    EXPECT_EQ(sounds.SoundFiles[kRightHitSound], "cash1.wav");
    EXPECT_TRUE(SlotOf(kRightHitSound).fileName.ends_with("/cash1.wav"));
    EXPECT_EQ(W("SoundCombo(2)").Text(), "cash1.wav");
    // The selection takes the name as the folder spells it, so the sound loads.
    EXPECT_EQ(W("SoundCombo(0)").Text(), "on_saber.wav");
    EXPECT_NE(SlotOf(kIntroSound).buffer, nullptr);
    EXPECT_EQ(W("cboDefaultVolume").Text(), "4");
    EXPECT_EQ(B("sldSound_Volume").Value(), 4);
    // Each index loaded once, from the table's first slot on.
    EXPECT_EQ(sound.SoundTable().size(), static_cast<std::size_t>(SoundCount));
}

// A name missing from the folder is still stored in SoundFiles. Its combo has no selection (-1)
// and its slot gets no buffer.
TEST_F(StartUpTest, AFileNotInTheFolderLeavesItsListUnselected) {
    WriteSoundsFile(Fields({{4, "gone.wav"}}));
    Dialog().ApplySettingsAtStartUp();
    EXPECT_EQ(W("SoundCombo(3)").ListIndex(), -1);
    EXPECT_EQ(sounds.SoundFiles[3], "gone.wav");
    EXPECT_EQ(SlotOf(3).buffer, nullptr);
}

TEST_F(StartUpTest, ViewLine) {
    const std::vector<std::pair<std::string, bool>> cases{
        {"False", false}, {"True", true}, {"maybe", true}};
    for (const auto& [line17, front] : cases) {
        SetUpBoardFront();
        WriteSoundsFile(Fields({{17, line17}}));
        Dialog().ApplySettingsAtStartUp();
        EXPECT_EQ(board.FrontView(), front) << line17;
        EXPECT_EQ(B("cmdView").Caption(), front ? "Front" : "Back") << line17;
        EXPECT_EQ(W("cmdView").Caption(), front ? "Front" : "Back") << line17;
    }
    // A file that ends before line 17 keeps the front view.
    SetUpBoardFront();
    std::vector<std::string> shortFile = Fields();
    shortFile.resize(16);
    WriteSoundsFile(shortFile);
    Dialog().ApplySettingsAtStartUp();
    EXPECT_TRUE(board.FrontView());
}

TEST_F(StartUpTest, OnlyZeroTakesTheBlackBackdropAway) {
    const std::vector<std::pair<std::string, int>> cases{{"1", 1}, {"x", 1}, {"", 1}, {"0", 0}};
    for (const auto& [line18, checked] : cases) {
        // The box is re-checked and the call record cleared before each case, so any "hide"
        // belongs to this case alone.
        W("chkBlack").SetValue(1);
        backdrop.calls.clear();
        WriteSoundsFile(Fields({{18, line18}}));
        Dialog().ApplySettingsAtStartUp();
        EXPECT_EQ(W("chkBlack").Value(), checked) << line18;
        const std::vector<std::string> expected =
            checked ? std::vector<std::string>{} : std::vector<std::string>{"hide"};
        EXPECT_EQ(backdrop.calls, expected) << line18;
    }
}

TEST_F(StartUpTest, LampAndPictureLines) {
    WritePicture("no_tch_ltNT.bmp");
    WriteSoundsFile(Fields({{14, "0"}, {15, "632"}, {19, "False"}}));
    Dialog().ApplySettingsAtStartUp();
    EXPECT_EQ(W("chkLPT").Value(), 0);
    EXPECT_FALSE(lamps.LampOutputsEnabled());
    EXPECT_FALSE(W("cboPort").Enabled());
    EXPECT_EQ(W("cboPort").Text(), "278");
    EXPECT_EQ(lamps.LptPort(), 0x278);
    EXPECT_EQ(W("optNoTriangles").Value(), 1);
    EXPECT_TRUE(B("imgTouchLeft").Picture().Path().ends_with("/no_tch_ltNT.bmp"));

    W("chkLPT").SetValue(1);
    ASSERT_TRUE(Settled(lamps));
    parallel.Clear();
    WriteSoundsFile(Fields({{15, "632"}, {19, "True"}}));
    Dialog().ApplySettingsAtStartUp();
    EXPECT_TRUE(lamps.LampOutputsEnabled());
    EXPECT_EQ(W("optTriangles").Value(), 1);
}

// The stored strip "12" goes only to the board's combo. The setup window keeps its own "1", and
// saving writes that "1", not "12".
TEST_F(StartUpTest, StoredStripGoesToTheBoardAndSavingWritesTheSetupWindowsOwnStrip) {
    Dialog().FillStripList(StripList(StripNamesTable()));
    EXPECT_EQ(W("cboStripNum").List(0), "1");
    EXPECT_EQ(W("cboStripNum").Text(), "1");
    WriteSoundsFile(Fields({{16, "12"}}));
    Dialog().ApplySettingsAtStartUp();
    EXPECT_EQ(stripChanges, std::vector<std::string>{"12"});

    // The save writes the window's own strip together with the default sounds and volume.
    ASSERT_TRUE(Dialog().SaveSettings());
    SoundSettings saved;
    ASSERT_TRUE(ReadSoundsFile(Dialog().SoundsFile(), saved));
    EXPECT_EQ(saved.StripNum, "1");
    EXPECT_EQ(saved.SoundFiles, SoundSettings::DefaultSoundFiles());
    EXPECT_EQ(saved.DefaultVolume, 7);
}

TEST_F(StartUpTest, ADamagedFileKeepsTheEarlierValues) {
    B("cboStripNum").SetText("5");
    stripChanges.clear();
    std::vector<std::string> fields = Fields({{1, "bell1.wav"}, {13, "loud"}, {14, "yes"}});
    fields.resize(15);
    // PortFromHex rejects an "&H" prefix, so this port field cannot be read.
    fields[14] = "&HZZ";
    WriteSoundsFile(fields);
    Dialog().ApplySettingsAtStartUp();

    EXPECT_EQ(sounds.SoundFiles[0], "bell1.wav");
    EXPECT_TRUE(stripChanges.empty());
    EXPECT_EQ(B("cboStripNum").Text(), "5");
    EXPECT_EQ(W("cboDefaultVolume").Text(), "7");
    EXPECT_EQ(W("chkLPT").Value(), 1);
    // 888 is 0x378, matching the combo's "378".
    EXPECT_EQ(lamps.LptPort(), 888);
    EXPECT_EQ(W("cboPort").Text(), "378");
    EXPECT_TRUE(board.FrontView());
    EXPECT_EQ(W("chkBlack").Value(), 1);
    EXPECT_EQ(W("optTriangles").Value(), 1);
}

}  // namespace
}  // namespace vek::test
