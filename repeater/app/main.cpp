// VekRepeater: the audience board of one strip, fed by that strip's scoring machine.
#include <QApplication>
#include <QScreen>

#include "repeater/app/RepeaterMain.h"

namespace {

constexpr int kTwipsPerPixel = 15;

vek::ScreenArea InTwips(const QRect& pixels) {
    return {pixels.left() * kTwipsPerPixel, pixels.top() * kTwipsPerPixel,
            pixels.width() * kTwipsPerPixel, pixels.height() * kTwipsPerPixel};
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QScreen* screen = QGuiApplication::primaryScreen();
    bool ended = false;
    vek::RepeaterMain repeater(vek::RepeaterMainSetup{
        .folders = vek::DataFolders::Under(vek::RunningProgramFolder().value_or(".")),
        .workArea = InTwips(screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768)),
        .screen = InTwips(screen ? screen->geometry() : QRect(0, 0, 1024, 768)),
        .endProcess =
            [&ended] {
                ended = true;
                QCoreApplication::exit(0);
            },
    });
    repeater.InitRepeater();
    // The start-up may already have ended the program (a strip number above 1023).
    return ended ? 0 : app.exec();
}
