// A whole repeater in the test process, in a folder of its own, on a desktop of stand-ins
// that write what they are asked into one journal, with ports of its own for its strips.
#pragma once

#include <QDBusConnection>
#include <QRect>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/StripLabels.h"
#include "platform/ScreenSaver.h"
#include "repeater/app/RepeaterMain.h"
#include "repeater/lamps/emulator/EmulatedLampBox.h"
#include "repeater/sound/DefaultSounds.h"
#include "repeater/sound/SdlAudioDevice.h"
#include "tests/support/DesktopStandIns.h"
#include "tests/support/FakeFtdiBus.h"
#include "tests/support/FreePorts.h"
#include "tests/support/LampTestSupport.h"
#include "tests/support/QtTestApp.h"

namespace vek::testing {

// The session-bus inhibitor without a bus (as on a machine without a desktop session), with
// each request written down.
class JournalScreenSaver final : public ScreenSaver {
public:
    explicit JournalScreenSaver(Journal& journal) : journal_(journal) {}
    bool SetScreenSaverActive(bool active) override {
        journal_.push_back(active ? "screen saver on" : "screen saver off");
        return real_.SetScreenSaverActive(active);
    }

private:
    Journal& journal_;
    DBusScreenSaver real_{QDBusConnection("vek-test-no-bus"), "VekRepeater"};
};

class JournalPriority final : public ProcessPriority {
public:
    explicit JournalPriority(Journal& journal) : journal_(journal) {}
    int RaiseProcessPriority() override {
        journal_.push_back("priority raised");
        return 0;
    }

private:
    Journal& journal_;
};

class JournalSpeakers final : public Speakers {
public:
    explicit JournalSpeakers(Journal& journal) : journal_(journal) {}
    UnmuteResult UnmuteSpeakers() override {
        journal_.push_back("speakers unmuted");
        return UnmuteResult::Skipped;
    }

private:
    Journal& journal_;
};

// Presses one button of `ManualRez` ("cmdNormal(3)", "cmdAutomatic"), or closes the window
// when given none.
class PressingPicker final : public ManualLayoutPicker {
public:
    explicit PressingPicker(std::string button) : button_(std::move(button)) {}
    void WaitForChoice(ManualLayoutWindow& window) override {
        window.Show();
        if (button_.empty()) {
            window.Window().Close();
        } else {
            window.Window().Click(button_);
        }
    }

private:
    std::string button_;
};

// Every byte sent to the parallel port, as "lpt 378 00", in the order the lamp outputs' worker
// thread wrote them.
inline Journal ParallelLines(const test::RecordingParallelPort& port) {
    Journal lines;
    for (const auto& [address, byte] : port.Writes()) {
        char line[32];
        std::snprintf(line, sizeof line, "lpt %X %02X", static_cast<std::uint16_t>(address), byte);
        lines.emplace_back(line);
    }
    return lines;
}

struct TestDesktop {
    QRect screen{0, 0, 1024, 768};
    QRect work{0, 0, 1024, 740};
    bool shiftHeld = false;
    std::string manualButton{};  // pressed in `ManualRez` when Shift is held
    bool defaultSounds = false;  // the default wave files in the sounds folder
    std::vector<test::FakeFtdiDevice> usbDevices{};
    // Data folders other than those under the test's own folder (an installed program's).
    std::optional<DataFolders> folders{};
};

// The program's parts as main wires them, with the end of the process counted instead. Its
// strips have the ports of `ports`: by default strip 1, which the start-up chooses, on free
// ports, and no other strip any.
class TestRepeater {
public:
    explicit TestRepeater(TestDesktop desktop = {}, StripPortMap ports = FreeStripPortMap({1}))
        : ports_(std::move(ports)),
          desktop_(std::move(desktop)),
          workArea_(desktop_.screen, desktop_.work),
          keys_(desktop_.shiftHeld),
          picker_(desktop_.manualButton) {
        TestApp();
        bus_.devices = desktop_.usbDevices;
        const DataFolders folders = desktop_.folders.value_or(DataFolders::Under(Folder()));
        if (desktop_.defaultSounds) WriteDefaultSounds(folders.SoundsFolder);
        main_ = std::make_unique<RepeaterMain>(
            RepeaterMainSetup{.folders = folders,
                              .platform = {.screenSaver = screenSaver_,
                                           .taskbar = taskbar_,
                                           .workArea = workArea_,
                                           .priority = priority_,
                                           .speakers = speakers_,
                                           .keys = keys_,
                                           .manualPicker = picker_,
                                           .audio = audio_,
                                           .parallel = parallel_,
                                           .ftdi = bus_,
                                           .serialPorts = serialPorts_},
                              .endProcess =
                                  [this] {
                                      ++ends_;
                                      journal_.push_back("end");
                                  },
                              .stripPorts = ports_});
    }

    // A lamp write the test left stalled must end before the lamp outputs can.
    ~TestRepeater() { bus_.Release(); }

    RepeaterMain& Main() { return *main_; }
    Form& Layout() { return main_->Layout(); }
    Element E(std::string_view name) { return main_->Layout().Element(name); }
    int Ends() const { return ends_; }
    std::string Folder() const { return dir_.path().toStdString(); }
    Journal& Log() { return journal_; }
    test::FakeFtdiBus& Usb() { return bus_; }
    test::RecordingParallelPort& Parallel() { return parallel_; }
    const JournalTaskbar& Taskbar() const { return taskbar_; }
    // The announcement port of a strip of the map.
    std::uint16_t AnnouncementPortOf(int strip) const {
        return ports_.Ports(strip).value_or(StripPorts{}).Announcement;
    }

    // Without the start-up: the stock lamp pictures, then the strip typed into the box.
    void ChooseWithoutStartUp(const std::string& stripText) {
        main_->Board().LoadLampPictures(DataFolders::Under(Folder()).GraphicsFolder);
        E("cboStripNum").SetText(stripText);
    }

private:
    StripPortMap ports_;
    QTemporaryDir dir_;
    TestDesktop desktop_;
    Journal journal_;
    JournalScreenSaver screenSaver_{journal_};
    JournalTaskbar taskbar_{journal_};
    FixedWorkArea workArea_;
    JournalPriority priority_{journal_};
    JournalSpeakers speakers_{journal_};
    HeldKeys keys_;
    PressingPicker picker_;
    SdlAudioDevice audio_;
    test::RecordingParallelPort parallel_;
    test::FakeFtdiBus bus_;
    FixedSerialPortCatalogue serialPorts_{{}};
    int ends_ = 0;
    std::unique_ptr<RepeaterMain> main_;
};

}  // namespace vek::testing
