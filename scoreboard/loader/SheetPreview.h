// A score-sheet file shown as the scoreboard shows a saved file, with no display, network or
// worker thread: the windows of one set, the live box, the team and table sheets and the
// loader, wired as the scoreboard wires them, and the file's bytes loaded at once.
// `VekScoreboard --shown-sheet` and the tests read the window that would be on the screen.
#pragma once

#include <cstdint>
#include <vector>

#include "base/WorkerThreads.h"
#include "form/Form.h"
#include "link/BoutState.h"
#include "scoreboard/loader/SheetLoader.h"
#include "scoreboard/loader/SheetWindowSet.h"
#include "scoreboard/shell/LiveBox.h"
#include "scoreboard/shell/SheetWindows.h"
#include "sheets/ScoreSheet.h"

namespace vek {

class SheetPreview final : private SheetLoaderHost, private LiveBoxResetListener {
public:
    // The large-screen windows, or the small ones with `lowResolutionMode`.
    SheetPreview(bool lowResolutionMode, const SheetLayoutSource& layouts);
    SheetPreview(const SheetPreview&) = delete;
    SheetPreview& operator=(const SheetPreview&) = delete;

    // "Load Saved File" with a file holding `bytes`: no strip, the box reset and hidden, every
    // sheet window hidden, then the loader's steps and the header once more.
    void Load(std::vector<std::uint8_t> bytes);

    // The sheet window on the screen after the load; null when the file shows none.
    const Form* ShownWindow() const;
    const SheetWindows& Windows() const { return sheets_.Windows(); }
    const ScoreSheetState& Sheet() const { return sheet_; }
    const BoutState& State() const { return state_; }
    // The live box's window (`fraBox` and what it holds): the small live box window, or the
    // sheet window it was moved to.
    const Form& LiveBoxWindow() const { return box_.Window(); }

private:
    // Nothing is read on a worker: the bytes are at hand.
    class NoWorkers final : public WorkerThreads {
    public:
        void Run(std::function<void()>, std::function<void()>) override {}
    };

    void ResetBox() override { box_.ResetLiveBox(); }
    void ShowControlWindow() override {}
    bool LiveBoxWanted() const override { return false; }
    void SetCurrentStripText(std::string) override {}
    void LetPendingEventsRun() override {}
    void HideSheetWindow() override;
    void HideRestPeriodWindow() override {}

    bool lowResolution_;
    ScoreSheetState sheet_;
    BoutState state_;
    Form liveBoxWindow_;  // `frmRepeater_LoRez`
    LiveBox box_;
    SheetWindowSet sheets_;
    NoWorkers workers_;
    SheetLoader loader_;
};

}  // namespace vek
