// The open-file dialog: its filter in the desktop's form, and the real dialog answered the way
// an operator would, by choosing a file or cancelling.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "platform/FileDialog.h"
#include "tests/support/QtTestApp.h"

namespace vek {
namespace {

TEST(FileDialog, TakesTheFilterInTheDesktopsForm) {
    EXPECT_EQ(DesktopFilter("VekTV Scoresheet data|*.veks"), "VekTV Scoresheet data (*.veks)");
    EXPECT_EQ(DesktopFilter("*.veks"), "*.veks (*.veks)");
}

// Answers the dialog once it is open: `answer` gets it while the dialog's own loop runs.
void AnswerWhenOpen(std::function<void(QFileDialog&)> answer) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        poll->stop();
        poll->deleteLater();
        answer(*dialog);
    });
    poll->start(10);
}

TEST(FileDialog, ReturnsTheChosenFileAndNothingWhenCancelled) {
    TestApp();
    QTemporaryDir dir;
    const QString sheet = dir.filePath("strip12.veks");
    {
        QFile file(sheet);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QtFileDialog dialog;

    QString folderShown;
    AnswerWhenOpen([&](QFileDialog& open) {
        folderShown = open.directory().absolutePath();
        open.selectFile(sheet);
        static_cast<QDialog&>(open).accept();  // as the Open button does
    });
    const std::optional<std::string> chosen =
        dialog.ChooseFileToOpen(dir.path().toStdString(), "VekTV Scoresheet data|*.veks");
    EXPECT_EQ(chosen, sheet.toStdString());
    EXPECT_EQ(folderShown, QDir(dir.path()).absolutePath());

    AnswerWhenOpen([](QFileDialog& open) { open.reject(); });
    EXPECT_EQ(dialog.ChooseFileToOpen(dir.path().toStdString(), "VekTV Scoresheet data|*.veks"),
              std::nullopt);
}

}  // namespace
}  // namespace vek
