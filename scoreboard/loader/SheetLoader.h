// The score-sheet loader: a sheet named by the strip's score-sheet message, or a saved file the
// operator opens, read into the program's sheet state and shown in the sheet window of its kind
// and size. The file is read off the user-interface thread (it usually lies on the scoring
// machine's share); everything else runs on that thread, in the loader's order of steps.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/ByteSource.h"
#include "base/WorkerThreads.h"
#include "form/Form.h"
#include "link/BoutState.h"
#include "link/BoutStateDispatcher.h"
#include "link/PicturePath.h"
#include "scoreboard/shell/LiveBox.h"
#include "scoreboard/shell/SheetWindows.h"
#include "scoreboard/table/TableSheet.h"
#include "sheets/ScoreSheet.h"

namespace vek {

// The texts of the format labels.
std::string_view FormatLabelText(std::int16_t matchType);

// What the loader asks of the rest of the program.
class SheetLoaderHost {
public:
    virtual ~SheetLoaderHost() = default;
    // `ResetLiveBox`: the box's reset look, the sheet window of the current kind hidden; the
    // caption of `fraBox` stays as it is.
    virtual void ResetBox() = 0;
    // The control window shown, restored and in front (a file without a sheet).
    virtual void ShowControlWindow() = 0;
    // Whether live mode wants the live box shown with a sheet.
    virtual bool LiveBoxWanted() const = 0;
    // The current strip text of the link, which a sheet's strip replaces.
    virtual void SetCurrentStripText(std::string text) = 0;
    // Lets waiting window events run once.
    virtual void LetPendingEventsRun() = 0;
};

// The team sheet's share of a load; each may be left empty.
struct SheetKindFills {
    // Team names and relay fill, which show the team window (kind 3); the relay order list is
    // filled and the live box in its window.
    std::function<void()> ShowTeam;
    // The team window's own refresh on activation.
    std::function<void(Form& window)> RefreshTeam;
};

struct SheetLoaderParts {
    ScoreSheetState& sheet;
    BoutState& state;
    SheetWindows& windows;
    LiveBox& box;
    Form& loRezBoxWindow;  // `frmRepeater_LoRez`
    bool lowResolutionMode;
    SheetLoaderHost& host;
    WorkerThreads& workers;
    // Finds the files of received paths on the scoring machine's share.
    std::shared_ptr<const ReceivedFileLookup> files;
    // The direct-elimination sheet on the two table windows, when they exist.
    TableSheet* tables = nullptr;
    SheetKindFills kinds = {};
};

class SheetLoader final : public BoutListener {
public:
    explicit SheetLoader(SheetLoaderParts parts);
    SheetLoader(const SheetLoader&) = delete;
    SheetLoader& operator=(const SheetLoader&) = delete;

    // The strip's score-sheet message: its path is resolved as received picture paths are (and
    // the picture path mode decided first, from the last logo, while no decision stands), the
    // file read, then shown.
    void OnScoreSheet(const ScoreSheetMessage& m) override;
    // A saved file: read, shown, then `ApplySheetHeader` once more and `then`.
    void LoadSavedFile(const std::string& path, std::function<void()> then = {});
    // Drops every read under way: its sheet is not shown (the link closed, another file chosen).
    void Supersede() { ++generation_; }
    // Whether a read is under way.
    bool Busy() const { return pending_ > 0; }

    // `LoadScoreSheet` on bytes already read; `opened` false for a file that could not be
    // opened (read as an empty one).
    void LoadScoreSheet(ByteSource& file, bool opened);
    // Copies the header into the bout state and the link's strip text.
    void ApplySheetHeader();
    // The refresh of a sheet window on activation, by its kind.
    void RefreshSheetWindow(Form& window);

    // The path of the score-sheet message whose load runs ("" otherwise).
    const std::string& CurrentLiveSheetPath() const { return currentLiveSheetPath_; }

private:
    struct ReadResult;
    void Read(std::string received, bool live, std::function<void(ReadResult&)> done);
    void ShowPool();
    void ShowTables();
    void ShowTeam();
    void MoveLiveBoxTo(Form& window);
    void ApplyFormatLabels();
    void ShowEmptySheet();
    std::string LiveBoxCaption() const;

    SheetLoaderParts parts_;
    std::string currentLiveSheetPath_;
    std::uint64_t generation_ = 0;
    int pending_ = 0;
};

}  // namespace vek
