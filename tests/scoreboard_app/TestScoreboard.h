// A whole scoreboard in the test process, without views, in a folder of its own, on a desktop
// of stand-ins, with ports of its own for its strips and a file dialog the test answers.
#pragma once

#include <QTemporaryDir>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/StripLabels.h"
#include "scoreboard/app/ScoreboardMain.h"
#include "tests/support/DesktopStandIns.h"
#include "tests/support/FreePorts.h"
#include "tests/support/QtTestApp.h"

namespace vek::testing {

// Answers every open-file dialog with `answer` (nothing: cancelled), and notes where it was
// opened and with what filter.
class AnsweringFileDialog final : public FileDialog {
public:
    std::optional<std::string> answer;
    std::vector<std::string> folders;
    std::vector<std::string> filters;

    std::optional<std::string> ChooseFileToOpen(const std::string& folder,
                                                std::string_view filter) override {
        folders.push_back(folder);
        filters.emplace_back(filter);
        return answer;
    }
};

struct ScoreboardDesktop {
    QRect screen{0, 0, 1280, 1024};
    bool shiftHeld = false;
    std::vector<std::string> stripNames{};  // the strip names file, when given
    SheetLayoutSource sheetLayouts{};
};

class TestScoreboard {
public:
    explicit TestScoreboard(ScoreboardDesktop desktop = {},
                            StripPortMap ports = FreeStripPortMap({1}))
        : desktop_(std::move(desktop)),
          workArea_(desktop_.screen, desktop_.screen),
          keys_(desktop_.shiftHeld) {
        TestApp();
        const DataFolders folders = DataFolders::Under(Folder());
        if (!desktop_.stripNames.empty()) {
            QDir().mkpath(QString::fromStdString(folders.DataRoot));
            std::ofstream file(folders.StripNamesFile());
            for (const std::string& name : desktop_.stripNames) file << name << "\r\n";
        }
        main_ = std::make_unique<ScoreboardMain>(ScoreboardMainSetup{
            .folders = folders,
            .platform =
                {.taskbar = taskbar_, .workArea = workArea_, .keys = keys_, .files = files_},
            .endProcess =
                [this] {
                    ++ends_;
                    journal_.push_back("end");
                },
            .stripPorts = std::move(ports),
            .sheetLayouts = desktop_.sheetLayouts,
            .views = false,
        });
    }

    ScoreboardMain& Main() { return *main_; }
    Form& Control() { return main_->Control().Window(); }
    // An element of the live box, wherever the box is.
    Element Box(std::string_view name) { return main_->Box().Window().Element(name); }
    std::string ConnectCaption() { return Control().Element("cmdNetConnect").Caption(); }
    std::string BoxCaption() { return Box("fraBox").Caption(); }
    AnsweringFileDialog& Files() { return files_; }
    Journal& Log() { return journal_; }
    int Ends() const { return ends_; }
    std::string Folder() const { return dir_.path().toStdString(); }
    std::string DataRoot() const { return DataFolders::Under(Folder()).DataRoot; }

private:
    QTemporaryDir dir_;
    ScoreboardDesktop desktop_;
    Journal journal_;
    JournalTaskbar taskbar_{journal_};
    FixedWorkArea workArea_;
    HeldKeys keys_;
    AnsweringFileDialog files_;
    int ends_ = 0;
    std::unique_ptr<ScoreboardMain> main_;
};

}  // namespace vek::testing
