// The score-sheet loader's steps.
#include "scoreboard/loader/SheetLoader.h"
#include "scoreboard/shell/LiveBoxLayout.h"

#include <optional>
#include <utility>
#include <vector>

#include "scoreboard/pool/PoolSheet.h"
#include "sheets/SheetReader.h"

namespace vek {
namespace {

constexpr int kPoolOf8Below = 9;  // fencers: fewer take the pool of 8

}  // namespace

std::string_view FormatLabelText(std::int16_t matchType) {
    switch (matchType) {
        case MatchTypes::ThreePeriods:
            return "3 Periods";
        case MatchTypes::TwoPeriods:
            return "2 Periods";
        case MatchTypes::BestTwoOfThree:
            return "Best 2 of 3";
        case MatchTypes::Relay:
            return "Relay";
        case MatchTypes::BestFiveOfNine:
            return "Best 5 of 9";
        case MatchTypes::TwoPeriodsY10:
            return "2 Periods - Y10";
        default:
            return {};
    }
}

struct SheetLoader::ReadResult {
    bool opened = false;
    std::vector<std::uint8_t> bytes;
    std::optional<PicturePathMode> decision;  // made on the way, while none stood
};

SheetLoader::SheetLoader(SheetLoaderParts parts) : parts_(std::move(parts)) {}

void SheetLoader::Read(std::string received, bool live, std::function<void(ReadResult&)> done) {
    // What the worker needs, taken now: it touches nothing of this thread.
    const BoutState& state = parts_.state;
    struct Request {
        std::string received;
        bool live;
        PicturePathMode mode;
        bool decided;
        std::string logo;
    };
    auto request =
        std::make_shared<const Request>(Request{std::move(received), live, state.PicturePath,
                                                state.PicturePathDecided, state.Identity.LogoFile});
    auto result = std::make_shared<ReadResult>();
    std::shared_ptr<const ReceivedFileLookup> files = parts_.files;
    const std::uint64_t generation = ++generation_;
    ++pending_;
    parts_.workers.Run(
        [request, result, files] {
            std::optional<std::filesystem::path> path = std::filesystem::path(request->received);
            if (request->live) {
                BoutState decision;
                decision.PicturePath = request->mode;
                decision.PicturePathDecided = request->decided;
                if (!request->decided && files) {
                    result->decision = PicturePathModeFor(request->logo, *files);
                    if (result->decision) decision.PicturePath = *result->decision;
                }
                path =
                    files ? ScoreSheetFileFor(decision, request->received, *files) : std::nullopt;
            }
            if (!path) return;
            if (auto bytes = ReadScoreSheetBytes(*path)) {
                result->opened = true;
                result->bytes = std::move(*bytes);
            }
        },
        [this, result, generation, done = std::move(done)] {
            --pending_;
            if (generation != generation_) return;  // superseded
            if (result->decision && !parts_.state.PicturePathDecided) {
                parts_.state.PicturePath = *result->decision;
                parts_.state.PicturePathDecided = true;
            }
            done(*result);
        });
}

void SheetLoader::OnScoreSheet(const ScoreSheetMessage& m) {
    Read(m.ScoreSheetFile, true, [this, path = m.ScoreSheetFile](ReadResult& read) {
        MemoryByteSource file(std::move(read.bytes));
        currentLiveSheetPath_ = path;
        LoadScoreSheet(file, read.opened);
        currentLiveSheetPath_.clear();
    });
}

void SheetLoader::LoadSavedFile(const std::string& path, std::function<void()> then) {
    Read(path, false, [this, then = std::move(then)](ReadResult& read) {
        MemoryByteSource file(std::move(read.bytes));
        LoadScoreSheet(file, read.opened);
        ApplySheetHeader();
        if (then) then();
    });
}

void SheetLoader::ApplySheetHeader() {
    const SheetHeader& header = parts_.sheet.SheetHeader;
    BoutState& state = parts_.state;
    state.Status.FormatPeriods = header.FormatPeriods;
    state.Clock.Period = header.Period;
    state.Status.ByteBBit7 = header.StatusBit7 != 0;
    state.Status.TeamRound = header.TeamRound;
    const std::int32_t seconds = header.ClockMs / 1000;
    state.Clock.Minutes = static_cast<std::int16_t>(seconds / 60);
    state.Clock.Seconds = static_cast<std::int16_t>(seconds % 60);
    parts_.host.SetCurrentStripText(header.StripNumber);
}

void SheetLoader::LoadScoreSheet(ByteSource& file, bool /*opened*/) {
    // A file that could not be opened reads as an empty one: the reader's emptying rules still
    // apply and every field not read keeps its value.
    ReadScoreSheet(file, parts_.sheet);
    ApplySheetHeader();
    const SheetHeader& header = parts_.sheet.SheetHeader;
    if (header.FencerCount == 0) {
        ShowEmptySheet();
        return;
    }
    switch (header.SheetKind) {
        case SheetKinds::None:
            ShowEmptySheet();
            return;
        case SheetKinds::Pool:
            ShowPool();
            break;
        case SheetKinds::Table:
            ShowTables();
            break;
        case SheetKinds::Team:
            ShowTeam();
            break;
        default:
            break;
    }
    ApplyFormatLabels();
}

void SheetLoader::ShowPool() {
    SheetWindows& windows = parts_.windows;
    const bool small = parts_.sheet.SheetHeader.FencerCount < kPoolOf8Below;
    windows.SetCurrentPool(small ? SheetSlot::Pool8 : SheetSlot::Pool16);
    windows.HideAllBut(SheetKinds::Pool);
    Form* pool = windows.Window(windows.CurrentPool());
    MoveLiveBoxTo(parts_.lowResolutionMode || !pool ? parts_.loRezBoxWindow : *pool);
    if (!pool) return;
    PoolSheet sheet(*pool, parts_.sheet, [this] { return LiveBoxCaption(); });
    sheet.ClearPoolSheet();
    sheet.FillPoolSheet();
    sheet.UpdatePoolSheet();
    pool->Show();
    if (parts_.lowResolutionMode && parts_.host.LiveBoxWanted()) parts_.loRezBoxWindow.Show();
}

void SheetLoader::ShowTables() {
    // The other table is handed over below; every other sheet goes.
    parts_.windows.HideAllBut(SheetKinds::Table);
    TableSheet* tables = parts_.tables;
    if (!tables) {
        MoveLiveBoxTo(parts_.loRezBoxWindow);
        return;
    }
    // The seeding decides the table in use; the live box goes to the window that is shown.
    tables->SeedTables();
    const SheetHeader& header = parts_.sheet.SheetHeader;
    const int size = header.TableSize == 16 ? 16 : 8;
    Form& table = tables->Window(size);
    Form& other = tables->Window(size == 16 ? 8 : 16);
    MoveLiveBoxTo(parts_.lowResolutionMode ? parts_.loRezBoxWindow : table);
    // The new table takes the place of the one shown before, wherever the operator put it.
    if (other.Visible()) {
        const int left = other.Left();
        const int top = other.Top();
        other.Hide();
        table.Move(left, top, table.Width(), table.Height());
    }
    tables->ShowMatchTexts();
    // The round label and the fill, as the window's activation gives them: the window manager
    // may not activate a window that is shown.
    tables->Activate(table);
    table.Show();
    if (parts_.lowResolutionMode && parts_.host.LiveBoxWanted()) parts_.loRezBoxWindow.Show();
}

void SheetLoader::ShowTeam() {
    parts_.windows.HideAllBut(SheetKinds::Team);
    Form* team = parts_.windows.Window(SheetSlot::Team);
    if (team) {
        Element order = team->Element("lstOrderTeamBouts");
        order.Clear();
        for (const std::string& bout : parts_.sheet.TeamOrder) order.AddItem(bout);
    }
    parts_.host.LetPendingEventsRun();
    MoveLiveBoxTo(parts_.lowResolutionMode || !team ? parts_.loRezBoxWindow : *team);
    if (parts_.kinds.ShowTeam) parts_.kinds.ShowTeam();
    if (parts_.lowResolutionMode && parts_.host.LiveBoxWanted()) parts_.loRezBoxWindow.Show();
}

void SheetLoader::MoveLiveBoxTo(Form& window) {
    parts_.box.MoveTo(window);
}

std::string SheetLoader::LiveBoxCaption() const {
    return parts_.box.Window().Element(LiveBoxElement::fraBox).Caption();
}

void SheetLoader::ApplyFormatLabels() {
    const std::int16_t matchType = parts_.sheet.SheetHeader.MatchType;
    const std::string_view text = FormatLabelText(matchType);
    if (text.empty()) return;
    Form* team = parts_.windows.Window(SheetSlot::Team);
    if (matchType == MatchTypes::Relay || matchType == MatchTypes::BestFiveOfNine) {
        if (!team) return;
        team->Element("lblTeamFormat").SetCaption(text);
        team->Element("lblAll9").SetVisible(matchType == MatchTypes::BestFiveOfNine &&
                                            parts_.sheet.SheetHeader.AllNineBouts == 1);
        return;
    }
    for (SheetSlot table : {SheetSlot::Table8, SheetSlot::Table16}) {
        if (Form* window = parts_.windows.Window(table)) {
            window->Element("lblFormat").SetCaption(text);
            // The fill showed the title before the format was written; a table loaded into a
            // new window would show the format without it until the window was activated.
            window->Element("lblFormatTitle").Show();
        }
    }
}

void SheetLoader::ShowEmptySheet() {
    parts_.host.ResetBox();
    parts_.windows.HideAll();
    parts_.host.ShowControlWindow();
}

void SheetLoader::RefreshSheetWindow(Form& window) {
    SheetWindows& windows = parts_.windows;
    if (&window == windows.Window(SheetSlot::Pool8) ||
        &window == windows.Window(SheetSlot::Pool16)) {
        PoolSheet(window, parts_.sheet, [this] { return LiveBoxCaption(); }).UpdatePoolSheet();
    } else if (&window == windows.Window(SheetSlot::Table8) ||
               &window == windows.Window(SheetSlot::Table16)) {
        if (parts_.tables) parts_.tables->Activate(window);
    } else if (&window == windows.Window(SheetSlot::Team)) {
        if (parts_.kinds.RefreshTeam) parts_.kinds.RefreshTeam(window);
    }
}

}  // namespace vek
