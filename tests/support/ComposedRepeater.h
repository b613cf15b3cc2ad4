// The repeater composed from its real parts as the program composes them: the 1024x768 board,
// the strip link on Qt sockets, the event sounds on a real audio device and the lamp outputs;
// only the hardware ends are handed in. And the scoring-machine stand-in that serves it.
#pragma once

#include <QCoreApplication>
#include <QHostAddress>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "artwork/RepeaterArtwork.h"
#include "base/DataFolders.h"
#include "base/qt/QtScheduler.h"
#include "base/qt/QtWorkerThreads.h"
#include "form/Form.h"
#include "form/qt/QtPictures.h"
#include "link/BoutState.h"
#include "link/PicturePath.h"
#include "link/StripLabels.h"
#include "link/WireMessages.h"
#include "link/qt/QtStripSockets.h"
#include "repeater/board/DrawnLayout1024x768.h"
#include "repeater/board/RepeaterBoard.h"
#include "repeater/board/RepeaterLink.h"
#include "repeater/lamps/RepeaterLampOutputs.h"
#include "repeater/pictures/ReceivedPictures.h"
#include "repeater/sound/DefaultSounds.h"
#include "repeater/sound/RepeaterSounds.h"
#include "repeater/sound/SoundSlotTable.h"
#include "restperiod/RestPeriodWindow.h"
#include "tests/support/FreePorts.h"
#include "tools/standin/Announcer.h"
#include "tools/standin/ClientHub.h"

namespace vek::e2e {

// What reaches outside the process: the sound output and the lamp hardware.
struct RepeaterEnds {
    AudioDevice& audio;
    FtdiBus& ftdi;
    ParallelPort& parallel;
    SerialPortCatalogue& serialPorts;
};

// The board's one yield to pending events, on the Qt event loop.
class PendingEventsPump final : public EventPump {
public:
    void LetPendingEventsRun() override { QCoreApplication::processEvents(); }
};

inline PictureAssets ArtworkAssets() {
    PictureAssets assets;
    RegisterRepeaterArtwork(assets);
    return assets;
}

// Needs a Qt application. Members in the order the program builds them, so they also go in
// its order: the link before the sockets, the sounds before the device's slot table.
class ComposedRepeater {
public:
    static constexpr int kScreenWidthTwips = 1024 * 15;
    static constexpr int kScreenHeightTwips = 768 * 15;

    // `stripPorts`: the ports of the strips it may choose.
    ComposedRepeater(const std::string& applicationFolder, RepeaterEnds hardware,
                     StripPortMap stripPorts)
        : ends(hardware),
          folders(DataFolders::Under(applicationFolder)),
          ports(std::move(stripPorts)) {}

    // The start-up's share that a touch depends on: the sound device, the default sounds in
    // the sounds folder loaded at `volumeLevel`, lamp outputs dark, lamp pictures, the idle
    // board, then the lamp boxes looked for. False when the sounds cannot be written.
    bool Start(int volumeLevel) {
        sound.SoundInit();
        if (!WriteDefaultSounds(folders.SoundsFolder)) return false;
        lamps.UpdateLampOutputs(state.Touch.Lamps);
        board.LoadLampPictures(folders.GraphicsFolder);
        board.ResetBoard();
        sounds.LoadEventSounds();
        sounds.SetAllVolumes(volumeLevel);
        lamps.Rescan();
        return true;
    }

    // Types the strip into `cboStripNum`: the link listens for that strip's announcement.
    void ChooseStrip(int strip) { layout.Element("cboStripNum").SetText(std::to_string(strip)); }

    bool LeftLampLit() const {
        return layout.Element("imgTouchLeft").Picture() == board.LampPictureSlots().FrontLeftValid;
    }

    RepeaterEnds ends;
    DataFolders folders;
    StripPortMap ports;
    QtScheduler scheduler;
    PictureAssets assets = ArtworkAssets();
    QtPictureLoader loader;
    BoutState state;
    QtWorkerThreads workers;
    BackgroundPictureLoader pictures{state, workers,
                                     std::make_shared<DiskFileLookup>(folders.DataRoot),
                                     std::make_shared<QtPictureLoader>()};
    StripNamesTable names;
    PendingEventsPump pump;
    SoundSlotTable sound{ends.audio};
    Form layout{DrawnLayout1024x768(), FormServices{&scheduler, &assets}};
    RestPeriodWindow rest{layout, kScreenWidthTwips, kScreenHeightTwips,
                          FormServices{&scheduler, &assets}};
    RepeaterSounds sounds{sound, scheduler, folders.SoundsFolder};
    UsbLampBoxes usb{ends.ftdi};
    SerialLampBox serial{ends.serialPorts, scheduler};
    RepeaterLampOutputs lamps{state, ends.parallel, usb, serial};
    RepeaterBoard board{layout, state,
                        RepeaterBoardServices{.sounds = sounds,
                                              .lamps = lamps,
                                              .pump = pump,
                                              .loader = loader,
                                              .pictures = pictures,
                                              .restPeriod = rest,
                                              .assets = assets}};
    QtAnnouncementSocket announcements;
    QtBoutConnection connection;
    int programEnds = 0;
    RepeaterLink link{RepeaterLinkParts{.layout = layout,
                                        .names = names,
                                        .board = board,
                                        .endProgram = [this] { ++programEnds; },
                                        .strip = StripClientParts{.announcements = announcements,
                                                                  .connection = connection,
                                                                  .pump = pump,
                                                                  .ports = ports}}};
};

// The scoring-machine stand-in of one strip: its bout-state server on a free port of loopback
// and its announcements to a port that was free, so that test programs running side by side
// never meet; it counts the clients that greet it. Needs a Qt application.
class StandIn {
public:
    StandIn() : announcementPort_(testing::FreeUdpPort()) {
        QObject::connect(&hub, &ClientHub::ClientGreeted, [this] { ++greeted; });
        listening_ = hub.Listen(QHostAddress::LocalHost, 0);
    }

    bool Listening() const { return listening_ && announcementPort_ != 0; }
    int Strip() const { return kStrip; }
    // The ports of its strip, for the repeater.
    StripPortMap Ports() const {
        return StripPortMap::Listed({{kStrip, {announcementPort_, hub.Port()}}});
    }
    // Announces 127.0.0.1 on the strip's port now and then every 50 ms.
    void Announce() {
        announcer_ = std::make_unique<Announcer>(QHostAddress::LocalHost, QHostAddress::LocalHost,
                                                 announcementPort_);
        announcer_->Start(50);
    }
    void Send(const std::vector<std::uint8_t>& bytes) { hub.SendToAll(bytes); }

    ClientHub hub;
    int greeted = 0;

private:
    static constexpr int kStrip = 12;
    std::uint16_t announcementPort_;
    bool listening_ = false;
    std::unique_ptr<Announcer> announcer_;
};

inline std::vector<std::uint8_t> Touch(std::uint8_t lamps, std::uint8_t sound) {
    TouchMessage touch;
    touch.TouchLamps = lamps;
    touch.TouchSound = sound;
    return EncodeTouch(touch);
}

}  // namespace vek::e2e
