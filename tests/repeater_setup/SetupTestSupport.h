// The setup window over a 1024x768 board wired to the real sounds and lamp outputs, with its
// folders in a temporary data root, on the shared Qt test application.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "link/StripLabels.h"
#include "repeater/board/BackView.h"
#include "repeater/setup/SetupWindow.h"
#include "repeater/sound/DefaultSounds.h"
#include "repeater/sound/SdlAudioDevice.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/LampTestSupport.h"

namespace vek::test {

// What the "Black Background" box asked for, in order: "show" or "hide".
class RecordingBackdrop final : public BackdropControl {
public:
    // Calls kept in arrival order, so tests can check both what was asked and in what order.
    std::vector<std::string> calls;
    void ShowBackdrop() override { calls.push_back("show"); }
    void HideBackdrop() override { calls.push_back("hide"); }
};

// A settings file of the given fields, each quoted on its own line.
inline std::string SoundsFileOf(const std::vector<std::string>& fields) {
    std::string text;
    // Each field is wrapped in double quotes and ended with CR LF; fields a and b give "a", CR LF,
    // "b", CR LF, and no fields give empty text.
    for (const std::string& field : fields) text += "\"" + field + "\"\r\n";
    return text;
}

class SetupTest : public ::testing::Test {
protected:
    // Runs after every member is built: writes the default sound files, starts the sound table,
    // makes the graphics folder, resets the board and waits for the lamp outputs to settle;
    // clearing the parallel log last leaves each test only its own writes.
    SetupTest() {
        EXPECT_TRUE(WriteDefaultSounds(soundsFolder));
        EXPECT_TRUE(sound.SoundInit());
        std::filesystem::create_directories(graphicsFolder);
        board.ResetBoard();
        EXPECT_TRUE(Settled(lamps));
        parallel.Clear();
    }

    // Built on first use, so a test can change the data folder, board layout or outputs before the
    // window reads them; later calls return the same window.
    SetupWindow& Dialog() {
        if (!setup_) {
            setup_ = std::make_unique<SetupWindow>(SetupWindowParts{
                .boardLayout = layout,
                .board = board,
                .state = state,
                .sounds = sounds,
                .lamps = lamps,
                .backdrop = backdrop,
                .graphicsFolder = graphicsFolder,
                .soundsFolder = soundsFolder,
                .services = {&clock, &assets},
                .screenWidth = 1024,
                .screenHeight = 768,
            });
        }
        return *setup_;
    }
    Form& Window() { return Dialog().Window(); }
    Element W(std::string_view name) { return Window().Element(name); }
    // B reads the board layout, W the setup window.
    Element B(std::string_view name) const { return layout.Element(name); }

    void WriteSoundsFile(const std::vector<std::string>& fields) const {
        // Writes under the temporary data root, into the folder soundsFolder names.
        data.Write("sounds/sounds.vek", SoundsFileOf(fields));
    }
    // A full file of the defaults with some lines (1-based) replaced.
    static std::vector<std::string> Fields(std::vector<std::pair<int, std::string>> lines = {}) {
        // Starts from the fields of default SoundSettings; entry n of the 1-based list replaces
        // field n − 1, so entry 15 replaces field 14, the one the save test reads as the port.
        std::vector<std::string> fields = SoundsFields(SoundSettings{});
        for (auto& [line, text] : lines) fields[static_cast<std::size_t>(line - 1)] = text;
        return fields;
    }
    void WritePicture(const std::string& name) const {
        data.Write("graphics/" + name, kGoodPicture);
    }

    const SoundSlot& SlotOf(int index) const {
        // Two steps: the sound's index picks a slot number from the sounds' slot list, and that
        // number picks the entry in the slot table.
        const int slot = sounds.SoundSlots()[static_cast<std::size_t>(index)];
        return sound.SoundTable()[static_cast<std::size_t>(slot)];
    }

    // Declared first so the test application exists before any later member needs it; the comma
    // expression runs TestApp and stores true.
    bool app = (TestApp(), true);  // its event loop brings the lamp outputs' reports back
    TempFolder data;
    // Members are built in declaration order, so the data root exists before these paths are made
    // from it.
    std::filesystem::path soundsFolder = data.Path() / "sounds";
    std::filesystem::path graphicsFolder = data.Path() / "graphics";
    ManualClock clock;
    PictureAssets assets = BoardTestAssets();
    // Built before rest and board, which are handed this form.
    Form layout{DrawnLayout1024x768(), {&clock, &assets}};
    RestPeriodWindow rest{layout, 15360 * 2, 11520 * 2, {&clock, &assets}};
    BoutState state;

    FakeFtdiBus bus;
    RecordingParallelPort parallel;
    FixedSerialPortCatalogue catalogue{{}};
    UsbLampBoxes usb{bus};
    SerialLampBox serial{catalogue, clock};
    RepeaterLampOutputs lamps{state, parallel, usb, serial};

    SdlAudioDevice device;
    SoundSlotTable sound{device};
    // The folder is passed as text, so a slash is appended for file names to follow.
    RepeaterSounds sounds{sound, clock, soundsFolder.string() + "/"};

    ScriptedPump pump;
    TestPictureLoader loader;
    QtWorkerThreads workers;
    BackgroundPictureLoader pictures{state, workers, std::make_shared<DiskFileLookup>(data.Path()),
                                     std::make_shared<TestPictureLoader>()};
    RepeaterBoard board{layout, state,
                        RepeaterBoardServices{sounds, lamps, pump, loader, pictures, rest, assets}};
    RecordingBackdrop backdrop;

private:
    // Declared last, so it is destroyed first, before the board, sounds and outputs it was given.
    std::unique_ptr<SetupWindow> setup_;
};

}  // namespace vek::test
