// A whole scoreboard in the test process, without views, in a folder of its own, on a desktop
// of stand-ins, with ports of its own for its strips and a file dialog the test answers; and
// what its sheet windows show.
#pragma once

#include <QTemporaryDir>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "link/StripLabels.h"
#include "scoreboard/app/ScoreboardMain.h"
#include "scoreboard/loader/ShownSheetJson.h"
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

// The names of the sheet windows shown, of the five.
inline std::vector<std::string> ShownSheetWindows(ScoreboardMain& main) {
    std::vector<std::string> shown;
    for (SheetSlot slot : kSheetSlots) {
        const Form* window = main.Sheets().Window(slot);
        if (window != nullptr && window->Visible()) shown.push_back(window->Name());
    }
    return shown;
}

// The elements two sheet windows show differently, each as "name: shown in a / shown in b".
inline std::vector<std::string> ShownDifferently(const Form& a, const Form& b) {
    const auto shownA = nlohmann::json::parse(ShownSheetJson(&a))["elements"];
    const auto shownB = nlohmann::json::parse(ShownSheetJson(&b))["elements"];
    std::vector<std::string> differences;
    for (const auto& [name, shown] : shownA.items()) {
        const auto other = shownB.find(name);
        if (other == shownB.end() || *other != shown) {
            differences.push_back(name + ": " + shown.dump() + " / " +
                                  (other == shownB.end() ? "missing" : other->dump()));
        }
    }
    return differences;
}

}  // namespace vek::testing
