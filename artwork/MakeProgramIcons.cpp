// vek-program-icons: writes the programs' desktop icons into an icon theme folder, a PNG at
// each usual size and, when the build has Qt's SVG module, a scalable SVG.
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#ifdef VEK_HAVE_SVG
#include <QSvgGenerator>
#endif

#include "artwork/ProgramIcons.h"

namespace vek {
namespace {

constexpr int kSizes[] = {16, 32, 48, 64, 128, 256};

QString NameOf(ProgramIcon icon) {
    const std::string_view name = IconName(icon);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

bool Write(const QDir& theme, ProgramIcon icon) {
    for (const int size : kSizes) {
        const QString folder = QString("%1x%1/apps").arg(size);
        const QString path = theme.filePath(folder + "/" + NameOf(icon) + ".png");
        if (!theme.mkpath(folder) || !DrawProgramIcon(icon, size).save(path, "PNG")) {
            std::fprintf(stderr, "vek-program-icons: cannot write %s\n", qPrintable(path));
            return false;
        }
    }
#ifdef VEK_HAVE_SVG
    constexpr int kScalable = 256;
    const QString path = theme.filePath("scalable/apps/" + NameOf(icon) + ".svg");
    if (!theme.mkpath("scalable/apps")) return false;
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(kScalable, kScalable));
    svg.setViewBox(QRect(0, 0, kScalable, kScalable));
    svg.setTitle(NameOf(icon));
    QPainter p;
    if (!p.begin(&svg)) {
        std::fprintf(stderr, "vek-program-icons: cannot write %s\n", qPrintable(path));
        return false;
    }
    p.setRenderHint(QPainter::Antialiasing);
    PaintProgramIcon(p, icon, kScalable);
    p.end();
#endif
    return true;
}

}  // namespace
}  // namespace vek

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vek-program-icons THEME-FOLDER\n");
        return 2;
    }
    // Drawn into images and files; no display is needed, nor asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir theme(QString::fromLocal8Bit(argv[1]));
    for (const vek::ProgramIcon icon : {vek::ProgramIcon::Repeater, vek::ProgramIcon::Scoreboard})
        if (!vek::Write(theme, icon)) return 1;
    return 0;
}
