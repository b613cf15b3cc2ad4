// vek-lampbox-emulator: emulated DLP-IO8 and DLP-IOR4 boxes on pseudo-terminals that print
// every line and relay they are set to. With --demo the repeater's lamp outputs find them by
// their ping and are fed a round of touches.
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/Version.h"
#include "base/qt/QtScheduler.h"
#include "repeater/lamps/RepeaterLampOutputs.h"
#include "repeater/lamps/emulator/EmulatedLampBox.h"
#include "repeater/lamps/ftdi/LibFtdiBus.h"
#include "repeater/lamps/parport/PpdevParallelPort.h"

namespace {

using vek::EmulatedLampBox;

std::string Show(const vek::LampBoxKind& kind, const EmulatedLampBox::Snapshot& s) {
    std::string text;
    // The kind is compared by address; any kind other than kDlpIo8 is shown as relays.
    if (&kind == &vek::kDlpIo8) {
        text = "lines 8..1 ";
        for (int line = 8; line >= 1; --line)
            text += s.lines[static_cast<std::size_t>(line)] ? '1' : '0';
    } else {
        text = "relays 4..1 ";
        for (int relay = 4; relay >= 1; --relay)
            text += s.relays[static_cast<std::size_t>(relay)] ? '1' : '0';
    }
    return text;
}

constexpr const char* kUsage = R"usage(Usage: vek-lampbox-emulator [io8|ior4|both] [--demo]
  or:  vek-lampbox-emulator --help | --version

Emulates a DLP-IO8 and a DLP-IOR4 lamp box (or only the one named) on pseudo-terminals,
prints the port of each, then a line for every change of its lines or relays. VekRepeater
drives them when started with --lamp-port PORT for each port printed.

  io8, ior4, both  the boxes to emulate (default both)
  --demo           also drive them as the repeater would, with a round of touches every
                   0.8 s, printing the lamp commands sent
  --help           print this text
  --version        print the program's name and version
)usage";

int Usage() {
    std::fputs(kUsage, stderr);
    // Exit status 2 goes with a bad argument; --help prints the same text to stdout and returns 0.
    return 2;
}

// One round of touches, as the board would pass them on.
std::vector<vek::LampState> DemoRound() {
    // Each touch is followed by the dark state, so every lamp lights and then clears. The round
    // has eight states, 6.4 s at 0.8 s each.
    vek::LampState dark;
    vek::LampState left;
    left.LeftValid = true;
    vek::LampState right;
    right.RightValid = true;
    vek::LampState offTargets;
    offTargets.LeftOffTarget = true;
    offTargets.RightOffTarget = true;
    vek::LampState blocking;
    blocking.LeftBlocking = true;
    blocking.RightBlocking = true;
    return {left, dark, right, dark, offTargets, dark, blocking, dark};
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bool io8 = true;
    bool ior4 = true;
    bool demo = false;
    // Arguments are read in order, and a later one overrides an earlier one; "both" turns both
    // boxes back on.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "io8") == 0) {
            ior4 = false;
        } else if (std::strcmp(argv[i], "ior4") == 0) {
            io8 = false;
        } else if (std::strcmp(argv[i], "both") == 0) {
            io8 = ior4 = true;
        } else if (std::strcmp(argv[i], "--demo") == 0) {
            demo = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs(vek::VersionLine("vek-lampbox-emulator").c_str(), stdout);
            return 0;
        } else {
            // Any argument not listed above ends the program at once with the usage text.
            return Usage();
        }
    }

    // Each box starts its own reading thread as it is built.
    std::vector<std::unique_ptr<EmulatedLampBox>> boxes;
    if (io8) boxes.push_back(std::make_unique<EmulatedLampBox>(vek::kDlpIo8));
    if (ior4) boxes.push_back(std::make_unique<EmulatedLampBox>(vek::kDlpIor4));
    std::vector<std::string> ports;
    for (const auto& box : boxes) {
        // A single box without a pseudo-terminal ends the program with status 1 before anything is
        // driven.
        if (!box->Ok()) {
            std::fprintf(stderr, "no pseudo-terminal for the emulated %s\n",
                         std::string(box->Kind().Description).c_str());
            return 1;
        }
        const std::string name(box->Kind().Description);
        std::printf("%s emulated on %s\n", name.c_str(), box->PortPath().c_str());
        // This runs on the box's own thread. The kind pointer names a global constant, so it stays
        // valid; the flush makes each line show at once when output is piped.
        box->SetOnChange([name, kind = &box->Kind()](const EmulatedLampBox::Snapshot& s) {
            std::printf("%s %s\n", name.c_str(), Show(*kind, s).c_str());
            std::fflush(stdout);
        });
        ports.push_back(box->PortPath());
    }
    std::fflush(stdout);
    // Without --demo the event loop only keeps the process, and with it the boxes' threads, alive.
    if (!demo) return app.exec();

    vek::QtScheduler clock;
    // The serial probe is offered only the emulated boxes' ports.
    vek::FixedSerialPortCatalogue catalogue(ports);
    // The real libftdi bus and ppdev port are used. When the USB scan lists no box, or cannot
    // count, ScanFinished falls through to the serial probe.
    vek::LibFtdiBus bus;
    vek::UsbLampBoxes usb(bus);
    vek::PpdevParallelPort parallel;
    vek::SerialLampBox serial(catalogue, clock);
    vek::BoutState state;
    // These locals are destroyed in reverse order, so outputs go before the serial box, the USB
    // boxes, the port and the state they refer to.
    vek::RepeaterLampOutputs outputs(state, parallel, usb, serial);
    outputs.SetLabelsChanged([&] {
        std::printf("repeater: %s %s\n", outputs.Labels().RepeaterInfo.c_str(),
                    outputs.Labels().NumUsbRepeaters.c_str());
        std::fflush(stdout);
    });
    // The scan runs on the outputs' worker, and its result comes back through this application's
    // event loop.
    outputs.Rescan();

    const std::vector<vek::LampState> round = DemoRound();
    std::size_t step = 0;
    QTimer touches;
    QObject::connect(&touches, &QTimer::timeout, [&] {
        // Steps wrap around the round; for example, step 9 uses index 1. The printed command is
        // the last one computed, even when unchanged.
        outputs.UpdateLampOutputs(round[step++ % round.size()]);
        std::printf("repeater: lamp command %s\n", outputs.LastLampCommand().c_str());
        std::fflush(stdout);
    });
    // The timer fires every 800 ms while app.exec() runs.
    touches.start(800);
    return app.exec();
}
