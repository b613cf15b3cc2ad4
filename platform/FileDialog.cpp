// The open-file dialog of Qt's widgets.
#include "platform/FileDialog.h"

#include <QFileDialog>
#include <QString>

namespace vek {

// Only the first bar splits, so "Score sheets|*.veks" becomes "Score sheets (*.veks)", and
// "*.veks" with no bar becomes "*.veks (*.veks)", with the pattern doubling as the shown text.
std::string DesktopFilter(std::string_view filter) {
    const std::size_t bar = filter.find('|');
    if (bar == std::string_view::npos)
        return std::string(filter) + " (" + std::string(filter) + ")";
    return std::string(filter.substr(0, bar)) + " (" + std::string(filter.substr(bar + 1)) + ")";
}

std::optional<std::string> QtFileDialog::ChooseFileToOpen(const std::string& folder,
                                                          std::string_view filter) {
    const QString chosen =
        QFileDialog::getOpenFileName(nullptr, QString(), QString::fromStdString(folder),
                                     QString::fromStdString(DesktopFilter(filter)));
    // The dialog gives an empty string when the operator cancels, which is turned into nothing.
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdString();
}

}  // namespace vek
