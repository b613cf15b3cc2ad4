// For the tools that draw a window to look at it: the window drawn by the generic renderer and
// saved as a PNG, and the folder the pictures go to.
#pragma once

#include <QApplication>
#include <QDir>
#include <QString>
#include <cstdio>
#include <optional>

#include "form/Form.h"
#include "form/qt/FormView.h"

namespace vek {

// Draws `window` as it would appear on the screen and saves it as `file`; prints the file's
// name, for the caller to open it.
inline bool SaveWindowPicture(Form& window, const QString& file) {
    FormView view(window);
    view.show();
    QApplication::processEvents();
    const bool saved = view.grab().save(file, "PNG");
    std::printf("%s\n", file.toLocal8Bit().constData());
    return saved;
}

// The folder named by the first argument (build/screenshots without one), made when missing;
// nothing when it cannot be made.
inline std::optional<QString> PictureFolder(int argc, char** argv) {
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : "build/screenshots";
    if (!QDir().mkpath(folder)) return std::nullopt;
    return folder;
}

}  // namespace vek
